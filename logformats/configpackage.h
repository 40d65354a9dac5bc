#pragma once

#include <QByteArray>
#include <QString>

// Configuration packages: sealed blobs (see packagecodec.h) as byte arrays or files, optionally
// with a 1024-byte Latin-1 header in front of the data inside the seal. Messages go to the
// diagnostic log; callers turn the results into their own user messages.
namespace ConfigPackage {

constexpr int HeaderFieldSize = 1024;

struct Unpacked
{
    bool ok = false;
    QByteArray data;
    QString error; // why not, in words for the user (the system's text when the file is at fault)
};

struct UnpackedWithHeader
{
    QByteArray data;
    QString header;
    bool ok = false;
    QString error;
};

// Empty on failure.
QByteArray packageToString(const QByteArray &data);
QByteArray unpackFromString(const QByteArray &blob);

// True only when the whole package reached the file. Regular files are written through QSaveFile,
// so on failure an existing file at `path` is left as it was; devices are written directly.
// `error`, when given, receives why a write failed.
bool packageToFile(const QString &path, const QByteArray &data, QString *error = nullptr);
Unpacked unpackFromFile(const QString &path);

bool packageToFileWithHeader(const QString &path, const QString &header, const QByteArray &data,
                             QString *error = nullptr);
UnpackedWithHeader unpackFromFileWithHeader(const QString &path);

} // namespace ConfigPackage
