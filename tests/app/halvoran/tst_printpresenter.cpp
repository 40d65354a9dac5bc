/*
 * Prints the root item of a real window and checks page layout, failure reports, file replacement,
 * the print dialog's say and the lifetime of requests. initTestCase() shows one window filled with
 * red, which the tests share, while each test makes its own PrintPresenter. Requests finish later,
 * from the event loop, and report through printComplete, whose bool tells success. Tests therefore
 * wait for the signal, or for a fixed time where none is expected.
 */
#include "graphicsdrivers.h"
#include "printpresenter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Snapshots of a real window under Xvfb, written by the real PDF printer and read back with
// poppler's tools.
class TestPrintPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> view;
    // Shared by the tests, so each one uses file names of its own.
    QTemporaryDir dir;

    QQuickItem *root() const { return view->rootObject(); }

    // Runs one of poppler's tools; its standard output.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // A tool that does not start, runs beyond 30 seconds or returns a non-zero code counts as
        // failed.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("failed");
        // The prefix tells a run that succeeded without printing anything, as pdftoppm may, from a
        // failed one.
        return QStringLiteral("ok:") + QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        zktest::keepGraphicsDriversLoaded();
        // pdftoppm comes in the same package, so looking for one tool is enough.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QFAIL("pdfinfo (poppler-utils) is missing");
        view = std::make_unique<QQuickView>();
        // The rectangle in the QML has no size of its own; it takes the window's, and without this
        // there would be nothing red to print.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        // A red item of a shape unlike the page's: the page decides the scale, not the item.
        QFile qml(dir.filePath("red.qml"));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import QtQuick\nRectangle { color: \"#ff0000\" }\n");
        qml.close();
        view->setSource(QUrl::fromLocalFile(qml.fileName()));
        QVERIFY(root());
        // A proportion of 2.5, well away from the page's 1.41, so a scale taken from the item
        // would show up.
        view->resize(300, 120);
        view->show();
        // The snapshot needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanupTestCase() { view.reset(); }

    void nullItemsEmitNothing()
    {
        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        presenter.print(nullptr);
        presenter.printToPdf(nullptr, QUrl::fromLocalFile(dir.filePath("null.pdf")));
        // Gives work put off to the event loop time to show itself. A null item must bring no
        // signal at all, not even one with false.
        QTest::qWait(200);
        QCOMPARE(done.count(), 0);
        QVERIFY(!QFile::exists(dir.filePath("null.pdf")));
    }

    void pdfIsOneLandscapeA4PageWithTheSnapshotCentred()
    {
        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        const QString path = dir.filePath("page.pdf");
        presenter.printToPdf(root(), QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.first().first().toBool(), true);

        const QString info = run(QStringLiteral("pdfinfo"), { path });
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        // Qt's PDF writer gives the A4 sheet (841.89 x 595.28 pt) in whole points, landscape.
        QVERIFY2(info.contains(QStringLiteral("Page size:       842 x 595 pts (A4)")),
                 qPrintable(info));

        // At 25.4 dpi one pixel is one millimetre: the red snapshot spans the printable height
        // (190 mm inside 10 mm margins) and leaves equal gaps left and right.
        const QString base = dir.filePath("page");
        // With -singlefile the tool adds no page number, so the image is exactly base plus .png.
        QVERIFY(run(QStringLiteral("pdftoppm"), { "-r", "25.4", "-png", "-singlefile", path, base })
                    .startsWith("ok:"));
        QImage image(base + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        // 842 pt / 72 x 25.4 is 297 pixels and 595 pt gives 210; one pixel is allowed for
        // rounding.
        QVERIFY2(qAbs(image.width() - 297) <= 1 && qAbs(image.height() - 210) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        // The limits accept a slightly shifted red but not white paper, whose green and blue are
        // 255.
        auto red = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        };
        // The scans along the middle row and middle column keep the first and last red pixel. If
        // there is none, the values stay at -1 and the check on left fails.
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int x = 0; x < image.width(); ++x)
            if (red(x, image.height() / 2)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        for (int y = 0; y < image.height(); ++y)
            if (red(image.width() / 2, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        QVERIFY(left > 0);
        QVERIFY(qAbs(top - 10) <= 1);
        // Rows count from 0: a 10 mm margin puts the first red row at 10, and 190 rows end at 10 +
        // 190 - 1 = 199.
        QVERIFY(qAbs(bottom - 199) <= 1);
        // Columns end at width - 1, hence the right gap of width - 1 - right. At 190 mm high the
        // snapshot is about 190 x 2500 / 1773 = 268 mm wide, which leaves 14 to 15 mm on each
        // side.
        QVERIFY2(
            qAbs(left - (image.width() - 1 - right)) <= 1,
            qPrintable(QStringLiteral("gaps %1 and %2").arg(left).arg(image.width() - 1 - right)));
        // The snapshot's own proportion (2500 x 1773) survives.
        QVERIFY(qAbs(double(right - left + 1) / (bottom - top + 1) - 2500.0 / 1773.0) < 0.03);
    }

    void failedExportReportsFailureAndKeepsWhatWasThere_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << QStringLiteral("missing/out.pdf");
        // plain.txt is a file, so no path can exist beneath it.
        QTest::newRow("folder under a regular file") << QStringLiteral("plain.txt/out.pdf");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        // The empty string stands for a default QUrl, which the test passes on in its place.
        QTest::newRow("no file name") << QString();
    }
    void failedExportReportsFailureAndKeepsWhatWasThere()
    {
        QFETCH(QString, target);
        // A new folder for each row, so that the listing at the end can be compared in full.
        QTemporaryDir here;
        QFile plain(here.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("kept");
        plain.close();
        QVERIFY(QDir(here.path()).mkdir("folder"));

        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        presenter.printToPdf(
            root(), target.isEmpty() ? QUrl() : QUrl::fromLocalFile(here.filePath(target)));
        // Failure is reported by the same signal as success, once, with false.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.first().first().toBool(), false);
        QVERIFY(QFileInfo(here.filePath("folder")).isDir());
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(plain.readAll(), QByteArray("kept"));
        // No half-written temporary file is left behind.
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({ "folder", "plain.txt" }));
    }

    void exportReplacesAnExistingFile()
    {
        const QString path = dir.filePath("old.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a pdf");
        old.close();
        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        presenter.printToPdf(root(), QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QVERIFY(done.first().first().toBool());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // Every PDF starts with these five bytes, and the old content did not.
        QVERIFY(old.read(5) == "%PDF-");
    }

    void printDialogDecidesWhetherAnythingIsPrinted()
    {
        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        int asked = 0;
        // The callback stands in for the dialog; returning false is the user's cancel.
        presenter.setPrintDialog([&asked](QPrinter *) {
            ++asked;
            return false;
        });
        presenter.print(root());
        // print() does not ask at once, so the count has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 10000);
        QTest::qWait(100);
        // A cancelled print stays silent, unlike a failed export, which reports false.
        QCOMPARE(done.count(), 0);

        // The accepting "user" chose a PDF printer: the page is painted once.
        const QString path = dir.filePath("printed.pdf");
        presenter.setPrintDialog([&asked, path](QPrinter *printer) {
            ++asked;
            // Sets up the printer as a user's choice in the dialog would; the presenter then
            // paints to whatever it was given.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return true;
        });
        presenter.print(root());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // One call from each of the two dialogs.
        QCOMPARE(asked, 2);
        QVERIFY(done.first().first().toBool());
        QVERIFY(QFileInfo(path).size() > 0);
        // Leaves time for a second signal, which would mean that the page was painted twice.
        QTest::qWait(100);
        QCOMPARE(done.count(), 1);
    }

    void requestsCompleteIndependently()
    {
        PrintPresenter presenter;
        QSignalSpy done(&presenter, &PrintPresenter::printComplete);
        presenter.printToPdf(root(), QUrl::fromLocalFile(dir.filePath("a.pdf")));
        // Made while the first request is still pending. Its failure must not spoil the first, and
        // the results must come in the order of the requests, true and then false.
        presenter.printToPdf(root(), QUrl::fromLocalFile(dir.filePath("missing/b.pdf")));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
        QCOMPARE(done.at(0).first().toBool(), true);
        QCOMPARE(done.at(1).first().toBool(), false);
    }

    void requestOfADestroyedPresenterIsDropped()
    {
        const QString path = dir.filePath("dropped.pdf");
        {
            PrintPresenter presenter;
            // The block ends before the event loop runs again, so the presenter is destroyed with
            // this request still open.
            presenter.printToPdf(root(), QUrl::fromLocalFile(path));
        }
        // A later request on another presenter completes; the dropped one wrote nothing.
        PrintPresenter other;
        QSignalSpy done(&other, &PrintPresenter::printComplete);
        other.printToPdf(root(), QUrl::fromLocalFile(dir.filePath("after.pdf")));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // Some extra time in which a request that had survived could still write its file.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(path));
    }
};

// The window needs a GUI application, which the guiless variant does not create.
QTEST_MAIN(TestPrintPresenter)
#include "tst_printpresenter.moc"
