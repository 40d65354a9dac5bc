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
};

struct UnpackedWithHeader
{
    QByteArray data;
    QString header;
    bool ok = false;
};

// Empty on failure.
QByteArray packageToString(const QByteArray &data);
QByteArray unpackFromString(const QByteArray &blob);

// True only when the whole package reached the file. Regular files are written through QSaveFile,
// so on failure an existing file at `path` is left as it was; devices are written directly.
bool packageToFile(const QString &path, const QByteArray &data);
Unpacked unpackFromFile(const QString &path);

bool packageToFileWithHeader(const QString &path, const QString &header, const QByteArray &data);
UnpackedWithHeader unpackFromFileWithHeader(const QString &path);

} // namespace ConfigPackage
