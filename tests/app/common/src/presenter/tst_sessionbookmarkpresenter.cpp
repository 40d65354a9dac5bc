/*
 * Follows a bookmark from the marked moment in the log, through the window of rows around it, to a
 * clip file and the external viewer that opens it. init() builds the chain in order of dependency:
 * secret store, settings, logger, presenter. The presenter is given plain pointers to the logger
 * and settings, so cleanup() destroys it before them. Results are checked through return values,
 * through the toasts that one connection gathers in m_toasts, and through clip files parsed again
 * by readClip(). Tests that need other log data put in their own logger and then build a new
 * presenter on it.
 */
#include "datalogger.h"
#include "eventloopwatch.h"
#include "log22.h"
#include "logauth.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "sessionbookmarkpresenter.h"
#include "settingspresenter.h"
#include "testcatalogue.h"
#include "toastmanager.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using Batch = QList<std::pair<ZelkorId, QVariant>>;

namespace {

// The channel registered in the catalogue by initTestCase() and logged by fillLogger().
constexpr ZelkorId::Raw Speed = 0x01000001;

// A default Toast is what lastToast() returns when none has come, so a missing toast shows as
// empty text and type -1.
struct Toast
{
    QString text;
    int type = -1;
    int durationMs = 0;
};

struct ClipFile
{
    bool valid = false;
    int version = 0;
    QByteArray tagBytes;
    std::vector<std::uint32_t> times;
};

// A file that can't be opened gives a default ClipFile, whose valid is false, so a missing clip
// fails the caller's first check.
ClipFile readClip(const QString &path)
{
    ClipFile clip;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return clip;
    const QByteArray bytes = file.readAll();
    log22::Log log(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    clip.valid = log.isValid();
    clip.version = log.version();
    // Taken from the raw bytes 5 to 8 and not through the reader, so the test sees what is in the
    // file itself.
    clip.tagBytes = bytes.mid(5, 4);
    // nextFrame() gives null at the end of the log; only the times are kept, as the tests count
    // rows and check their spacing.
    while (const log22::Frame *frame = log.nextFrame())
        clip.times.push_back(frame->time);
    return clip;
}

} // namespace

// Bookmarks over a real data logger with one second rows from 40 s to 100 s, a real settings store
// and clip files read back with the log22 reader, its signing hooks installed.
class TestSessionBookmarkPresenter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
    std::shared_ptr<zktest::MemorySecretStore> m_secrets;
    std::unique_ptr<SettingsPresenter> m_settings;
    std::unique_ptr<DataLogger> m_logger;
    std::unique_ptr<SessionBookmarkPresenter> m_presenter;
    QList<Toast> m_toasts;
    QTemporaryDir m_dir;

    // Both ends are included, so the default range logs 61 rows, each holding its own time in
    // whole seconds as the value.
    void fillLogger(qint64 fromMs = 40000, qint64 toMs = 100000)
    {
        for (qint64 t = fromMs; t <= toMs; t += 1000)
            m_logger->logValues(qulonglong(t), Batch { { ZelkorId(Speed), double(t / 1000) } });
    }
    void makePresenter()
    {
        // The new presenter is built before the old one is destroyed, and it reads the saved
        // windows and viewer path as it starts.
        m_presenter = std::make_unique<SessionBookmarkPresenter>(m_logger.get(), m_settings.get());
    }
    Toast lastToast() const { return m_toasts.isEmpty() ? Toast() : m_toasts.last(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Batch>();
        m_catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(m_catalogue->addChannel(Speed, QStringLiteral("Speed")));
        QVERIFY(m_catalogue->load());
        installLattimerworksLogAuth();
        // ToastManager is one shared instance, so the connection is made once here. Made in
        // init(), it would add another recorder for each test and every toast would be counted
        // several times.
        connect(&ToastManager::instance(), &ToastManager::toastRequested, this,
                [this](const QString &text, int type, int durationMs) {
                    m_toasts.append({ text, type, durationMs });
                });
    }

    void init()
    {
        // Settings outlive the objects below, so windows or a viewer path set by one test would
        // otherwise reach the next.
        QSettings().clear();
        m_toasts.clear();
        m_secrets = std::make_shared<zktest::MemorySecretStore>();
        m_settings
            = std::make_unique<SettingsPresenter>(std::make_shared<ProtectedSettings>(m_secrets));
        m_logger = std::make_unique<DataLogger>(m_catalogue->manager());
        fillLogger();
        makePresenter();
    }

    void cleanup()
    {
        // The presenter goes first because it holds plain pointers to the other two.
        m_presenter.reset();
        m_logger.reset();
        m_settings.reset();
    }

    void modelAndRoles()
    {
        QAbstractItemModelTester tester(m_presenter.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_presenter->roleNames().value(Qt::UserRole + 1), QByteArray("label"));
        QCOMPARE(m_presenter->roleNames().value(Qt::UserRole + 2), QByteArray("timestampMs"));
        QCOMPARE(m_presenter->roleNames().value(Qt::UserRole + 3), QByteArray("displayTime"));
        QSignalSpy inserted(m_presenter.get(), &QAbstractItemModel::rowsInserted);
        // The label is trimmed, a blank or missing one becomes "Bookmark", and the return value is
        // the new row.
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("  Pit  ")), 0);
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("   ")), 1);
        QCOMPARE(m_presenter->addBookmark(), 2);
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(lastToast().text, QStringLiteral("Bookmark added: Bookmark"));
        QCOMPARE(lastToast().type, int(ToastManager::Success));
        QCOMPARE(lastToast().durationMs, 3000);
        const QModelIndex first = m_presenter->index(0);
        QCOMPARE(first.data(SessionBookmarkPresenter::LabelRole).toString(), QStringLiteral("Pit"));
        QCOMPARE(m_presenter->index(1).data(SessionBookmarkPresenter::LabelRole).toString(),
                 QStringLiteral("Bookmark"));
        // A bookmark takes the time of the newest logged row, 100000 ms here, not the clock's.
        QCOMPARE(first.data(SessionBookmarkPresenter::TimestampMsRole).toDouble(), 100000.0);
        // 60 s after the oldest row.
        QCOMPARE(first.data(SessionBookmarkPresenter::DisplayTimeRole).toString(),
                 QStringLiteral("1:00"));
        QVERIFY(!first.data(Qt::DisplayRole).isValid());
        QVERIFY(!m_presenter->index(7).data(SessionBookmarkPresenter::LabelRole).isValid());
        QCOMPARE(m_presenter->rowCount(first), 0);

        // Rows outside the list are ignored.
        m_presenter->removeBookmark(5);
        m_presenter->removeBookmark(-1);
        QCOMPARE(m_presenter->rowCount(), 3);
        // Removes "Pit", so the row behind it moves up to index 0.
        m_presenter->removeBookmark(0);
        QCOMPARE(m_presenter->index(0).data(SessionBookmarkPresenter::LabelRole).toString(),
                 QStringLiteral("Bookmark"));
        QSignalSpy reset(m_presenter.get(), &QAbstractItemModel::modelReset);
        m_presenter->clearBookmarks();
        m_presenter->clearBookmarks();
        QCOMPARE(m_presenter->rowCount(), 0);
        // The second clear finds an empty list and sends no reset.
        QCOMPARE(reset.count(), 1);
    }

    void noDataToBookmark()
    {
        // Dropped before the logger it points to is replaced by an empty one.
        m_presenter.reset();
        m_logger = std::make_unique<DataLogger>(m_catalogue->manager());
        makePresenter();
        // With no row there is no time to mark: the call returns -1, adds nothing and warns.
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("Pit")), -1);
        QCOMPARE(m_presenter->rowCount(), 0);
        QCOMPARE(lastToast().text, QStringLiteral("No logged data to bookmark yet"));
        QCOMPARE(lastToast().type, int(ToastManager::Warning));
        QCOMPARE(lastToast().durationMs, 6000);
    }

    void displayTime_data()
    {
        QTest::addColumn<qint64>("afterOldestMs");
        QTest::addColumn<QString>("text");
        // 725000 ms are 725 s, and 12 * 60 + 5 = 725.
        QTest::newRow("minutes and seconds") << qint64(725000) << QStringLiteral("12:05");
        // Part seconds are cut off, not rounded: 9999 ms shows as 9 s, padded to two digits.
        QTest::newRow("under ten seconds") << qint64(9999) << QStringLiteral("0:09");
        // Minutes run on past 59; there is no hours field.
        QTest::newRow("an hour") << qint64(3600000) << QStringLiteral("60:00");
        QTest::newRow("at the oldest row") << qint64(0) << QStringLiteral("0:00");
    }

    void displayTime()
    {
        QFETCH(qint64, afterOldestMs);
        QFETCH(QString, text);
        m_presenter.reset();
        m_logger = std::make_unique<DataLogger>(m_catalogue->manager());
        m_logger->logValues(1000, Batch { { ZelkorId(Speed), 1.0 } });
        // For an offset of 0 the first row stays alone and is both the oldest and the newest.
        if (afterOldestMs > 0)
            m_logger->logValues(qulonglong(1000 + afterOldestMs),
                                Batch { { ZelkorId(Speed), 2.0 } });
        makePresenter();
        QCOMPARE(m_presenter->addBookmark(), 0);
        QCOMPARE(m_presenter->index(0).data(SessionBookmarkPresenter::DisplayTimeRole).toString(),
                 text);
    }

    void bookmarkThatLeftTheRing()
    {
        m_presenter.reset();
        m_logger = std::make_unique<DataLogger>(m_catalogue->manager());
        m_logger->logValues(1000, Batch { { ZelkorId(Speed), 1.0 } });
        makePresenter();
        QCOMPARE(m_presenter->addBookmark(), 0);
        // Enough rows to push the bookmarked one out of the ring.
        for (int i = 1; i <= DataLogger::LiveCapacity; ++i)
            m_logger->logValues(qulonglong(1000 + i * 10), Batch { { ZelkorId(Speed), 2.0 } });
        // The oldest row left is now later than the bookmark, so there is no offset to show and a
        // dash takes its place.
        QCOMPARE(m_presenter->index(0).data(SessionBookmarkPresenter::DisplayTimeRole).toString(),
                 QStringLiteral("\u2014"));
    }

    void clipRanges_data()
    {
        QTest::addColumn<double>("bookmarkMs");
        QTest::addColumn<double>("preMs");
        QTest::addColumn<double>("postMs");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        // 100000 - 30000 gives the start 70000; the end would be 130000 but is held to the newest
        // row at 100000.
        QTest::newRow("at the newest")
            << 100000.0 << 30000.0 << 30000.0 << true << qint64(70000) << qint64(100000);
        // The start would be 20000 but is held to the oldest row at 40000; the end, 50000 + 30000
        // = 80000, lies within the log.
        QTest::newRow("near the oldest")
            << 50000.0 << 30000.0 << 30000.0 << true << qint64(40000) << qint64(80000);
        // Zero before and after is refused, even though a row exists at exactly 70000.
        QTest::newRow("no window") << 70000.0 << 0.0 << 0.0 << false << qint64(0) << qint64(0);
        // 70000.9 + 1000 = 71000.9 becomes 71000, where rounding would give 71001.
        QTest::newRow("fractions truncate")
            << 70000.9 << 1000.5 << 1000.0 << true << qint64(69000) << qint64(71000);
    }

    void clipRanges()
    {
        QFETCH(double, bookmarkMs);
        QFETCH(double, preMs);
        QFETCH(double, postMs);
        QFETCH(bool, ok);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        m_presenter->set_preWindowMs(preMs);
        m_presenter->set_postWindowMs(postMs);
        qint64 first = 0;
        qint64 last = 0;
        // The range is worked out from the time alone, so no bookmark has to be added first.
        QCOMPARE(m_presenter->clipRange(bookmarkMs, &first, &last), ok);
        // For a refused range the expected start and end are only fillers and are not compared.
        if (ok) {
            QCOMPARE(first, start);
            QCOMPARE(last, end);
        }
    }

    void savedClipIsASignedVersion3Log()
    {
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("Pit")), 0);
        const std::uint32_t tagBefore = m_logger->productTag();
        QVERIFY(m_presenter->saveBookmarkWindow(0, QUrl::fromLocalFile(path("run1"))));
        // The clip carries its own tag, but saving must leave the running logger's tag as it was.
        QCOMPARE(m_logger->productTag(), tagBefore);
        QCOMPARE(lastToast().text, QStringLiteral("Saved clip for Marivane"));
        QCOMPARE(lastToast().type, int(ToastManager::Success));
        // The suffix is added to the chosen name, so nothing may appear under the bare name.
        QVERIFY(!QFile::exists(path("run1")));
        const ClipFile clip = readClip(path("run1.lwl"));
        QVERIFY(clip.valid);
        QCOMPARE(clip.version, 3);
        QCOMPARE(clip.tagBytes, QByteArray("LWL1"));
        // The rows from 70 s to 100 s, relative to the first.
        QCOMPARE(clip.times.size(), std::size_t(31));
        // Both ends of the window count, hence 31 rows and not 30, and the last time is 100000 -
        // 70000 = 30000.
        QCOMPARE(clip.times.front(), 0u);
        QCOMPARE(clip.times.back(), 30000u);
        // Saving also records the folder of the chosen file.
        QCOMPARE(m_settings->read(QStringLiteral("logpath")).toString(),
                 QDir(m_dir.path()).absolutePath());

        // A chosen name with the suffix in capitals keeps it.
        QVERIFY(m_presenter->saveBookmarkWindow(0, QUrl::fromLocalFile(path("run2.LWL"))));
        QVERIFY(QFile::exists(path("run2.LWL")));
        QVERIFY(!QFile::exists(path("run2.LWL.lwl")));
    }

    // A clip of many channels is written on a worker: while the call waits for it, the event
    // loop keeps turning (a 100 ms timer keeps firing), and the clip comes out whole.
    void largeClipKeepsTheEventLoopTurning()
    {
        constexpr int Channels = 300;
        constexpr int Rows = 6000; // 60 s at 100 Hz
        m_logger = std::make_unique<DataLogger>(m_catalogue->manager());
        Batch b;
        // Gives 300 distinct ids, with 9000 to 9299 in the low bits.
        for (int c = 0; c < Channels; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(0x01000000 | (9000 + c))), 0.0 });
        for (int r = 0; r < Rows; ++r) {
            // Values differ by row and channel, between 0.0 and 499.9, so neighbouring rows are
            // not copies of each other.
            for (int c = 0; c < Channels; ++c)
                b[c].second = double((r * 7 + c * 13) % 5000) / 10;
            m_logger->logValues(qulonglong(1000 + 10 * r), b);
        }
        makePresenter();
        // The rows run from 1000 to 60990 ms, so 60 s back from the newest is 990 ms, just before
        // the oldest, and the clip takes in all 6000 rows. The window after the bookmark may be 0
        // as long as the one before is not.
        m_presenter->set_preWindowMs(60000);
        m_presenter->set_postWindowMs(0);
        QCOMPARE(m_presenter->addBookmark(), 0);

        zktest::EventLoopWatch watch;
        // Filling the logger is left out of the measurement; only the save lies between start and
        // stop.
        watch.start();
        QVERIFY(m_presenter->saveBookmarkWindow(0, QUrl::fromLocalFile(path("large"))));
        watch.stop();
        // Printed on success too, so the timings can be followed from run to run.
        qInfo("clip of %d channels x %d rows: %lld ms, %lld ticks, longest gap %lld ms", Channels,
              Rows, watch.tookMs(), qint64(watch.ticks()), watch.longestGapMs());
        QVERIFY2(watch.keptTurning(), qPrintable(QString::number(watch.longestGapMs())));
        const ClipFile clip = readClip(path("large.lwl"));
        QVERIFY(clip.valid);
        QCOMPARE(clip.tagBytes, QByteArray("LWL1"));
        // Counts the rows as well, since a clip cut short could still be a valid log.
        QCOMPARE(clip.times.size(), std::size_t(Rows));
    }

    void refusedSaves()
    {
        // No bookmark exists yet, so even row 0 is refused.
        QVERIFY(!m_presenter->saveBookmarkWindow(0, QUrl::fromLocalFile(path("none"))));
        QCOMPARE(m_presenter->addBookmark(), 0);
        // An empty URL names no file to write to.
        QVERIFY(!m_presenter->saveBookmarkWindow(0, QUrl()));
        QVERIFY(!m_presenter->saveBookmarkWindow(1, QUrl::fromLocalFile(path("none"))));
        // Ensures that the toast checked below comes from the empty window and not from an earlier
        // call.
        m_toasts.clear();
        m_presenter->set_preWindowMs(0);
        m_presenter->set_postWindowMs(0);
        QVERIFY(!m_presenter->saveBookmarkWindow(0, QUrl::fromLocalFile(path("empty"))));
        QCOMPARE(lastToast().text,
                 QStringLiteral("Could not save bookmark clip: no data around the bookmark"));
        QCOMPARE(lastToast().type, int(ToastManager::Error));
        QVERIFY(!QFile::exists(path("empty.lwl")));
        // The viewer path reports failure by its returned text, where an empty string means
        // success; saveBookmarkWindow() returns a bool.
        QCOMPARE(m_presenter->openBookmarkInMarivane(0),
                 QStringLiteral("Could not save bookmark clip"));
        QCOMPARE(m_presenter->openBookmarkInMarivane(3), QStringLiteral("Invalid bookmark"));
        // No empty placeholder is left behind by the refused clip.
        QCOMPARE(QDir(SessionBookmarkPresenter::clipFolder()).entryList(QDir::Files).size(), 0);
    }

    void settingsKeepTheWindowsAndViewer()
    {
        QSignalSpy preChanged(m_presenter.get(), &SessionBookmarkPresenter::preWindowMsChanged);
        QCOMPARE(m_presenter->preWindowMs(), 30000.0);
        QCOMPARE(m_presenter->postWindowMs(), 30000.0);
        QVERIFY(m_presenter->set_preWindowMs(12000));
        // Setting the value it already has returns false and sends no signal, which is why the
        // count stays at 1.
        QVERIFY(!m_presenter->set_preWindowMs(12000));
        QCOMPARE(preChanged.count(), 1);
        // Any change saves all three.
        QCOMPARE(m_settings->read(QStringLiteral("bookmarkPostWindowMs")).toDouble(), 30000.0);
        QVERIFY(m_presenter->set_marivanePath(QStringLiteral("/opt/viewer")));
        // A new presenter on the same settings stands for the next start and has to pick up the
        // saved values.
        makePresenter();
        QCOMPARE(m_presenter->preWindowMs(), 12000.0);
        QCOMPARE(m_presenter->postWindowMs(), 30000.0);
        QCOMPARE(m_presenter->marivanePath(), QStringLiteral("/opt/viewer"));
    }

    void clipFolderIsPrivate()
    {
        const QString folder = SessionBookmarkPresenter::clipFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type bits, leaving the permissions: full access for the owner,
        // none for others.
        QCOMPARE(int(info.st_mode & 0777), 0700);
        // Opened to others, it is refused and nothing is written there.
        QVERIFY(QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        // The permissions are looked at on each call, so a folder accepted a moment ago is refused
        // now, and accepted again once they are put back.
        QVERIFY(SessionBookmarkPresenter::clipFolder().isEmpty());
        QCOMPARE(m_presenter->addBookmark(), 0);
        QCOMPARE(m_presenter->openBookmarkInMarivane(0),
                 QStringLiteral("Could not save bookmark clip"));
        // Put back because other tests write their clips to this same folder.
        QVERIFY(QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QCOMPARE(SessionBookmarkPresenter::clipFolder(), folder);
    }

    void viewerStartsWithTheClip()
    {
        // A stand-in viewer that writes its arguments, one a line, beside itself.
        const QString script = path("viewer.sh");
        const QString arguments = path("arguments.txt");
        {
            // The inner block closes the file before it is run: the text must be flushed, and
            // Linux may refuse to execute a file still open for writing.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The script writes to a ".part" file and then renames it, so once arguments.txt
            // exists it is complete and the waits below can't read half of it.
            file.write(
                QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' "
                               "'%1'\n")
                    .arg(arguments)
                    .toUtf8());
        }
        // The new file isn't executable until the owner's execute right is set.
        QVERIFY(QFile::setPermissions(
            script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        m_presenter->set_marivanePath(script);
        QCOMPARE(m_presenter->resolveMarivanePath(), script);
        // Both bookmarks take the same label and the same newest row, so they differ only in their
        // position.
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("Flag")), 0);
        QCOMPARE(m_presenter->addBookmark(QStringLiteral("Flag")), 1);

        QCOMPARE(m_presenter->openBookmarkInMarivane(1), QString());
        QCOMPARE(lastToast().text, QStringLiteral("Opening clip in Marivane"));
        // The viewer is a separate process that may not have run yet when the call returns, so its
        // output is polled for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arguments), 5000);
        QFile written(arguments);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QStringList lines
            = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The viewer gets exactly two arguments, "--open" and the path of the clip.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("--open"));
        const QString clipPath = lines.at(1);
        QVERIFY2(clipPath.startsWith(SessionBookmarkPresenter::clipFolder() + "/bookmark-"),
                 qPrintable(clipPath));
        QVERIFY(clipPath.endsWith(QStringLiteral("-1.lwl")));
        QCOMPARE(readClip(clipPath).tagBytes, QByteArray("LWL1"));

        // The same second again: the generated name takes a suffix instead of replacing the clip.
        written.close();
        // The wait only asks whether the file exists, so the first run's output has to go or it
        // would pass at once with the old path.
        QFile::remove(arguments);
        QCOMPARE(m_presenter->openBookmarkInMarivane(1), QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arguments), 5000);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString second = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n')).at(1);
        // The first clip must survive the second call.
        QVERIFY(QFile::exists(clipPath));
        QVERIFY(QFile::exists(second));

        // A chosen file is used as it is, with the suffix added.
        QFile::remove(arguments);
        QCOMPARE(m_presenter->openBookmarkInMarivane(0, QUrl::fromLocalFile(path("mine"))),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arguments), 5000);
        QVERIFY(QFile::exists(path("mine.lwl")));
    }

    void viewerNotFound()
    {
        // No configured path, and no candidate beside the test program.
        QCOMPARE(m_presenter->resolveMarivanePath(), QString());
        m_presenter->set_marivanePath(path("missing-viewer"));
        // A configured path is used only if the file exists.
        QCOMPARE(m_presenter->resolveMarivanePath(), QString());
        m_presenter->set_marivanePath(QString());
        QCOMPARE(m_presenter->addBookmark(), 0);
        // The clip is written even without a viewer, and the returned text tells the user where it
        // is.
        const QString result = m_presenter->openBookmarkInMarivane(0);
        QVERIFY2(result.startsWith(QStringLiteral("Marivane not found \u2014 clip saved to ")),
                 qPrintable(result));
        // The words before the path contain no slash, so the first one starts the absolute path.
        const QString clipPath = result.mid(result.indexOf(QLatin1Char('/')));
        QVERIFY(QFile::exists(clipPath));
        QCOMPARE(readClip(clipPath).version, 3);
        QCOMPARE(
            lastToast().text,
            QStringLiteral("Clip saved, but Marivane was not found. Open the .lwl file manually."));
        QCOMPARE(lastToast().type, int(ToastManager::Warning));
        QCOMPARE(lastToast().durationMs, 8000);
    }

    void viewerSearchBesideTheExecutable()
    {
        // A candidate without ".exe" beside the executable is found after its ".exe" form.
        const QString candidate = QCoreApplication::applicationDirPath() + "/marivane";
        QFile file(candidate);
        // Opening for writing creates an empty file without execute rights, which is enough for
        // the search to find it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString found = m_presenter->resolveMarivanePath();
        // Removed before the comparison, which returns from the test on failure; a file left
        // behind would make viewerNotFound() fail in a later run.
        QFile::remove(candidate);
        QCOMPARE(found, QDir::cleanPath(candidate));
    }
};

// A QCoreApplication is enough here: the tests need an event loop, the application's directory and
// settings, but no window.
QTEST_GUILESS_MAIN(TestSessionBookmarkPresenter)
#include "tst_sessionbookmarkpresenter.moc"
