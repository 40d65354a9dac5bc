/*
 * Loads German fixture catalogues through UiTranslator and checks what the application then shows,
 * what load() returns and what it logs. Two catalogues are in play, a common one and a product
 * one, and the tests drive them apart by asking for a language or a product that has no fixture.
 * The translators act on the shared application object, so a UiTranslator lives only inside its
 * own test and its removal on destruction keeps one test from affecting the next.
 */
#include "logcapture.h"
#include "uitranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace {

// translate() hands the source text back when no installed catalogue has it, so an English result
// means untranslated.
QString fixtureText(const char *source)
{
    return QCoreApplication::translate("Fixture", source);
}

} // namespace

class TestUiTranslator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The build compiles the fixtures beside this executable.
        QVERIFY(QDir(QCoreApplication::applicationDirPath() + "/i18n").exists("common_de.qm"));
    }

    void bothCatalogues()
    {
        zktest::LogCapture log;
        UiTranslator translator(QCoreApplication::instance(), QStringLiteral("halvoran"));
        QVERIFY(translator.load(QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(fixtureText("Close"), QStringLiteral("Schliessen"));
        QCOMPARE(fixtureText("Logging"), QStringLiteral("Aufzeichnung"));
        QCOMPARE(fixtureText("Shared"), QStringLiteral("Gemeinsam (halvoran)")); // the product wins
        // One success line covers the whole load, not one per catalogue.
        QCOMPARE(log.lines().filter("::-- Success").size(), 1);
        QVERIFY(log.contains(QStringLiteral("::- Loading Translations for de_DE ...")));
    }

    void commonMissing()
    {
        UiTranslator translator(QCoreApplication::instance(), QStringLiteral("halvoran"));
        QVERIFY(translator.load(QLocale(QStringLiteral("de"))));
        // Started after the German load, so the failure lines checked below can only come from the
        // French one.
        zktest::LogCapture log;
        QVERIFY(!translator.load(QLocale(QStringLiteral("fr_FR"))));
        QVERIFY(log.contains(QStringLiteral("::-- common Failed")));
        QVERIFY(log.contains(QStringLiteral("::-- halvoran Failed")));
        QVERIFY(translator.commonTranslator().isEmpty());
        // The product catalogue is not touched: it still holds the German loaded before.
        QVERIFY(!translator.productTranslator().isEmpty());
        QCOMPARE(translator.productTranslator().language(), QStringLiteral("de"));
        // This text comes from the common catalogue, so emptying that one brings the source text
        // back.
        QCOMPARE(fixtureText("Close"), QStringLiteral("Close"));
        QCOMPARE(fixtureText("Logging"), QStringLiteral("Aufzeichnung"));
        QCOMPARE(fixtureText("Shared"), QStringLiteral("Gemeinsam (halvoran)"));
    }

    void productMissing()
    {
        zktest::LogCapture log;
        UiTranslator translator(QCoreApplication::instance(), QStringLiteral("otherproduct"));
        QVERIFY(!translator.load(QLocale(QStringLiteral("de_DE"))));
        QVERIFY(log.contains(QStringLiteral("::-- otherproduct Failed")));
        // One missing catalogue is enough to make load() return false, yet the common one has
        // loaded and stays in use.
        QVERIFY(!log.contains(QStringLiteral("common Failed")));
        QCOMPARE(fixtureText("Close"), QStringLiteral("Schliessen"));
        QCOMPARE(fixtureText("Logging"), QStringLiteral("Logging"));
    }

    void unknownLocale()
    {
        UiTranslator translator(QCoreApplication::instance(), QStringLiteral("halvoran"));
        QVERIFY(!translator.load(QLocale(QStringLiteral("xx_notalocale"))));
        QVERIFY(translator.commonTranslator().isEmpty());
        QVERIFY(translator.productTranslator().isEmpty());
    }

    void destroyingRemovesTranslators()
    {
        {
            // The inner block ends the translator's life before the two checks that follow it.
            UiTranslator translator(QCoreApplication::instance(), QStringLiteral("halvoran"));
            QVERIFY(translator.load(QLocale(QStringLiteral("de_DE"))));
            QCOMPARE(fixtureText("Close"), QStringLiteral("Schliessen"));
        }
        QCOMPARE(fixtureText("Close"), QStringLiteral("Close"));
        QCOMPARE(fixtureText("Shared"), QStringLiteral("Shared"));
    }
};

QTEST_GUILESS_MAIN(TestUiTranslator)
#include "tst_uitranslator.moc"
