/*
 * Turns plain bytes into sealed blobs and back, in memory or through files. Writing goes through
 * seal and reading through open, which verifies the blob before it deciphers. The header functions
 * build on the file functions: they put a fixed-size field in front of the data before sealing, so
 * the header is sealed along with it. Failures come back as empty arrays or as a flag with an
 * error text.
 */
#include "configpackage.h"

#include "packagecodec.h"
#include "safefilewrite.h"

#include <QFile>
#include <QLoggingCategory>
#include <climits>
#include <cstring>

Q_LOGGING_CATEGORY(lcPackage, "zelkor.package")

namespace {

const std::uint8_t *u8(const QByteArray &b)
{
    return reinterpret_cast<const std::uint8_t *>(b.constData());
}

// data() detaches a shared array, so writes through this pointer do not reach other copies.
std::uint8_t *u8(QByteArray &b)
{
    return reinterpret_cast<std::uint8_t *>(b.data());
}

// Empty when sealing fails.
QByteArray seal(const QByteArray &data)
{
    // Keeps both the size and the size plus Overhead within int, the type the size is cast to
    // below.
    if (data.size() > INT_MAX - PackageCodec::Overhead)
        return {};
    const int bound = PackageCodec::sealedBlobBound(int(data.size()));
    if (bound <= PackageCodec::Overhead)
        return {};
    QByteArray blob(bound, Qt::Uninitialized);
    const int n
        = PackageCodec::sealBlob(u8(data), int(data.size()), u8(blob), std::uint32_t(bound));
    if (n <= 0)
        return {};
    // The buffer was sized by the upper bound; n is the length really used.
    blob.truncate(n);
    return blob;
}

// Chooses only the wording of the log messages.
enum class Source { String, File };

// Checks the tag, then opens; a blob that fails the check is never deciphered.
QByteArray open(QByteArray blob, Source source, bool *ok)
{
    *ok = false;
    const bool isFile = source == Source::File;
    if (blob.size() > INT_MAX || !PackageCodec::verifyBlob(u8(blob), int(blob.size()))) {
        qCInfo(lcPackage) << (isFile ? "Attemping to open a tampered with file"
                                     : "Attemping to open a tampered with string");
        return {};
    }
    // The size is read only after the tag has been verified. A negative one becomes an empty
    // buffer here, and openBlob's result then decides.
    const int size = PackageCodec::blobOriginalSize(u8(blob), std::uint32_t(blob.size()));
    QByteArray out(std::max(size, 0), Qt::Uninitialized);
    const int n = PackageCodec::openBlob(u8(blob), int(blob.size()), u8(out), int(out.size()));
    // Zero counts as failure too, so a successful open yields at least one byte.
    if (n <= 0) {
        qCInfo(lcPackage) << (isFile ? "Failed to unpack file" : "Failed to unpack string") << n;
        return {};
    }
    out.truncate(n);
    *ok = true;
    return out;
}

} // namespace

namespace ConfigPackage {

QByteArray packageToString(const QByteArray &data)
{
    QByteArray blob = seal(data);
    if (blob.isEmpty())
        qCInfo(lcPackage) << "Failed to package as string";
    return blob;
}

QByteArray unpackFromString(const QByteArray &blob)
{
    bool ok = false;
    // The flag can be dropped: success is never empty, so an empty array means failure.
    return open(blob, Source::String, &ok);
}

bool packageToFile(const QString &path, const QByteArray &data, QString *error)
{
    // Returns false so that callers can set the error and leave in one expression.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray blob = seal(data);
    if (blob.isEmpty()) {
        qCInfo(lcPackage) << "Failed to package config";
        return fail(QStringLiteral("The data cannot be packaged"));
    }
    if (path.isEmpty())
        return fail(QStringLiteral("No file chosen"));
    const SafeFileWriteResult written = writeFileSafely(path, blob.constData(), blob.size());
    // Only WriteFailed is logged as a warning; every result that is not ok() still reaches the
    // caller through fail.
    if (written.status == SafeFileWriteResult::WriteFailed)
        qCWarning(lcPackage) << "Failed to write package" << path << written.errorString;
    return written.ok() || fail(written.errorString);
}

Unpacked unpackFromFile(const QString &path)
{
    QFile file(path);
    Unpacked result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // No valid package is larger than the seal of the largest data a blob may claim.
    const qint64 limit = PackageCodec::sealedBlobBound(int(PackageCodec::MaxOriginalSize));
    // Checked before readAll, so an oversized file is not loaded into memory.
    if (file.size() > limit) {
        qCInfo(lcPackage) << "Package file too large" << path << file.size();
        result.error = QStringLiteral("The file is too large");
        return result;
    }
    result.data = open(file.readAll(), Source::File, &result.ok);
    if (!result.ok)
        result.error = QStringLiteral("Not a file of this application, or damaged");
    return result;
}

bool packageToFileWithHeader(const QString &path, const QString &header, const QByteArray &data,
                             QString *error)
{
    const QByteArray headerBytes = header.toLatin1();
    // Latin-1 takes one byte per character. A header of exactly HeaderFieldSize fits and leaves no
    // zero at its end.
    if (headerBytes.size() > HeaderFieldSize) {
        qCInfo(lcPackage) << "Header too big";
        if (error)
            *error = QStringLiteral("The header is too long");
        return false;
    }
    // The zero padding marks where the header ends. "ABC" with 10 bytes of data makes 1034 plain
    // bytes, with the data starting at 1024.
    QByteArray plain(HeaderFieldSize, '\0');
    std::memcpy(plain.data(), headerBytes.constData(), headerBytes.size());
    plain.append(data);
    return packageToFile(path, plain, error);
}

UnpackedWithHeader unpackFromFileWithHeader(const QString &path)
{
    const Unpacked opened = unpackFromFile(path);
    UnpackedWithHeader result;
    if (!opened.ok) {
        result.error = opened.error;
        return result;
    }
    // Contents shorter than the field give empty data, and the result is still ok.
    result.data = opened.data.mid(HeaderFieldSize);
    const qsizetype field = std::min<qsizetype>(opened.data.size(), HeaderFieldSize);
    // Reads up to the first zero or the end of the field, so a header that fills the field needs
    // no terminator, and one with a zero inside comes back cut there.
    result.header = QString::fromLatin1(opened.data.constData(),
                                        qstrnlen(opened.data.constData(), size_t(field)));
    result.ok = true;
    return result;
}

} // namespace ConfigPackage
