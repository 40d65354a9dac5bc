/*
 * Saves recordings to log files, loads them back and checks both the rows and the state a
 * DataLogger is left in, including after failures. Small in-memory images of log22 and the older
 * DLF format, or sparse files, are written to a shared temporary folder, and framesOf parses saved
 * files independently of the logger under test. A successful load pauses recording and replaces
 * the ring with the file's rows; switching recording on again drops them. Refused files and failed
 * saves must leave the recording or the earlier file untouched. Further tests split one save over
 * several files and read from a second thread.
 */
#include "../../../../logformats/capnpwords.h"
#include "dataloggerfixture.h"
#include "filesizelimit.h"
#include "log22.h"
#include "logcapture.h"
#include "logfilesave.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace zktest;

// Needed in this translation unit too, for Batch to be usable as a QVariant type by the spies.
Q_DECLARE_METATYPE(Batch)

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts a short write as failure, so a truncated image cannot pass for a good one. The file
// closes when f goes out of scope, before the caller loads it.
bool writeBytes(const QString &path, const Bytes &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
        && f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()))
        == qint64(bytes.size());
}

// Gives an empty array for a file that cannot be opened as well as for one of length 0; callers
// that must tell the two apart check existence or size themselves.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Frames of a saved file as (time, [(id, value)]).
QList<std::pair<quint32, QList<std::pair<quint32, double>>>> framesOf(const QString &path)
{
    const QByteArray bytes = readAll(path);
    log22::Log log(Bytes(bytes.begin(), bytes.end()));
    QList<std::pair<quint32, QList<std::pair<quint32, double>>>> out;
    // A file that does not parse yields an empty list, so a comparison with expected frames fails
    // with a message rather than reading on.
    if (!log.isValid())
        return out;
    // Copies the entries into lists of its own, so the result does not depend on log, which ends
    // with this function.
    while (const log22::Frame *f = log.nextFrame()) {
        QList<std::pair<quint32, double>> entries;
        for (const log22::Entry &e : f->entries)
            entries.append({ e.id, e.value });
        out.append({ f->time, entries });
    }
    return out;
}

// Builds a log22 file in memory. Frame i has the time firstTime + i * step, Plain holds i and
// Smooth i % 7; log22Image(5) therefore spans 0 to 40 ms, and a Plain value names its frame.
Bytes log22Image(int frames, int firstTime = 0, int step = 10)
{
    log22::Writer w(0);
    for (int i = 0; i < frames; ++i)
        w.addFrame(std::uint32_t(firstTime + i * step),
                   { { Plain, double(i) }, { Smooth, double(i % 7) } });
    return w.save();
}

// One DLF segment with three times and two channels. Smooth ends in NaN, so the last row has no
// value for it.
Bytes dlfImage()
{
    using namespace capnpwords;
    return pack(frame({ dataLogSegment(
        { 10, 20, 30 }, { { Plain, { 1.5f, 2.5f, 3.5f } }, { Smooth, { 0, 10, float(NaN) } } }) }));
}

// A small recording: rows at 5000, 5100 and 5200 ms.
void record(DataLogger &logger)
{
    // The three batches make Plain count 1, 2, 3, while Smooth gets a jump that the filter dampens
    // and then an infinity. Raw and filtered values thus differ from the second row on.
    logger.logValues(5000, batch({ { Plain, 1 }, { Smooth, 0 } }));
    logger.logValues(5100, batch({ { Plain, 2 }, { Smooth, 10 } }));
    logger.logValues(5200, batch({ { Plain, 3 }, { Smooth, Inf } }));
}

} // namespace

// The catalogue and the folder are shared by the tests, while loggers belong to a single test.
// Files stay in the folder, so tests use names of their own or write a file again before relying
// on it.
class TestDataLoggerFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CatalogueHarness> m_catalogue;
    // Removed with its contents when the test object goes. The two tests that create very large
    // files delete those earlier themselves.
    QTemporaryDir m_dir;
    ChannelManager *catalogue() const { return m_catalogue->manager.get(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Batch>();
        qRegisterMetaType<TimestampMs>("TimestampMs");
        // Without a usable folder the later failures would all look like errors of the logger, so
        // the run stops here.
        QVERIFY(m_dir.isValid());
        m_catalogue = std::make_unique<CatalogueHarness>(loggerCatalogueSql());
        QVERIFY(catalogue()->ready());
    }

    // Runs after each test. The catalogue outlives them, so a filter setting left behind would
    // change the filtered values of later tests.
    void cleanup() { catalogue()->clearAllLowpassFilterOverrides(); }

    // Rows at 5000, 5100 and 5200 ms are written as 0, 100 and 200: a file counts its times from
    // its first row.
    void saveWritesRawValuesRelativeToTheFirstRow()
    {
        DataLogger logger(catalogue());
        record(logger);
        QVERIFY(logger.saveToFile(path("raw.dlf")));
        const auto frames = framesOf(path("raw.dlf"));
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames[0].first, 0u);
        QCOMPARE(frames[1].first, 100u);
        QCOMPARE(frames[2].first, 200u);
        // Raw, not filtered: Smooth's 10 is written as 10; the infinity is written too.
        QCOMPARE(frames[1].second,
                 (QList<std::pair<quint32, double>> { { Plain, 2 }, { Smooth, 10 } }));
        // Entry 1 is Smooth. The value reaches the file although the ring does not take an
        // infinity as a sample.
        QCOMPARE(frames[2].second.at(1).second, Inf);
        // The same recording shows the filtered value on screen, which lies below the raw 10 that
        // was saved.
        QVERIFY(logger.latestValue(Smooth) < 10);
    }

    // Saves, loads and saves again, with a filter change in between. The files must stay equal
    // while the displayed values change, which shows that a loaded log keeps raw and filtered
    // values apart.
    void roundTripKeepsRawAndRecomputesFiltered()
    {
        DataLogger live(catalogue());
        record(live);
        live.logValues(5300, batch({ { Plain, 4 }, { Smooth, 20 } }));
        QVERIFY(live.saveToFile(path("trip.dlf")));

        DataLogger loaded(catalogue());
        QSignalSpy opened(&loaded, &DataLogger::logFileOpened);
        // From this declaration on, the name record means the spy and hides the helper function,
        // so the helper has to be called earlier in the method. The same holds in the other tests
        // that use this name.
        QSignalSpy record(&loaded, &DataLogger::recordNewDataChanged);
        QString nameWhileOpened;
        // Catches the name as a receiver sees it during the signal. The path is set only after
        // logFileOpened, so at that moment it still reads "Unnamed Log".
        connect(&loaded, &DataLogger::logFileOpened, this,
                [&] { nameWhileOpened = loaded.lastOpenedLogPath(); });
        QVERIFY(loaded.loadFromFile(path("trip.dlf")));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(nameWhileOpened, QStringLiteral("Unnamed Log"));
        QCOMPARE(loaded.lastOpenedLogPath(), path("trip.dlf"));
        QCOMPARE(record.count(), 1);
        QVERIFY(!loaded.recordNewData());
        QVERIFY(loaded.logLoaded());
        QCOMPARE(loaded.length(), 4);
        // A loaded log gets a ring of exactly its own length instead of LiveCapacity.
        QCOMPARE(loaded.capacity(), 4);
        QCOMPARE(loaded.oldestRecordedData(), 0);
        // The rows were recorded from 5000 to 5300; after the trip through the file they run from
        // 0 to 300.
        QCOMPARE(loaded.newestRecordedData(), 300);
        QCOMPARE(loaded.valueAtTime(Plain, 200), 3.0);
        // Ranges of a loaded log come from the unfiltered values.
        QCOMPARE(loaded.getValueRange(Smooth).max, Inf);

        // The raw values survive a second save; the filtered ones follow the current setting.
        QVERIFY(loaded.saveToFile(path("trip2.dlf")));
        QCOMPARE(framesOf(path("trip2.dlf")), framesOf(path("trip.dlf")));
        // Taken before the filter changes, to show afterwards that the values were worked out
        // anew.
        const double before = loaded.valueAtTime(Smooth, 300);
        catalogue()->setLowpassFilterOverride(160, 0.1);
        // The reload does not happen inside the setter. The macro keeps the event loop running
        // until the second signal has come, or fails after its timeout.
        QTRY_COMPARE(opened.count(), 2); // reloaded from the event loop
        QVERIFY(loaded.valueAtTime(Smooth, 300) != before);
        QVERIFY(loaded.saveToFile(path("trip3.dlf")));
        QCOMPARE(framesOf(path("trip3.dlf")), framesOf(path("trip.dlf")));

        // Recording again discards the file and returns to the live ring.
        QVERIFY(loaded.set_recordNewData(true));
        QVERIFY(!loaded.logLoaded());
        QCOMPARE(loaded.length(), 0);
        QCOMPARE(loaded.capacity(), DataLogger::LiveCapacity);
        QCOMPARE(loaded.lastOpenedLogPath(), QString());
    }

    // Only a loaded log is worked out again after a filter change. A live recording must not be
    // replaced or paused by it.
    void lowPassChangeWhileRecordingReloadsNothing()
    {
        DataLogger logger(catalogue());
        record(logger);
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        catalogue()->setLowpassFilterOverride(160, 0.2);
        // Gives a queued reload the chance to run; without the wait a count of 0 would say
        // nothing.
        QTest::qWait(20);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(logger.length(), 3);
        QVERIFY(logger.recordNewData());
    }

    // A NaN stands for no value, so the row at 200 has no entry and gets no frame. The file holds
    // the rows of 100 and 300 as times 0 and 200, which loads as two rows.
    void rowsWithoutValuesAreNotWritten()
    {
        DataLogger logger(catalogue());
        logger.logValues(100, batch({ { Plain, 1 } }));
        logger.logValues(200, batch({ { Plain, NaN } }));
        logger.logValues(300, batch({ { Plain, 3 } }));
        QVERIFY(logger.saveToFile(path("gap.dlf")));
        DataLogger loaded(catalogue());
        QVERIFY(loaded.loadFromFile(path("gap.dlf")));
        QCOMPARE(loaded.length(), 2);
        QCOMPARE(loaded.newestRecordedData(), 200);

        // When no row has a value, or there are no rows, the save fails and must not leave an
        // empty file behind.
        DataLogger empty(catalogue());
        empty.logValues(100, batch({ { Plain, NaN } }));
        QVERIFY(!empty.saveToFile(path("none.dlf")));
        QVERIFY(!QFile::exists(path("none.dlf")));
        DataLogger nothing(catalogue());
        QVERIFY(!nothing.saveToFile(path("none.dlf")));
        QVERIFY(!nothing.saveRangeToFile(path("none.dlf"), 0, 100));
        QVERIFY(!QFile::exists(path("none.dlf")));
    }

    // Records 100 rows more than fit, so the oldest row is number 100, at time 1000, and storage
    // order differs from time order. Row i has the time i * 10 and the value i.
    void rangeSavesOnAWrappedRing()
    {
        DataLogger logger(nullptr);
        const int rows = DataLogger::LiveCapacity + 100;
        for (int i = 0; i < rows; ++i)
            logger.logValues(qulonglong(i * 10), batch({ { Plain, double(i) } }));
        const TimestampMs oldest = logger.oldestRecordedData();
        QCOMPARE(oldest, 1000);
        // Every row, although the oldest is not row 0.
        QVERIFY(logger.saveRangeToFile(path("all.dlf"), 0, rows * 10));
        auto frames = framesOf(path("all.dlf"));
        QCOMPARE(frames.size(), DataLogger::LiveCapacity);
        QCOMPARE(frames.first().second.first().second, 100.0);
        QCOMPARE(frames.last().second.first().second, double(rows - 1));
        // Times count from the oldest row still held: 60099 - 100 = 59999 steps of 10 ms, or
        // 599990.
        QCOMPARE(frames.last().first, quint32((rows - 1 - 100) * 10));
        // A range across the wrap point of the storage.
        // A range across the point where the storage wraps (row 59999 to row 0).
        const TimestampMs from = (DataLogger::LiveCapacity - 5) * 10;
        // From 599950 to 600045, which takes in the rows 59995 to 60004: ten rows, five on either
        // side of the wrap. The last lies 90 ms after the first.
        QVERIFY(logger.saveRangeToFile(path("wrap.dlf"), from, from + 95));
        frames = framesOf(path("wrap.dlf"));
        QCOMPARE(frames.size(), 10);
        QCOMPARE(frames.first().second.first().second, double(DataLogger::LiveCapacity - 5));
        QCOMPARE(frames.last().second.first().second, double(DataLogger::LiveCapacity + 4));
        QCOMPARE(frames.last().first, 90u);
        // Between two rows: nothing to write.
        QVERIFY(!logger.saveRangeToFile(path("between.dlf"), from + 1, from + 9));
        QVERIFY(!QFile::exists(path("between.dlf")));
        QCOMPARE(DataLogger::findRingRange({ 5, 6, 1, 2, 3, 4 }, 6, 1, 2, 0, 100).count, 6);
        // The oldest time, 1, is in row 2 and the newest, 6, in row 1. The times 3 to 5 are in
        // rows 4, 5 and 0, so the result is the first row and a count, not an end row that would
        // be smaller than the start.
        const DataLogger::RingRange r
            = DataLogger::findRingRange({ 5, 6, 1, 2, 3, 4 }, 6, 1, 2, 3, 5);
        QCOMPARE(r.firstRow, 4);
        QCOMPARE(r.count, 3);
        QCOMPARE(DataLogger::findRingRange({ 5, 6, 1, 2, 3, 4 }, 6, 1, 2, 7, 9).count, 0);
    }

    // A file may hold more rows than the live ring. The capacity grows to 70000 for it and goes
    // back to LiveCapacity with the next recording.
    void filesLongerThanTheRing()
    {
        QVERIFY(writeBytes(path("long.dlf"), log22Image(70000)));
        DataLogger logger(catalogue());
        QVERIFY(logger.loadFromFile(path("long.dlf")));
        QCOMPARE(logger.length(), 70000);
        QCOMPARE(logger.capacity(), 70000);
        QCOMPARE(logger.newestRecordedData(), 699990);
        QCOMPARE(logger.valueAtTime(Plain, 699990), 69999.0);
        QVERIFY(logger.set_recordNewData(true));
        QCOMPARE(logger.length(), 0);
        QCOMPARE(logger.capacity(), DataLogger::LiveCapacity);
        // Logging once more shows that the ring really was rebuilt and takes rows again.
        logger.logValues(10, batch({ { Plain, 1 } }));
        QCOMPARE(logger.length(), 1);
    }

    // Unlike a log22 save, a DLF file shows its own times here: the first row stays at 10 and is
    // not moved to 0.
    void legacyDlfLoads()
    {
        QVERIFY(writeBytes(path("legacy.dlf"), dlfImage()));
        DataLogger logger(catalogue());
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        QVERIFY(logger.loadFromFile(path("legacy.dlf")));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(logger.lastOpenedLogPath(), path("legacy.dlf"));
        QCOMPARE(logger.length(), 3);
        QCOMPARE(logger.oldestRecordedData(), 10);
        QCOMPARE(logger.newestRecordedData(), 30);
        QCOMPARE(logger.valueAtTime(Plain, 21), 2.5);
        // The cell at 30 is NaN, so the nearest row with a value answers, the one at 20. The test
        // compares two reads because the filter decides the number itself.
        QCOMPARE(logger.valueAtTime(Smooth, 30), logger.valueAtTime(Smooth, 20));
        QVERIFY(!logger.recordNewData());
    }

    // A valid file without samples counts as opened although the load returns false: the signal
    // fires, the rows on screen go and recording stops. A file that cannot be read at all changes
    // none of this.
    void emptyLog22OpensWithoutSamples()
    {
        log22::Writer w(0);
        QVERIFY(writeBytes(path("empty22.dlf"), w.save()));
        DataLogger logger(catalogue());
        record(logger);
        LogCapture log;
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        QVERIFY(!logger.loadFromFile(path("empty22.dlf")));
        QVERIFY(log.contains("log2 file opened but contained no samples"));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(logger.length(), 0);
        QVERIFY(!logger.recordNewData());
    }

    // A file that cannot be a log leaves the recording on screen as it was.
    void badFilesLeaveTheStateAsItWas_data()
    {
        // Each row describes a file to make, the warning to find in the log and the reason given
        // to the caller. An empty warning means that the log is not checked.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // above the bytes' length: made sparse to that size
        QTest::addColumn<QString>("reason"); // %1: the file's path
        QByteArray corrupt;
        {
            // The first bytes stay as they are, so the format is still recognised and the refusal
            // has to come from the damaged contents.
            Bytes image = log22Image(10);
            image[image.size() - 3] ^= 0x5A;
            image[6] ^= 0x01; // stated payload size
            corrupt
                = QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
        }
        QByteArray tooManyCells;
        {
            // 16,385 frames naming 16,385 channels: above 2^28 cells, though the file is small.
            log22::Writer w(0);
            // Each frame names a channel of its own, and loading would need a cell for each pair
            // of row and channel: 16385 * 16385 = 268,468,225, just above 2^28 = 268,435,456.
            for (std::uint32_t i = 0; i < 16385; ++i)
                w.addFrame(i, { { i + 1, 1.0 } });
            const Bytes image = w.save();
            tooManyCells
                = QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
        }
        const auto fixture = [](const QString &name) {
            QFile file(sourceDataDir() + QStringLiteral("/logs/") + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray dlf = fixture("two-channels.dlf");
        const QByteArray log22 = fixture("frames.log22");
        // Stops if a fixture could not be read. An empty array would turn the cases built on it
        // into quite different files.
        QVERIFY(!dlf.isEmpty() && !log22.isEmpty());
        const QString notALog = QStringLiteral("%1 is not a log file");
        const QString damaged = QStringLiteral("%1 is a damaged log file");
        // Below 1 GiB, which is 1,073,741,824 bytes, so files of this size are not refused for
        // their length alone and their contents have to decide.
        const qint64 gigabyte = qint64(1000) * 1000 * 1000;
        // A size of -1 means that no file is made, so opening it fails and the system's reason has
        // to reach the caller.
        QTest::newRow("missing") << "missing.dlf" << QString() << QByteArray() << qint64(-1)
                                 << "Cannot open %1: No such file or directory";
        QTest::newRow("empty") << "empty.dlf" << QString() << QByteArray() << qint64(0)
                               << "%1 is empty";
        QTest::newRow("log22 magic, corrupt")
            << "corrupt.dlf"
            << "log2 magic present but file invalid" << corrupt << qint64(0) << damaged;
        QTest::newRow("log22 too many cells")
            << "cells.dlf"
            << "log2 magic present but file invalid" << tooManyCells << qint64(0)
            << "%1 holds more samples than can be loaded";
        QTest::newRow("foreign") << "foreign.dlf"
                                 << "unrecognised log format"
                                 << QByteArray("PK\x03\x04 not a log at all") << qint64(0)
                                 << notALog;
        QTest::newRow("above 1 GiB") << "huge.dlf"
                                     << "unrecognised log format" << QByteArray()
                                     << DataLogger::MaxLogFileSize + 1 << notALog;
        // Refused from their first bytes, without reading (or unpacking) the gigabyte behind.
        QTest::newRow("a gigabyte that is no log")
            << "zip.dlf"
            << "no DLF segment table that fits the file" << QByteArray("PK\x03\x04 archive")
            << gigabyte << notALog;
        QTest::newRow("a gigabyte behind a DLF message")
            << "dlf-tail.dlf"
            << "no DLF segment table that fits the file" << dlf << gigabyte << notALog;
        QTest::newRow("a gigabyte behind a small log22 block")
            << "log22-tail.dlf"
            << "log2 magic present but file invalid" << log22 << gigabyte << damaged;
        QTest::newRow("DLF channels sharing one value list")
            << "shared.dlf"
            << "legacy dlf: message expands to more than" << fixture("shared-values.dlf")
            << qint64(0) << notALog;
    }

    void badFilesLeaveTheStateAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(QString, warning);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        const QString target = path(file);
        // The file closes at the end of this block, so all bytes are on disk before the load.
        // Growing it with resize leaves a hole, which lets a gigabyte cost hardly any space or
        // time.
        if (size >= 0) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
            if (size > 0)
                QVERIFY(f.resize(size)); // sparse
        }
        DataLogger logger(catalogue());
        // The recording that has to survive. Its three rows, its last time of 5200 and the empty
        // log path are checked after the refused load.
        record(logger);
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        QSignalSpy record(&logger, &DataLogger::recordNewDataChanged);
        QSignalSpy name(&logger, &DataLogger::lastOpenedLogPathChanged);
        LogCapture log;
        QString error;
        QVERIFY(!logger.loadFromFile(target, &error));
        QCOMPARE(error, reason.arg(target));
        if (!warning.isEmpty())
            QVERIFY2(log.contains(warning), qPrintable(log.text()));
        // None of the three signals may fire, not even in pairs that cancel out, because receivers
        // would react to a change that did not happen.
        QCOMPARE(opened.count() + record.count() + name.count(), 0);
        QVERIFY(logger.recordNewData());
        QVERIFY(!logger.logLoaded());
        QCOMPARE(logger.length(), 3);
        QCOMPARE(logger.newestRecordedData(), 5200);
        QCOMPARE(logger.lastOpenedLogPath(), QString());
        if (size > 0)
            QFile::remove(target);
    }

    // The limit on cells also holds for a log handed over in memory, without a file. loadFromLog22
    // gives no result to check here, so the warning and the unchanged state have to show the
    // refusal.
    void oversizedLogGivenDirectlyIsRefused()
    {
        log22::Writer w(0);
        for (std::uint32_t i = 0; i < 16385; ++i)
            w.addFrame(i, { { i + 1, 1.0 } });
        auto log = std::make_shared<log22::Log>(w.save());
        DataLogger logger(catalogue());
        record(logger);
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        QSignalSpy record(&logger, &DataLogger::recordNewDataChanged);
        QSignalSpy oldest(&logger, &DataLogger::oldestRecordedDataChanged);
        LogCapture capture;
        logger.loadFromLog22(log);
        QVERIFY(capture.contains("log2 magic present but file invalid"));
        QCOMPARE(opened.count() + record.count() + oldest.count(), 0);
        QCOMPARE(logger.length(), 3);
        QVERIFY(logger.recordNewData());

        // A log that fits is shown under "Unnamed Log".
        logger.loadFromLog22(std::make_shared<log22::Log>(log22Image(5)));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(logger.lastOpenedLogPath(), QStringLiteral("Unnamed Log"));
        QCOMPARE(logger.length(), 5);
    }

    // Three ways for a save to fail: a device that opens but accepts no data, a folder name that
    // is really a file, and a folder that does not exist.
    void failedWritesReturnFalse_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("short write to /dev/full") << QStringLiteral("/dev/full");
        QTest::newRow("path under a regular file") << QStringLiteral("%1/raw.dlf/sub.dlf");
        QTest::newRow("missing folder") << QStringLiteral("%1/no/such/folder/x.dlf");
    }

    void failedWritesReturnFalse()
    {
        QFETCH(QString, target);
        // Only the targets inside the temporary folder have a placeholder; the device path is used
        // as it stands.
        if (target.contains(QLatin1String("%1")))
            target = target.arg(m_dir.path());
        DataLogger logger(catalogue());
        record(logger);
        // Makes raw.dlf a regular file in the folder, which the second target needs as its
        // supposed parent.
        QVERIFY(logger.saveToFile(path("raw.dlf")));
        LogCapture log;
        QString error;
        QVERIFY(!logger.saveToFile(target, &error));
        // The text has to name the target, since this message is what the caller gets to show.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot ")) && error.contains(target),
                 qPrintable(error));
        QVERIFY(!logger.saveRangeToFile(target, 0, 10000, &error));
        QVERIFY(log.contains("DataLogger::saveToFile"));
        // A save that went through a temporary file, or cleaned up after itself, could replace or
        // delete the target; the device has to be still there.
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
    }

    // A disk that fills up during the save: the first write takes what fits and reports that
    // part as written; the system's reason comes only with the next one, and must reach the log
    // and the caller instead of "Unknown error".
    void fullDiskGivesTheSystemsReason()
    {
        DataLogger logger(catalogue());
        // The uneven fractions and 4000 rows are there to make the saved file clearly larger than
        // the limit set below, which the check on 8192 bytes confirms.
        for (int i = 0; i < 4000; ++i)
            logger.logValues(quint64(1000 + i),
                             batch({ { Plain, i * 0.37 }, { Smooth, i / 3.0 } }));
        QVERIFY(logger.saveToFile(path("full.dlf")));
        const QByteArray before = readAll(path("full.dlf"));
        QVERIFY(before.size() > 8192);
        LogCapture log;
        QString error;
        {
            // Stands in for the full disk: writing beyond 4096 bytes fails with the system's "File
            // too large". The inner block ends the object's life before the checks that follow.
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            QVERIFY(!logger.saveToFile(path("full.dlf"), &error));
        }
        QCOMPARE(error, QStringLiteral("Cannot write %1: File too large").arg(path("full.dlf")));
        QVERIFY2(log.contains("File too large"), qPrintable(log.text()));
        QVERIFY(!log.contains("Unknown error"));
        // The failed save had the same target as the good one, whose content must still be there
        // in full.
        QCOMPARE(readAll(path("full.dlf")), before);
    }

    // Two failures of different kinds on an existing file: one inside the writer, one because the
    // range has no rows.
    void failedSaveKeepsTheOldFile()
    {
        DataLogger logger(catalogue());
        record(logger);
        QVERIFY(logger.saveToFile(path("keep.dlf")));
        const QByteArray before = readAll(path("keep.dlf"));
        // A tagged save without signing hooks fails in the writer: the old file stays whole.
        logger.setProductTag(0x314C574C);
        QVERIFY(!logger.saveToFile(path("keep.dlf")));
        QCOMPARE(readAll(path("keep.dlf")), before);
        // Tag back to 0, so that the next save can fail only because of its range: 9000 to 9100
        // lies after the last row at 5200.
        logger.setProductTag(0);
        QVERIFY(!logger.saveRangeToFile(path("keep.dlf"), 9000, 9100));
        QCOMPARE(readAll(path("keep.dlf")), before);
    }

    // Before, rows after a step back of the source clock were written with the time 0xFFFFFFFF,
    // one warning each. Now they carry the time the logger's axis gives them.
    void stepBackOfTheSourceClockSavesTrueTimes()
    {
        // Twenty rows at 500000 to 500190, then twenty whose source times start again at 40.
        // Values run on from 0 to 39 and so give the order of logging.
        DataLogger logger(catalogue());
        for (int i = 0; i < 20; ++i)
            logger.logValues(qulonglong(500000 + i * 10), batch({ { Plain, double(i) } }));
        for (int i = 0; i < 20; ++i) // the service restarted
            logger.logValues(qulonglong(40 + i * 10), batch({ { Plain, double(20 + i) } }));
        LogCapture log;
        QVERIFY(logger.saveToFile(path("stepback.dlf")));
        QVERIFY(!log.contains("clamping"));
        QCOMPARE(logger.lastSavedFiles(), QStringList { path("stepback.dlf") });
        const auto frames = framesOf(path("stepback.dlf"));
        QCOMPARE(frames.size(), 40);
        for (int i = 1; i < frames.size(); ++i) {
            QVERIFY(frames[i].first >= frames[i - 1].first);
            QVERIFY(frames[i].first < 0xFFFFFFFFu);
        }
        QCOMPARE(frames[19].first, 190u);
        // Within the rows after the step the spacing is exact, 19 * 10 ms. Where row 20 itself
        // lies depends on the real time that passed, so only its order is checked.
        QCOMPARE(frames[39].first - frames[20].first, 190u);
        QCOMPARE(frames[39].second.first().second, 39.0);
    }

    // Times one file cannot store against its first row (a loaded file whose clock stepped back,
    // rows 2^32 ms or more apart) start a new file; nothing is clamped or lost.
    void timesOneFileCannotHoldSplitTheSave()
    {
        using namespace capnpwords;
        // 5000 ms above 2^32, so its distance to any earlier row here is too large for the 32-bit
        // time of a frame.
        const std::uint64_t far = 0x100000000ULL + 5000;
        QVERIFY(writeBytes(path("steps.dlf"),
                           pack(frame({ dataLogSegment({ 1000, 1010, 1020, 500, 510, far },
                                                       { { Plain, { 1, 2, 3, 4, 5, 6 } } }) }))));
        DataLogger logger(catalogue());
        QVERIFY(logger.loadFromFile(path("steps.dlf")));
        LogCapture log;
        QVERIFY(logger.saveToFile(path("steps22.dlf")));
        QVERIFY(!log.contains("clamping"));
        // The first part holds 1000 to 1020. The row at 500 would lie before that part's start, so
        // it opens the second, and the row at far lies 2^32 + 4500 ms after 500 and opens the
        // third. Each part counts from 0 again.
        const QStringList files { path("steps22-part1of3.dlf"), path("steps22-part2of3.dlf"),
                                  path("steps22-part3of3.dlf") };
        QCOMPARE(logger.lastSavedFiles(), files);
        // Once a save is split, the plain name is not used, so nobody can take a part for the
        // whole.
        QVERIFY(!QFile::exists(path("steps22.dlf")));
        using Frames = QList<std::pair<quint32, QList<std::pair<quint32, double>>>>;
        QCOMPARE(framesOf(files[0]),
                 (Frames { { 0, { { Plain, 1 } } },
                           { 10, { { Plain, 2 } } },
                           { 20, { { Plain, 3 } } } }));
        QCOMPARE(framesOf(files[1]),
                 (Frames { { 0, { { Plain, 4 } } }, { 10, { { Plain, 5 } } } }));
        QCOMPARE(framesOf(files[2]), (Frames { { 0, { { Plain, 6 } } } }));
    }

    // The index counts from 0, the name from 1, padded to the digits of the count: index 2 of 12
    // gives 03. The part goes before the last suffix of the file name; a dot in a folder name or
    // at the start of the name does not begin a suffix.
    void partNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one file keeps the name") << "/d/run.dlf" << 0 << 1 << "/d/run.dlf";
        QTest::newRow("first of two") << "/d/run.dlf" << 0 << 2 << "/d/run-part1of2.dlf";
        QTest::newRow("padded to the count") << "/d/run.dlf" << 2 << 12 << "/d/run-part03of12.dlf";
        QTest::newRow("last suffix only") << "/d/a.b.dlf" << 1 << 2 << "/d/a.b-part2of2.dlf";
        QTest::newRow("no suffix") << "/d/run" << 1 << 2 << "/d/run-part2of2";
        QTest::newRow("dot in the folder") << "/d.x/run" << 0 << 2 << "/d.x/run-part1of2";
        QTest::newRow("hidden file") << "/d/.run" << 0 << 2 << "/d/.run-part1of2";
    }

    void partNames()
    {
        QFETCH(QString, path);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(LogFileSave::partPath(path, index, count), expected);
    }

    // Above one file's payload cap the rows go into consecutive files that together hold exactly
    // what one file would, each readable alone, their times continuing from file to file.
    void payloadAboveTheCapGoesIntoParts()
    {
        DataLogger logger(catalogue());
        for (int i = 0; i < 1000; ++i)
            logger.logValues(qulonglong(1000 + i * 10),
                             batch({ { Plain, double(i) }, { Smooth, i % 3 ? NaN : 1.0 } }));
        // The reference: the same rows in one file under the normal cap, for comparison with the
        // joined parts.
        QVERIFY(logger.saveToFile(path("whole.dlf")));
        const auto whole = framesOf(path("whole.dlf"));
        QCOMPARE(whole.size(), 1000);

        // Covers all rows of the ring and is handed to LogFileSave::run directly, because that
        // call takes the payload cap as an argument, here 4096 bytes.
        const std::optional<DataLogger::SaveSelection> all = logger.selectAll();
        QVERIFY(all);
        // A frame of one entry takes 19 bytes, of two 31: about 25 kB in all, 4 kB a part.
        LogFileProgress progress;
        const LogFileSave::Result result
            = LogFileSave::run(logger, *all, path("parts.dlf"), &progress, nullptr, 4096);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Smooth has a value in every third row: 334 frames of 31 bytes and 666 of 19 make 23,008
        // bytes. At 4096 bytes a file that is 5.6, so six files.
        QCOMPARE(result.files.size(), 6); // 23 kB in parts of at most 4 kB
        QCOMPARE(progress.fraction(), 1.0);
        QList<std::pair<quint32, QList<std::pair<quint32, double>>>> joined;
        for (const QString &file : result.files) {
            QVERIFY(QFileInfo(file).size() > 9);
            const auto frames = framesOf(file);
            QVERIFY(!frames.isEmpty());
            joined += frames;
        }
        // Compares times as well as values. Parts made because of the size keep counting from the
        // first row of the whole save, unlike those made because of a jump in time.
        QCOMPARE(joined, whole);
        // Named to sort in order, and no temporary left behind.
        QStringList names = QDir(m_dir.path()).entryList({ QStringLiteral("parts*") });
        // The pattern would also match a leftover temporary file whose name begins with "parts",
        // so exactly six names means nothing of that kind stayed.
        QCOMPARE(names.size(), 6);
        QCOMPARE(names.first(), QStringLiteral("parts-part1of6.dlf"));
        names.sort();
        QStringList written;
        for (const QString &file : result.files)
            written << QFileInfo(file).fileName();
        QCOMPARE(names, written);
    }

    // A full ring of 1,000 channels holds 720 MB of payload, above the 512 MiB a file may hold:
    // it saves as two files that each open, with every row and value.
    void fullRingOfAThousandChannelsSaves()
    {
        // A frame takes 7 bytes and 12 more per entry, so 12,007 bytes here. Times 60,000 rows
        // that is about 720 MB, which needs two files at 512 MiB each.
        constexpr int Channels = 1000;
        DataLogger logger(nullptr);
        // Built once and reused: only the numbers change from row to row, so 60,000 rows do not
        // mean as many new lists.
        Batch b;
        for (int c = 0; c < Channels; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(1000 + c)), 0.0 });
        for (int r = 0; r < DataLogger::LiveCapacity; ++r) {
            for (int c = 0; c < Channels; ++c)
                b[c].second = double((r + c) % 1000);
            logger.logValues(qulonglong(10 * r), b);
        }
        QVERIFY(logger.saveToFile(path("ring.dlf")));
        const QStringList files = logger.lastSavedFiles();
        QCOMPARE(files, (QStringList { path("ring-part1of2.dlf"), path("ring-part2of2.dlf") }));
        int rows = 0;
        quint32 lastTime = 0;
        // Takes one file at a time, so the memory for its bytes and their copy is released before
        // the next is read.
        for (const QString &file : files) {
            const QByteArray bytes = readAll(file);
            log22::Log log(Bytes(bytes.begin(), bytes.end()));
            QVERIFY(log.isValid());
            while (const log22::Frame *f = log.nextFrame()) {
                QCOMPARE(f->entries.size(), std::size_t(Channels));
                // The row counter runs on across both files, which shows that the second continues
                // the times of the first and that no row is lost or doubled at the seam.
                QCOMPARE(f->time, quint32(10 * rows));
                // Entry 7 belongs to the eighth channel and was logged as (row + 7) % 1000, so
                // this checks the order of the entries along with the value.
                QCOMPARE(f->entries[7].value, double((rows + 7) % 1000));
                lastTime = f->time;
                ++rows;
            }
        }
        QCOMPARE(rows, DataLogger::LiveCapacity);
        QCOMPARE(lastTime, quint32(10 * (DataLogger::LiveCapacity - 1)));
        // Together they take some 720 MB, too much to leave until the folder is removed at the
        // end.
        for (const QString &file : files)
            QFile::remove(file);
    }

    // A log whose frames name no channel holds no sample: it is refused like an empty log
    // (before, the load read a column that did not exist).
    void framesWithoutEntriesOpenAsNoSamples()
    {
        // Five frames with times but no entries: the file is valid and has rows, yet no column to
        // put them in.
        log22::Writer w(0);
        for (std::uint32_t i = 0; i < 5; ++i)
            w.addFrame(i * 10, {});
        QVERIFY(writeBytes(path("noentries.dlf"), w.save()));
        DataLogger logger(catalogue());
        record(logger);
        LogCapture log;
        QVERIFY(!logger.loadFromFile(path("noentries.dlf")));
        QVERIFY(log.contains("log2 file opened but contained no samples"));
        // The earlier recording is gone, as with an empty log, in contrast to a file that could
        // not be read.
        QCOMPARE(logger.length(), 0);
        std::vector<float> out;
        logger.getSeries(Plain, 0, 100, 0, out, true);
        // With no column the value reads 0, and the series read before it has to get by without
        // one as well.
        QCOMPARE(logger.valueAtTime(Plain, 10), 0.0);
    }

    // Plots read from their render threads while the main thread records and loads.
    void readerThreadWhileLoggingAndLoading()
    {
        QVERIFY(writeBytes(path("reader.dlf"), log22Image(3000)));
        DataLogger logger(catalogue());
        // Both are shared with the reader thread, so they are atomic; plain variables would be a
        // data race.
        std::atomic<bool> stop { false };
        std::atomic<int> reads { 0 };
        std::unique_ptr<QThread> reader(QThread::create([&] {
            std::vector<float> out;
            while (!stop.load()) {
                // The window and the recent span are wide enough to reach live rows and loaded
                // ones, so the reads keep touching the storage that the main thread is replacing.
                logger.getSeries(Plain, 0, 1000000, 1000, out, true);
                logger.getRecentSeries(Smooth, 1000000, 5000, out, true);
                (void)logger.valueAtTime(Plain, 500);
                (void)logger.getValueRange(Smooth);
                ++reads;
            }
        }));
        reader->start();
        for (int round = 0; round < 3; ++round) {
            // From the second round on this leaves the loaded log and puts the live ring back, so
            // each round switches between the two kinds of storage while reads go on.
            logger.set_recordNewData(true);
            for (int i = 0; i < 2000; ++i)
                logger.logValues(qulonglong(1 + i * 10),
                                 batch({ { Plain, i }, { Smooth, i % 5 } }));
            QVERIFY(logger.loadFromFile(path("reader.dlf")));
            logger.clear();
        }
        // The thread uses logger, stop and reads by reference. It has to be told to stop and
        // waited for before these locals go out of scope.
        stop = true;
        reader->wait();
        // Shows that the reader completed at least one round of reads; the main check is that
        // nothing crashes or hangs on the way.
        QVERIFY(reads.load() > 0);
    }
};

// Supplies the event loop that the reload after a filter change depends on, without needing a
// display.
QTEST_GUILESS_MAIN(TestDataLoggerFiles)
#include "tst_dataloggerfiles.moc"
