// Stored-object files: the input is sealed as a package (so it passes authentication, which
// random bytes never would) and loaded into an object with properties of several types, so the
// JSON parsing and the property conversion see arbitrary content. A second pass loads the raw
// bytes as a file, for the package reader's own checks.
#include "configpackage.h"
#include "objectserializer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <cstddef>
#include <cstdint>

namespace {

class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QVariantList values MEMBER values)
    Q_PROPERTY(QVariantMap options MEMBER options)
    Q_PROPERTY(QStringList names MEMBER names)

public:
    int count = 0;
    double ratio = 0;
    QString label;
    bool enabled = false;
    QVariantList values;
    QVariantMap options;
    QStringList names;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_objectserializer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static ObjectSerializer serializer(dir.path());

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    Target target;
    writeFile(dir.filePath(QStringLiteral("sealed")), ConfigPackage::packageToString(input));
    serializer.load(&target, QStringLiteral("sealed"));
    writeFile(dir.filePath(QStringLiteral("raw")), input);
    serializer.load(&target, QStringLiteral("raw"));
    return 0;
}

#include "fuzz_objectserializer.moc"
