#include "applicationprocess.h"

#include <QFile>
#include <QTest>

// The built application started as a user starts it, driven through the harness and asked to
// quit: it must end by itself with status 0 and leave nothing on stderr that a sanitizer wrote.
class TestHalvoranExit : public QObject
{
    Q_OBJECT

private:
    static bool sanitizerSpoke(const QByteArray &text)
    {
        return text.contains("ERROR: AddressSanitizer") || text.contains("ERROR: LeakSanitizer")
            || text.contains("runtime error:") || text.contains("SUMMARY:");
    }

private slots:
    void quitsCleanly()
    {
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        // The first window's root is reachable and sees its context properties.
        bool ok = false;
        QCOMPARE(app.evaluate(QStringLiteral("windowIndex"), QString(), &ok).toInt(), 0);
        QVERIFY(ok);
        QVERIFY2(app.quit(), qPrintable(app.lastError()));
        const QByteArray errors = app.standardError();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestHalvoranExit)
#include "tst_halvoranexit.moc"
