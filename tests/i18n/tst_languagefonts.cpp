#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// The Language menu names each language in its own script. The application's fonts hold Latin
// and Cyrillic only; the other scripts must come from a system font that fontconfig offers as
// the fallback, or they are drawn as boxes (glyph 0, the missing-glyph box of every font).
class TestLanguageFonts : public QObject
{
    Q_OBJECT

private slots:
    void ownScript_data()
    {
        QTest::addColumn<QString>("label");
        const QStringList labels { QStringLiteral("日本語 (Japanese)"),
                                   QStringLiteral("中文 (Mandarin)"),
                                   QStringLiteral("Korean (한국어)"),
                                   QStringLiteral("Russian (Русский)"),
                                   QStringLiteral("(Português) Portuguese") };
        for (const QString &label : labels)
            QTest::newRow(qPrintable(label)) << label;
    }
    void ownScript()
    {
        QFETCH(QString, label);
        // The application font, as start-up sets it; the menu entries use it.
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(13);
        QTextLayout layout(label, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            const QString used = run.rawFont().familyName();
            QVERIFY2(!run.glyphIndexes().contains(0u), qPrintable(label + " drawn with " + used));
        }
    }
};

QTEST_MAIN(TestLanguageFonts)
#include "tst_languagefonts.moc"
