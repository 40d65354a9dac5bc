/*
 * Checks ensureWindowStates, which brings the window list of a config document into a complete
 * form, and normalizeWindowState, which does it for one window. The return value tells whether the
 * document changed, so a second run over a complete document gives false. Old settings reach the
 * code through a reader function that maps a key to a value, and they count only while the
 * document holds no window yet.
 */
#include "messages_halvoran.pb.h"
#include "windowstates.h"

#include <QTest>

namespace {

QStringList panelTypes(const api::HalvoranWindowState &w)
{
    QStringList out;
    for (const auto &p : w.panels())
        out << QString::fromStdString(p.type());
    return out;
}

// The lambda holds its own copy of the map, so a temporary may be passed in. A key that is not in
// the map reads as an invalid QVariant.
WindowStateReader mapReader(const QVariantMap &map)
{
    return [map](const QString &key) { return map.value(key); };
}

} // namespace

class TestWindowStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nullDocumentIsLeftAlone() { QVERIFY(!ensureWindowStates(nullptr, 2, {}, false)); }

    void emptyDocumentGetsDefaults()
    {
        api::HalvoranClientConfig config;
        QVERIFY(ensureWindowStates(&config, 2, mapReader({}), true));
        QCOMPARE(config.windows_size(), 2);
        for (const auto &w : config.windows()) {
            QCOMPARE(QString::fromStdString(w.layout()), QStringLiteral("single"));
            QVERIFY(w.has_splits());
            QCOMPARE(w.splits().vsplit(), 0.0);
            QCOMPARE(panelTypes(w), (QStringList { "grid", "plots", "track", "gauges" }));
            for (const auto &p : w.panels()) {
                QCOMPARE(p.logginggroupindex(), 0);
                QCOMPARE(p.gridviewindex(), 0);
                QVERIFY(p.gaugesjson().empty());
            }
        }
        // A complete document is stable.
        QVERIFY(!ensureWindowStates(&config, 2, mapReader({}), true));
    }

    void windowCountIsClamped_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // The count is held between 1 and 8, so even 0 or -4 yields one window.
        QTest::newRow("zero counts as one") << 0 << 1;
        QTest::newRow("negative counts as one") << -4 << 1;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("twelve counts as eight") << 12 << 8;
    }
    void windowCountIsClamped()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        api::HalvoranClientConfig config;
        QVERIFY(ensureWindowStates(&config, count, {}, false));
        QCOMPARE(config.windows_size(), expected);
    }

    void legacyKeysBuildTheFirstDocument()
    {
        // The first number in a key is the window. A panel other than 0 is named by a suffix:
        // "gridGroupIndex0" belongs to panel 0 and "gridViewIndex0p2" to panel 2. The 3 in
        // "dataLoggingPageIndex3-0p1" matches the group index stored for the same panel.
        const QVariantMap keys {
            { "viewLayout0", "vsplit" },        { "viewPanel0_0", "track" },
            { "viewPanel0_1", "grid" },         { "viewSplit0_vsplit", "420.5" },
            { "viewSplit0_hsplit", -5 },        { "viewSplit0_quadTop", "wide" },
            { "dataLoggingTabIndex0p1", 3 },    { "dataLoggingPageIndex3-0p1", 7 },
            { "gridGroupIndex0", 2 },           { "gridViewIndex0p2", "4" },
            { "window0Gauges", "[{\"a\":1}]" }, { "window0Gauges3", "[]" },
        };
        api::HalvoranClientConfig config;
        QVERIFY(ensureWindowStates(&config, 1, mapReader(keys), true));
        QCOMPARE(config.windows_size(), 1);
        const auto &w = config.windows(0);
        QCOMPARE(QString::fromStdString(w.layout()), QStringLiteral("vsplit"));
        // Panels 2 and 3 have no type key and take the default of their position, so "track"
        // appears twice.
        QCOMPARE(panelTypes(w), (QStringList { "track", "grid", "track", "gauges" }));
        QCOMPARE(w.splits().vsplit(), 420.5);
        // A negative size and a text that is no number both fall back to 0, while the text "420.5"
        // above is read as a number.
        QCOMPARE(w.splits().hsplit(), 0.0);
        QCOMPARE(w.splits().quadtop(), 0.0);
        QCOMPARE(w.panels(1).logginggroupindex(), 3);
        QCOMPARE(w.panels(1).loggingpageindex(), 7);
        QCOMPARE(w.panels(0).gridgroupindex(), 2);
        QCOMPARE(w.panels(2).gridviewindex(), 4);
        QCOMPARE(QString::fromStdString(w.panels(0).gaugesjson()), QStringLiteral("[{\"a\":1}]"));
        QCOMPARE(QString::fromStdString(w.panels(3).gaugesjson()), QStringLiteral("[]"));
        QVERIFY(w.panels(1).gaugesjson().empty());
    }

    void existingStatesIgnoreLegacyKeys()
    {
        api::HalvoranClientConfig config;
        // This leaves one window in the document. Windows 1 and 2 are new in the next call, yet
        // "viewLayout1" is not applied to them, because the document was not empty.
        ensureWindowStates(&config, 1, {}, false);
        QVERIFY(ensureWindowStates(&config, 3, mapReader({ { "viewLayout1", "quad" } }), true));
        QCOMPARE(config.windows_size(), 3);
        QCOMPARE(QString::fromStdString(config.windows(1).layout()), QStringLiteral("single"));
    }

    void statesAreNeverRemoved()
    {
        api::HalvoranClientConfig config;
        ensureWindowStates(&config, 3, {}, false);
        QVERIFY(!ensureWindowStates(&config, 1, {}, false));
        QCOMPARE(config.windows_size(), 3);
    }

    void incompleteStatesAreRepaired()
    {
        api::HalvoranClientConfig config;
        auto *w = config.add_windows();
        // Window 0 gets a typed panel and an untyped one. The first keeps its type, the second
        // takes the default for position 1, and two more are appended to make four.
        w->add_panels()->set_type("plots");
        w->add_panels();
        auto *six = config.add_windows();
        six->set_layout("quad");
        for (int i = 0; i < 6; ++i)
            six->add_panels()->set_type(i < 4 ? "grid" : "");

        // The count of 1 does not limit the repair: the second window is completed as well.
        QVERIFY(ensureWindowStates(&config, 1, {}, false));
        QCOMPARE(QString::fromStdString(config.windows(0).layout()), QStringLiteral("single"));
        QCOMPARE(panelTypes(config.windows(0)),
                 (QStringList { "plots", "plots", "track", "gauges" }));
        QVERIFY(config.windows(0).has_splits());
        // Surplus panels stay. Positions 4 and 5 lie beyond the four defaults and both become
        // "gauges".
        QCOMPARE(panelTypes(config.windows(1)),
                 (QStringList { "grid", "grid", "grid", "grid", "gauges", "gauges" }));
    }

    void missingSplitsAloneIsNoChange()
    {
        api::HalvoranWindowState w;
        w.set_layout("hsplit");
        for (const char *t : { "grid", "plots", "track", "gauges" })
            w.add_panels()->set_type(t);
        // The splits are added although the result is false, so a caller that goes by the return
        // value will not see this addition.
        QVERIFY(!normalizeWindowState(&w, 0));
        QVERIFY(w.has_splits());
    }
};

QTEST_GUILESS_MAIN(TestWindowStates)
#include "tst_windowstates.moc"
