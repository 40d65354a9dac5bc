#include "configpackage.h"
#include "datalogger.h"
#include "log22.h"
#include "logauth.h"
#include "logfilesave.h"
#include "messagefile.h"
#include "messages_halvoran.pb.h"
#include "yamlvariant.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>

// Every kind of file the application writes either becomes the new file whole or leaves the old
// one as it was: when the writing process is killed at any moment, and when the disk fills up.
// Each writer writes "generations": files whose every part carries the generation number, so a
// file mixing two writes, or cut short, reads as no generation at all.

namespace {

constexpr int Channels = 40;
constexpr int Rows = 4000;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The generation a log holds, -1 when it is not a whole log of one generation.
int logGeneration(const QString &path)
{
    const QByteArray bytes = readAll(path);
    log22::Log log(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!log.isValid())
        return -1;
    int generation = -1;
    int frames = 0;
    while (const log22::Frame *f = log.nextFrame()) {
        ++frames;
        if (f->entries.size() != Channels)
            return -1;
        const int g = int(f->entries.front().value) / 1000000;
        if (generation >= 0 && g != generation)
            return -1;
        generation = g;
    }
    return frames == Rows ? generation : -1;
}

// Rows of values that do not compress away, tagged with the generation.
std::unique_ptr<DataLogger> recording(int generation)
{
    auto logger = std::make_unique<DataLogger>(nullptr);
    QRandomGenerator rng(quint32(generation + 1));
    QList<std::pair<ZelkorId, QVariant>> b;
    for (int c = 0; c < Channels; ++c)
        b.append({ ZelkorId(ZelkorId::Raw(100 + c)), 0.0 });
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Channels; ++c)
            b[c].second = double(generation * 1000000 + int(rng.bounded(999999)));
        logger->logValues(qulonglong(10 * r), b);
    }
    return logger;
}

QByteArray packData(int generation)
{
    QByteArray data(1 << 21, char('a' + generation % 26));
    QRandomGenerator rng(quint32(generation + 7));
    for (int i = 0; i < data.size(); i += 3)
        data[i] = char(rng.bounded(256));
    return QByteArray::number(generation) + ':' + data;
}

struct Writer
{
    QString name;
    // Writes generation g to the path; false when the write failed.
    std::function<bool(const QString &, int)> write;
    // The generation of a whole file at the path, -1 for anything else.
    std::function<int(const QString &)> generation;
    // Whether one file the writer names is whole, where that is not what `generation` reads
    // (a part of a log saved in parts); empty: `generation` of the file is not -1.
    std::function<bool(const QString &)> wholeFile = {};

    bool isWhole(const QString &file) const
    {
        return wholeFile ? wholeFile(file) : generation(file) >= 0;
    }
};

// The generation of one part of a log saved in parts and its row count; -1 unless the part is a
// whole log whose rows are all of one generation.
int partGeneration(const QString &file, int &rows)
{
    const QByteArray bytes = readAll(file);
    log22::Log log(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!log.isValid())
        return -1;
    int generation = -1;
    while (const log22::Frame *f = log.nextFrame()) {
        const int g = int(f->entries.front().value) / 1000000;
        if (generation >= 0 && g != generation)
            return -1;
        generation = g;
        ++rows;
    }
    return generation;
}

QList<Writer> writers()
{
    QList<Writer> out;
    out.append({ QStringLiteral("client.bin"),
                 [](const QString &path, int g) {
                     auto doc = std::make_shared<api::HalvoranClientConfig>();
                     const std::string layout(2000, char('a' + g % 26));
                     for (int i = 0; i < 1000; ++i)
                         doc->add_windows()->set_layout(std::to_string(g) + ":" + layout);
                     return saveMessageToFile(path, doc);
                 },
                 [](const QString &path) {
                     auto doc = std::make_shared<api::HalvoranClientConfig>();
                     if (!loadMessageFromFile(path, doc) || doc->windows_size() != 1000)
                         return -1;
                     const std::string first = doc->windows(0).layout();
                     for (const auto &w : doc->windows())
                         if (w.layout() != first)
                             return -1;
                     return std::stoi(first.substr(0, first.find(':')));
                 } });
    out.append({ QStringLiteral("log"),
                 [](const QString &path, int g) { return recording(g)->saveToFile(path); },
                 logGeneration });
    out.append({ QStringLiteral("clip"),
                 [](const QString &path, int g) {
                     const auto logger = recording(g);
                     logger->setProductTag(0x314C574C);
                     return logger->saveRangeToFile(path, 0, 10 * Rows);
                 },
                 logGeneration });
    out.append({ QStringLiteral("log in parts"),
                 [](const QString &path, int g) {
                     const auto logger = recording(g);
                     const std::optional<DataLogger::SaveSelection> all = logger->selectAll();
                     return all
                         && LogFileSave::run(*logger, *all, path, nullptr, nullptr, 1 << 20).ok;
                 },
                 [](const QString &path) {
                     // Two parts, each whole and of one generation. The renames that put a
                     // save's parts in place follow one another, but two names cannot change in
                     // one step: a process killed between them leaves a new first part beside an
                     // old second one, each still a whole log. A stump, a missing part or a part
                     // of mixed rows is a fault.
                     int rows = 0;
                     const int first = partGeneration(LogFileSave::partPath(path, 0, 2), rows);
                     const int second = partGeneration(LogFileSave::partPath(path, 1, 2), rows);
                     return rows == Rows && first >= 0 && second >= 0 ? first : -1;
                 },
                 [](const QString &file) {
                     int rows = 0;
                     return partGeneration(file, rows) >= 0;
                 } });
    out.append({ QStringLiteral("pack"),
                 [](const QString &path, int g) {
                     return ConfigPackage::packageToFileWithHeader(path, QStringLiteral("pack 1"),
                                                                   packData(g));
                 },
                 [](const QString &path) {
                     const ConfigPackage::UnpackedWithHeader u
                         = ConfigPackage::unpackFromFileWithHeader(path);
                     if (!u.ok)
                         return -1;
                     const int g = u.data.left(u.data.indexOf(':')).toInt();
                     return u.data == packData(g) ? g : -1;
                 } });
    out.append(
        { QStringLiteral("constants export"),
          [](const QString &path, int g) {
              QVariantList list;
              for (int i = 0; i < 20000; ++i)
                  list << QVariant(QStringLiteral("%1-%2").arg(g).arg(i));
              return saveYamlFile(path, QVariantMap { { "generation", g }, { "list", list } });
          },
          [](const QString &path) {
              const std::optional<QVariant> tree = loadYamlFile(path);
              if (!tree)
                  return -1;
              const QVariantMap map = tree->toMap();
              const QVariantList list = map.value("list").toList();
              const int g = map.value("generation").toInt();
              return list.size() == 20000
                      && list.last().toString() == QStringLiteral("%1-19999").arg(g)
                  ? g
                  : -1;
          } });
    out.append({ QStringLiteral("preferences"),
                 [](const QString &path, int g) {
                     QSettings settings(path, QSettings::IniFormat);
                     for (int i = 0; i < 20000; ++i)
                         settings.setValue(QStringLiteral("key%1").arg(i),
                                           QStringLiteral("%1-%2-padding-padding").arg(g).arg(i));
                     settings.sync();
                     return settings.status() == QSettings::NoError;
                 },
                 [](const QString &path) {
                     if (!QFile::exists(path))
                         return -1;
                     QSettings settings(path, QSettings::IniFormat);
                     if (settings.status() != QSettings::NoError)
                         return -1;
                     const QString first = settings.value("key0").toString();
                     const int g = first.section('-', 0, 0).toInt();
                     return settings.allKeys().size() == 20000
                             && settings.value("key19999").toString()
                                 == QStringLiteral("%1-19999-padding-padding").arg(g)
                         ? g
                         : -1;
                 } });
    return out;
}

const Writer *writerNamed(const QString &name)
{
    static const QList<Writer> all = writers();
    for (const Writer &w : all)
        if (w.name == name)
            return &w;
    return nullptr;
}

// The child: writes generation after generation to the path until it is killed.
int runChild(const QString &name, const QString &path)
{
    const Writer *w = writerNamed(name);
    if (!w)
        return 2;
    for (int g = 1;; ++g)
        w->write(path, g % 50 + 1);
}

} // namespace

class TestAtomicWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installLattimerworksLogAuth(); }

    void killedWhileWriting_data()
    {
        QTest::addColumn<QString>("writer");
        for (const Writer &w : writers())
            QTest::newRow(qPrintable(w.name)) << w.name;
    }

    // A child writes the file over and over and is killed at a random moment, ten times: the
    // file is always a whole generation, never a mixture or a stump.
    void killedWhileWriting()
    {
        QFETCH(QString, writer);
        const Writer *w = writerNamed(writer);
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.file"));
        QVERIFY(w->write(path, 0));
        QCOMPARE(w->generation(path), 0);
        QRandomGenerator rng(7);
        for (int round = 0; round < 10; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZK_ATOMIC_WRITER"), writer);
            env.insert(QStringLiteral("ZK_ATOMIC_PATH"), path);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QTest::qWait(int(100 + rng.bounded(400)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const int g = w->generation(path);
            QVERIFY2(g >= 0, qPrintable(QStringLiteral("round %1: not a whole file").arg(round)));
            // Nothing half-written is left beside it either (settings locks are no files of ours).
            // QSaveFile gives its finished, synced file a name of its own just before the rename
            // that replaces the target, so a kill in between leaves that name behind: allowed,
            // as long as what it holds is whole.
            for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                const bool target = name.startsWith(QLatin1String("target"));
                const bool staged = target && name.contains(QLatin1String(".file."));
                QVERIFY2((target && !staged) || name.contains(QLatin1String(".lock"))
                             || (staged && w->isWhole(dir.filePath(name))),
                         qPrintable(name));
            }
        }
    }

    void fullDisk_data() { killedWhileWriting_data(); }

    // On a disk too small for a second copy the write fails, and the old file stays whole.
    void fullDisk()
    {
        QFETCH(QString, writer);
        const Writer *w = writerNamed(writer);
        QVERIFY(w);
        QTemporaryDir scratch;
        QVERIFY(w->write(scratch.filePath(QStringLiteral("probe")), 0));
        qint64 size = 0;
        for (const QFileInfo &f : QDir(scratch.path()).entryInfoList(QDir::Files))
            size += f.size();

        QTemporaryDir mountPoint;
        const qint64 room = size + size / 2 + 64 * 1024;
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    { "-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(room), "tmpfs",
                      mountPoint.path() });
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit
            || mount.exitCode() != 0) {
            const QString why = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            QSKIP(qPrintable(QStringLiteral("mounting a small tmpfs was refused: %1")
                                 .arg(why.isEmpty() ? mount.errorString() : why)));
        }
        // Unmounted before the folder is removed, whatever the checks below decide.
        const auto unmount = qScopeGuard(
            [&] { QProcess::execute(QStringLiteral("umount"), { mountPoint.path() }); });
        const QString path = mountPoint.filePath(QStringLiteral("target.file"));
        QVERIFY(w->write(path, 0));
        QCOMPARE(w->generation(path), 0);
        QVERIFY2(!w->write(path, 1), "a second copy cannot fit");
        QCOMPARE(w->generation(path), 0);
    }
};

int main(int argc, char **argv)
{
    const QString child = qEnvironmentVariable("ZK_ATOMIC_WRITER");
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(child, qEnvironmentVariable("ZK_ATOMIC_PATH"));
    }
    QCoreApplication app(argc, argv);
    TestAtomicWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_atomicwrites.moc"
