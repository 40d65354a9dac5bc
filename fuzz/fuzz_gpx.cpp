// GPX files: any bytes give points or a failure; a failure always has a reason and no points, and
// every point has a name and one of the three kinds.
#include "gpxfileparser.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *scratch = nullptr;
GpxFileParser *parser = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    scratch = new QTemporaryDir;
    parser = new GpxFileParser;
    if (!scratch->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch->filePath(QStringLiteral("track.gpx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QVariantList points = parser->parseGpxFile(path);
    if (!parser->lastError().isEmpty() && !points.isEmpty())
        std::abort();
    for (const QVariant &v : points) {
        const GpxPoint p = v.value<GpxPoint>();
        if (p.name.isEmpty())
            std::abort();
        if (p.type != u"waypoint" && p.type != u"routepoint" && p.type != u"trackpoint")
            std::abort();
    }
    // The text path must agree with the file path (text mode only changes carriage returns).
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.contains('\r')
        && parser->parseGpxText(QString::fromUtf8(bytes)).size() != points.size())
        std::abort();
    return 0;
}
