/*
 * Exercises SettingsPresenter against a throwaway settings file and an in-memory secret store.
 * Before each test the settings are cleared and a new store and vault are built; a test then seeds
 * raw keys or vault entries, constructs a presenter, and checks its properties, its signals, the
 * file and the store's counters. Seeding has to come before construction, because loading, layout
 * migration and the move of clear passwords into the vault happen there. A second presenter on the
 * same file and vault plays the part of the next program start. main() redirects the configuration
 * folder before any settings are opened.
 */
#include "accesspresenter.h"
#include "logcapture.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "settingspresenter.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using zktest::MemorySecretStore;

namespace {

// These keys belong in the vault, so saveOnChangeOnly expects none of them in the settings file
// after a full save.
const QStringList passwordKeys { QStringLiteral("settings/password"),
                                 QStringLiteral("settings/voicePassword"),
                                 QStringLiteral("settings/textPassword") };

// Opens the default QSettings, so it sees what a presenter in this process has just written. Only
// the settings/ group is returned; layout and other customSetting- keys do not count, which lets a
// test demand an empty list although layout keys exist.
QStringList settingsKeys()
{
    QSettings settings;
    QStringList keys;
    for (const QString &key : settings.allKeys()) {
        if (key.startsWith(QLatin1String("settings/")))
            keys << key;
    }
    keys.sort();
    return keys;
}

// Reads the raw file, so a secret is found under whatever key it may sit. The sync first brings
// pending changes to disk. A file that cannot be opened gives an empty array, in which no secret
// is ever found; a caller that relies on absence should check for content too, as
// passwordsLiveInTheVaultOnly does.
QByteArray settingsFileBytes()
{
    QSettings settings;
    settings.sync();
    QFile file(settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, once per row where a
// matching _data slot exists. Helpers therefore stay outside the slots section, or they would be
// run as tests.
class TestSettingsPresenter : public QObject
{
    Q_OBJECT

public:
    // One folder for the whole run. init() does not empty it, so a file written by one test or
    // data row is still there for the next, and an exported file outlives the reset in
    // exportAndImportFiles.
    QTemporaryDir files;

private:
    // Held here as well as handed to the vault, so a test can look at entries, read its counters
    // and switch on failures while a presenter is using it.
    std::shared_ptr<MemorySecretStore> store;
    std::shared_ptr<ProtectedSettings> vault;

    // Takes the constructor's default, which reads the passwords at once. Seed the settings and
    // the store before calling it; two calls within one test share the same vault, as two program
    // starts would.
    std::unique_ptr<SettingsPresenter> makePresenter()
    {
        return std::make_unique<SettingsPresenter>(vault);
    }

    // Writes a raw key past the presenter, with its full name, for instance
    // "customSetting-viewLayout0" for what read() calls "viewLayout0". The sync puts it on disk
    // before a presenter is built.
    static void store_(const QString &key, const QVariant &value)
    {
        QSettings settings;
        settings.setValue(key, value);
        settings.sync();
    }

private Q_SLOTS:
    // Guards the user's own configuration: init() clears the settings file, so nothing may run
    // unless that file lies in the temporary folder. When this slot fails, Qt Test skips the test
    // functions.
    void initTestCase()
    {
        QVERIFY(files.isValid());
        // The settings file must be inside the temporary configuration folder set up by main().
        QVERIFY2(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")),
                 qPrintable(QSettings().fileName()));
    }

    // Runs before every test and every data row, so counters start from zero and failure flags are
    // unset. The export tests also call it directly to act as a different machine; they end the
    // first presenter's scope before that, so it does not work on across the reset.
    void init()
    {
        QSettings().clear();
        QSettings().sync();
        store = std::make_shared<MemorySecretStore>();
        vault = std::make_shared<ProtectedSettings>(store);
    }

    // The C++ type in each row matters as much as the value: 350.0 must stay a double, and the key
    // code is cast to int because the property is an int and not a Qt::Key.
    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("windowCount") << "windowCount" << QVariant(1);
        QTest::newRow("locale") << "locale" << QVariant(QString());
        QTest::newRow("host") << "host" << QVariant(QString());
        QTest::newRow("useSSL false for telemetry") << "useSSL" << QVariant(false);
        QTest::newRow("voicePttKeyCode F1") << "voicePttKeyCode" << QVariant(int(Qt::Key_F1));
        QTest::newRow("pushToTalkMode") << "pushToTalkMode" << QVariant(true);
        QTest::newRow("voiceUseSSL") << "voiceUseSSL" << QVariant(true);
        QTest::newRow("voicePriority") << "voicePriority" << QVariant(1);
        QTest::newRow("textUseSSL") << "textUseSSL" << QVariant(true);
        QTest::newRow("liveDrawerClosed") << "liveDrawerClosed" << QVariant(false);
        QTest::newRow("liveDrawerWidth") << "liveDrawerWidth" << QVariant(350.0);
        QTest::newRow("liveValuesListHeight") << "liveValuesListHeight" << QVariant(400.0);
        QTest::newRow("windowType0") << "windowType0" << QVariant(QStringLiteral("grid"));
        QTest::newRow("windowType3") << "windowType3" << QVariant(QStringLiteral("plots"));
        QTest::newRow("connectGpxWaypoints") << "connectGpxWaypoints" << QVariant(true);
        QTest::newRow("mathGroupIndex") << "mathGroupIndex" << QVariant(0);
    }

    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        auto presenter = makePresenter();
        // A misspelt or removed property name yields an invalid QVariant, whose type then fails
        // the first comparison.
        const QVariant value = presenter->property(name.toLatin1().constData());
        // Types are compared separately because QVariant equality converts between numbers: an int
        // 1 would equal a double 1.0.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    // Construction on empty settings must leave the settings/ group and the vault untouched, yet
    // the layout entries must already be readable. They depend on the window: viewPanel0_0 is
    // "grid", while viewPanel1_0 to viewPanel3_0 are "plots".
    void firstStartStoresNoPropertyAndWritesLayoutKeys()
    {
        auto presenter = makePresenter();
        QVERIFY(settingsKeys().isEmpty());
        // Both strings are empty and would compare equal, so only isNull() shows that locale
        // starts as an empty string and host as a null one.
        QVERIFY(!presenter->locale().isNull());
        QVERIFY(presenter->host().isNull());
        QQmlPropertyMap *custom = presenter->custom();
        QVERIFY(custom);
        // The presenter owns the map as its child, so the pointer is valid only as long as the
        // presenter lives.
        QCOMPARE(custom->parent(), presenter.get());
        QCOMPARE(custom->value("viewLayout0").toString(), QStringLiteral("single"));
        const QStringList window0 { "grid", "plots", "track", "gauges" };
        const QStringList others { "plots", "plots", "track", "gauges" };
        for (int window = 0; window < 4; ++window) {
            QCOMPARE(custom->value(QStringLiteral("viewLayout%1").arg(window)).toString(),
                     QStringLiteral("single"));
            for (int panel = 0; panel < 4; ++panel) {
                QCOMPARE(custom->value(QStringLiteral("viewPanel%1_%2").arg(window).arg(panel))
                             .toString(),
                         (window == 0 ? window0 : others).at(panel));
            }
        }
        QCOMPARE(presenter->read("viewPanel1_0").toString(), QStringLiteral("plots"));
        QCOMPARE(store->writes, 0);
    }

    // A setter returns whether the value changed. Setting an equal value gives false, no signal
    // and no save; a real change gives true, one signal of its own, one propertyChanged and a save
    // of the whole group.
    void saveOnChangeOnly()
    {
        auto presenter = makePresenter();
        QSignalSpy changed(presenter.get(), &SettingsPresenter::liveDrawerWidthChanged);
        QSignalSpy any(presenter.get(), &SettingsPresenter::propertyChanged);
        // 350.0 is the default from defaults_data, so this call must count as no change.
        QVERIFY(!presenter->set_liveDrawerWidth(350.0));
        QVERIFY(!presenter->set_host(QLatin1String(""))); // null and empty are equal
        QCOMPARE(changed.count(), 0);
        QCOMPARE(any.count(), 0);
        QVERIFY(settingsKeys().isEmpty());

        QVERIFY(presenter->set_liveDrawerWidth(360.5));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(any.count(), 1);
        // Every persisted property is rewritten; the passwords never reach the file.
        const QStringList keys = settingsKeys();
        // 31 properties are persisted and three of them are passwords, which leaves 28 keys in the
        // file. A new persisted property alters this number as well as the 32 in
        // everyPropertyHasASetterSlot.
        QCOMPARE(keys.size(), 31 - 3);
        for (const QString &key : passwordKeys)
            QVERIFY(!keys.contains(key));
        QCOMPARE(QSettings().value("settings/liveDrawerWidth").toDouble(), 360.5);

        // NaN is never equal to itself, so it always counts as a change.
        QVERIFY(presenter->set_liveValuesListHeight(qQNaN()));
        QVERIFY(presenter->set_liveValuesListHeight(qQNaN()));
    }

    // The first presenter is destroyed before the second is built, so the values can only arrive
    // through the stored settings. Where defaults_data names a default, the value set here differs
    // from it; otherwise a failed load would go unnoticed.
    void roundTripThroughTheSettingsFile()
    {
        {
            auto presenter = makePresenter();
            presenter->set_windowCount(3);
            presenter->set_locale("de_DE");
            presenter->set_host("telemetry.local:8080");
            presenter->set_useSSL(true);
            presenter->set_voicePttKeyCode(Qt::Key_F5);
            presenter->set_liveDrawerWidth(123.25);
            presenter->set_liveDrawerClosed(true);
            presenter->set_gpxFilePath("/tracks/a.gpx");
            presenter->set_mathExpressionIndex(7);
        }
        auto presenter = makePresenter();
        QCOMPARE(presenter->windowCount(), 3);
        QCOMPARE(presenter->locale(), QStringLiteral("de_DE"));
        QCOMPARE(presenter->host(), QStringLiteral("telemetry.local:8080"));
        QCOMPARE(presenter->useSSL(), true);
        QCOMPARE(presenter->voicePttKeyCode(), int(Qt::Key_F5));
        QCOMPARE(presenter->liveDrawerWidth(), 123.25);
        QCOMPARE(presenter->liveDrawerClosed(), true);
        QCOMPARE(presenter->gpxFilePath(), QStringLiteral("/tracks/a.gpx"));
        QCOMPARE(presenter->mathExpressionIndex(), 7);
        // Never set above, but saved along with the others, so its default of true must survive
        // being written and read back.
        QCOMPARE(presenter->voiceUseSSL(), true);
    }

    // A plain toInt() would turn "many" into 0, so getting 1 shows that a failed conversion falls
    // back to the default. Text as such is no obstacle: "4" converts and replaces the default
    // priority of 1.
    void storedValueThatDoesNotConvertKeepsDefault()
    {
        store_("settings/windowCount", "many");
        store_("settings/liveDrawerWidth", "wide");
        store_("settings/voicePriority", "4");
        auto presenter = makePresenter();
        QCOMPARE(presenter->windowCount(), 1);
        QCOMPARE(presenter->liveDrawerWidth(), 350.0);
        QCOMPARE(presenter->voicePriority(), 4);
    }

    // Each row gives an old window type and the layout expected from it. A type with a plus sign
    // becomes a vertical split whose two halves are panels 0 and 1: "track+grid" gives "track" and
    // "grid". Panels 2 and 3 keep "track" and "gauges" throughout. An empty splitKey means that no
    // old width is stored.
    void layoutMigration_data()
    {
        QTest::addColumn<QString>("windowType");
        QTest::addColumn<QString>("splitKey");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("panels");
        QTest::addColumn<bool>("split");
        const QString track = "track", gauges = "gauges";
        QTest::newRow("plot+plot with split")
            << "plot+plot"
            << "windowType2PlotPlusPlotLeftWidth"
            << "vsplit" << QStringList { "plots", "plots", track, gauges } << true;
        QTest::newRow("track+grid with split")
            << "track+grid"
            << "windowType2TrackPlusGridLeftWidth"
            << "vsplit" << QStringList { "track", "grid", track, gauges } << true;
        QTest::newRow("plot+grid without split value")
            << "plot+grid" << QString() << "vsplit"
            << QStringList { "plots", "grid", track, gauges } << false;
        // A type without a plus sign replaces panel 0 only; panel 1 keeps its start value "plots".
        QTest::newRow("gauges") << "gauges" << QString() << "single"
                                << QStringList { "gauges", "plots", track, gauges } << false;
        // Matching is case-sensitive, so "Plots" is not recognised and panel 0 stays "grid". That
        // differs from a first start, where this window shows "plots".
        QTest::newRow("unknown type keeps start values")
            << "Plots" << QString() << "single" << QStringList { "grid", "plots", track, gauges }
            << false;
    }

    // Uses window 2 throughout. For "plot+plot" with an old width of 0.375 the presenter must
    // report viewLayout2 as "vsplit", panels 0 and 1 as "plots" and viewSplit2_vsplit as 0.375.
    void layoutMigration()
    {
        QFETCH(QString, windowType);
        QFETCH(QString, splitKey);
        QFETCH(QString, layout);
        QFETCH(QStringList, panels);
        QFETCH(bool, split);
        store_("settings/windowType2", windowType);
        if (!splitKey.isEmpty())
            store_("customSetting-" + splitKey, "0.375");
        auto presenter = makePresenter();
        QCOMPARE(presenter->read("viewLayout2").toString(), layout);
        for (int panel = 0; panel < 4; ++panel)
            QCOMPARE(presenter->read(QStringLiteral("viewPanel2_%1").arg(panel)).toString(),
                     panels.at(panel));
        // A split position appears only if an old width was stored; without one the key stays
        // absent, so read() returns an invalid value and not zero.
        QCOMPARE(presenter->read("viewSplit2_vsplit").isValid(), split);
        if (split)
            QCOMPARE(presenter->read("viewSplit2_vsplit").toDouble(), 0.375);
        // Window 1 had no old type stored and must not be affected by its neighbour's migration.
        QCOMPARE(presenter->read("viewLayout1").toString(), QStringLiteral("single"));
    }

    // A stored viewLayout0 marks the window as already migrated. The old type "plot+plot" must
    // then be ignored, or the layout the user has set since would be overwritten at each start.
    void layoutMigrationLeavesExistingLayouts()
    {
        store_("customSetting-viewLayout0", "quad");
        store_("customSetting-viewPanel0_0", "track");
        store_("settings/windowType0", "plot+plot");
        auto presenter = makePresenter();
        QCOMPARE(presenter->read("viewLayout0").toString(), QStringLiteral("quad"));
        QCOMPARE(presenter->read("viewPanel0_0").toString(), QStringLiteral("track"));
        QVERIFY(!presenter->read("viewSplit0_vsplit").isValid());
    }

    // Settings files hold text, so the map has to decide on types when it loads: "250" becomes the
    // double 250.0, while "true" stays a string.
    void customMapTyping()
    {
        store_("customSetting-bookmarkPreWindowMs", "250");
        store_("customSetting-voicePlaybackEnabled", "true");
        store_("customSetting-group/nested", "inside");
        auto presenter = makePresenter();
        QQmlPropertyMap *custom = presenter->custom();
        QCOMPARE(custom->value("bookmarkPreWindowMs").metaType(), QMetaType::fromType<double>());
        QCOMPARE(custom->value("bookmarkPreWindowMs").toDouble(), 250.0);
        QCOMPARE(custom->value("voicePlaybackEnabled"), QVariant(QStringLiteral("true")));
        // A name with a slash is a nested key: read finds it, the map does not.
        QCOMPARE(presenter->read("group/nested").toString(), QStringLiteral("inside"));
        QVERIFY(!custom->contains("group/nested"));
        QVERIFY(!presenter->read("neverWritten").isValid());

        // write() reports through propertyWritten, with the name as first argument. It is not a
        // property change, so propertyChanged stays silent and the settings/ group is not saved.
        QSignalSpy written(presenter.get(), &SettingsPresenter::propertyWritten);
        QSignalSpy any(presenter.get(), &SettingsPresenter::propertyChanged);
        presenter->write("voicePlaybackEnabled", true);
        // A value written at run time keeps its type in the map: this is a bool now, whereas the
        // same entry loaded from the file was the string "true".
        QCOMPARE(custom->value("voicePlaybackEnabled"), QVariant(true));
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("voicePlaybackEnabled"));
        QCOMPARE(any.count(), 0);
        QVERIFY(settingsKeys().isEmpty());
    }

    // Derives the expected setter from each property: windowCount of type int needs a public slot
    // set_windowCount(int) that returns bool. A property added without such a slot fails here by
    // name.
    void everyPropertyHasASetterSlot()
    {
        // QML and string-based connections reach the setters only through the meta-object.
        const QMetaObject &mo = SettingsPresenter::staticMetaObject;
        // The offset skips what QObject itself declares, so only the presenter's own properties
        // are counted.
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 32);
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            const QMetaProperty property = mo.property(i);
            // Normalising the signature puts it in the form the meta-object stores, where a "const
            // QString &" parameter appears as plain QString.
            const QByteArray signature
                = QByteArray("set_") + property.name() + '(' + property.metaType().name() + ')';
            const int index = mo.indexOfSlot(QMetaObject::normalizedSignature(signature));
            QVERIFY2(index >= 0, signature.constData());
            QCOMPARE(mo.method(index).access(), QMetaMethod::Public);
            QCOMPARE(mo.method(index).returnMetaType(), QMetaType::fromType<bool>());
        }

        auto presenter = makePresenter();
        QQmlPropertyMap *custom = presenter->custom();
        QSignalSpy changed(presenter.get(), &SettingsPresenter::customChanged);
        // Starts as true so that the false checked below must have come from the slot. Setting the
        // map that is already in place is no change.
        bool result = true;
        QVERIFY(QMetaObject::invokeMethod(presenter.get(), "set_custom", Q_RETURN_ARG(bool, result),
                                          Q_ARG(QQmlPropertyMap *, custom)));
        QCOMPARE(result, false);
        QCOMPARE(changed.count(), 0);
    }

    // Repeats the basic operations from JavaScript: reading the map, assigning a property, and
    // calling write() and read().
    void reachableFromQml()
    {
        auto presenter = makePresenter();
        // Declared after the presenter and so destroyed before it; the context never holds an
        // object that is already gone.
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("settingsPresenter", presenter.get());
        // An expression that fails is logged and returns an invalid value, so the comparison at
        // the call reports the failure and the log shows the reason.
        auto evaluate = [&](const QString &code) {
            QQmlExpression expression(engine.rootContext(), nullptr, code);
            const QVariant result = expression.evaluate();
            if (expression.hasError())
                qWarning() << expression.error().toString();
            return result;
        };
        QCOMPARE(evaluate("settingsPresenter.custom.viewLayout0").toString(),
                 QStringLiteral("single"));
        evaluate("settingsPresenter.windowCount = 2");
        QCOMPARE(presenter->windowCount(), 2);
        evaluate("settingsPresenter.write(\"voicePlaybackEnabled\", false)");
        QCOMPARE(evaluate("settingsPresenter.custom.voicePlaybackEnabled"), QVariant(false));
        QCOMPARE(evaluate("settingsPresenter.read(\"voicePlaybackEnabled\")").toBool(), false);
        // The comparison with undefined is made in JavaScript, so that C++ receives a plain bool.
        QVERIFY(evaluate("settingsPresenter.custom.neverWritten === undefined").toBool());
    }

    // An export leaves out window state, the log path inside the home folder and the passwords. It
    // keeps the path outside the home folder and the release notes hash.
    void exportFilters()
    {
        const QString home = QDir::homePath();
        store_("window0/x", 10);
        store_("windowState", "abc");
        store_("customSetting-logpath", home + "/logs");
        store_("customSetting-configpath", "/srv/configs");
        store_("releaseNotes/manifestHash", "ab12");
        auto presenter = makePresenter();
        // False is the default, so setting it directly would change nothing and save nothing.
        // Going through true forces a save, which also puts untouched properties such as
        // windowCount into the file.
        presenter->set_useSSL(true);
        presenter->set_useSSL(false);
        presenter->set_password("hunter2-export");

        const QString text = presenter->exportSettingsToString();
        QVERIFY(text.endsWith('\n'));
        QVERIFY(text.contains("\n    \"customSetting-configpath\": \"/srv/configs\""));
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        // Values are exported as JSON strings whatever their type: false becomes "false" and 350.0
        // becomes "350".
        QCOMPARE(object.value("settings/useSSL").toString(), QStringLiteral("false"));
        QCOMPARE(object.value("settings/windowCount").toString(), QStringLiteral("1"));
        QCOMPARE(object.value("settings/liveDrawerWidth").toString(), QStringLiteral("350"));
        QCOMPARE(object.value("releaseNotes/manifestHash").toString(), QStringLiteral("ab12"));
        QVERIFY(!object.contains("customSetting-logpath"));
        for (const QString &key : object.keys())
            QVERIFY2(!key.startsWith("window"), qPrintable(key));
        QVERIFY(!text.contains("hunter2-export"));
        // Keys come out sorted.
        QStringList keys = object.keys();
        int last = -1;
        for (const QString &key : keys) {
            // QJsonObject returns its keys sorted in any case, so the order has to be checked by
            // position in the raw text. The quotes keep a key from matching the start of a longer
            // one.
            const int at = text.indexOf('"' + key + '"');
            QVERIFY(at > last);
            last = at;
        }
    }

    void exportLeavesOutProtectedKeysEvenInClear()
    {
        // A vault that cannot be written leaves the earlier version's clear copies in place;
        // they still must not travel with an export.
        store->failWrites = true;
        // The write failure is switched on before the presenter exists, since its constructor is
        // what tries to move this password into the vault.
        store_("settings/password", "clear-telemetry-secret");
        store_("credentials/saved", "[{\"name\":\"car\",\"password\":\"clear-saved-secret\"}]");
        store_(AccessPresenter::OemKeywordKey, "custom-keyword");
        auto presenter = makePresenter();
        QCOMPARE(presenter->password(), QStringLiteral("clear-telemetry-secret"));
        const QString text = presenter->exportSettingsToString();
        QVERIFY(!text.contains("clear-telemetry-secret"));
        QVERIFY(!text.contains("clear-saved-secret"));
        QVERIFY(!text.contains("custom-keyword"));
        // Proves that the clear copy was still in the settings, so its absence from the text is
        // the work of the export and not of a key that had already gone.
        QVERIFY(QSettings().contains("settings/password"));
    }

    // Mixes keys that an import accepts with keys that it must drop, and follows each to where it
    // ends up: property, custom entry, vault or nowhere.
    void import()
    {
        auto presenter = makePresenter();
        QSignalSpy windowCount(presenter.get(), &SettingsPresenter::windowCountChanged);
        const QJsonObject object { { "settings/windowCount", "3" },
                                   { "settings/useSSL", "true" },
                                   { "customSetting-bookmarkPostWindowMs", 5 },
                                   { "windowGeometry", "left behind" },
                                   { "window0/state", "left behind" },
                                   { AccessPresenter::OemKeywordKey, "wqz" },
                                   { AccessPresenter::DealerKeywordKey, "quorbi" },
                                   { "settings/textPassword", "imported-secret" } };
        const QStringList keywordKeys { AccessPresenter::OemKeywordKey,
                                        AccessPresenter::DealerKeywordKey };
        presenter->importSettingsFromString(
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        QCOMPARE(presenter->windowCount(), 3);
        QCOMPARE(windowCount.count(), 1);
        QCOMPARE(presenter->useSSL(), true);
        // The entry was the JSON number 5 and not a string. Import takes string values only, so
        // the key is set to an empty string.
        QCOMPARE(presenter->read("bookmarkPostWindowMs"), QVariant(QString()));
        // Only the keys an export can hold are written: no window geometry, no keyword.
        QVERIFY(!QSettings().contains("windowGeometry"));
        QVERIFY(!QSettings().contains("window0/state"));
        for (const QString &key : keywordKeys)
            QVERIFY2(!QSettings().contains(key), qPrintable(key));
        // A password in the text is accepted although an export never contains one. It must go to
        // the vault, and its bytes must not show up in the settings file.
        QCOMPARE(presenter->textPassword(), QStringLiteral("imported-secret"));
        QCOMPARE(store->entries.value("settings/textPassword"), QStringLiteral("imported-secret"));
        QVERIFY(!settingsFileBytes().contains("imported-secret"));
        // The changed properties were saved again.
        QCOMPARE(QSettings().value("settings/windowCount").toInt(), 3);
    }

    // The array row is valid JSON of the wrong shape, so it gets past the parser and has to be
    // turned down for not being an object.
    void importOfInvalidTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not json") << "windowCount=3";
        QTest::newRow("array") << "[\"settings/windowCount\", \"3\"]";
        QTest::newRow("empty") << "";
    }

    void importOfInvalidTextChangesNothing()
    {
        QFETCH(QString, text);
        auto presenter = makePresenter();
        // Gives the settings something to lose: this change saves the whole group, and the list of
        // keys taken next must be identical after the import.
        presenter->set_host("kept.local");
        const QStringList before = QSettings().allKeys();
        QSignalSpy any(presenter.get(), &SettingsPresenter::propertyChanged);
        presenter->importSettingsFromString(text);
        QCOMPARE(any.count(), 0);
        QCOMPARE(QSettings().allKeys(), before);
        QCOMPARE(presenter->host(), QStringLiteral("kept.local"));
    }

    void exportThenImportElsewhere()
    {
        QString exported;
        {
            auto presenter = makePresenter();
            presenter->set_windowCount(2);
            presenter->set_voiceHost("voice.local");
            presenter->set_voicePassword("voice-secret");
            presenter->write("configpath", "/srv/configs");
            exported = presenter->exportSettingsToString();
        }
        // Empties the settings and replaces the vault, so all that the second presenter finds must
        // come from the exported text. The voice password is therefore expected to be empty.
        init();
        auto presenter = makePresenter();
        presenter->importSettingsFromString(exported);
        QCOMPARE(presenter->windowCount(), 2);
        QCOMPARE(presenter->voiceHost(), QStringLiteral("voice.local"));
        QCOMPARE(presenter->voicePassword(), QString());
        QCOMPARE(presenter->read("configpath").toString(), QStringLiteral("/srv/configs"));
        // An import has to refresh the live map as well as the stored value, since QML reads the
        // map.
        QCOMPARE(presenter->custom()->value("configpath").toString(),
                 QStringLiteral("/srv/configs"));
    }

    void exportAndImportFiles()
    {
        const QUrl url = QUrl::fromLocalFile(files.filePath("export.json"));
        {
            auto presenter = makePresenter();
            presenter->set_textHost("chat.local");
            presenter->exportSettingsToFile(url);
        }
        QVERIFY(QFile::exists(url.toLocalFile()));
        init();
        auto presenter = makePresenter();
        presenter->importSettingsFromFile(url);
        QCOMPARE(presenter->textHost(), QStringLiteral("chat.local"));

        // A path below a regular file cannot be opened either way.
        const QUrl bad = QUrl::fromLocalFile(files.filePath("export.json/inner.json"));
        // The expected warning is announced before the call that causes it. Qt Test also fails the
        // test if the message never arrives, so this checks that the error is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file for writing:"));
        presenter->exportSettingsToFile(bad);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file for reading:"));
        presenter->importSettingsFromFile(bad);
        QCOMPARE(presenter->textHost(), QStringLiteral("chat.local"));
    }

    // Null and empty are separate rows because QDataStream encodes them differently: an empty
    // string has the length 0, a null one the marker 0xffffffff.
    void dataStreamFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringLiteral("gauge layout \u00e9\u4e2d");
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("null") << QString();
    }

    void dataStreamFiles()
    {
        QFETCH(QString, text);
        auto presenter = makePresenter();
        const QUrl url = QUrl::fromLocalFile(files.filePath("stream.bin"));
        // All rows use the same file, so it must be truncated on writing. The first row takes 34
        // bytes, 4 for the length and 30 for 15 UTF-16 characters; the other two take only 4.
        presenter->writeFile(url, text);
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray expected;
        {
            QDataStream out(&expected, QIODevice::WriteOnly);
            out << text;
        }
        // Pins the file format to a bare QDataStream string, so a header or another encoding would
        // fail here even if writeFile() and readFile() still agreed with each other.
        QCOMPARE(bytes, expected);
        QCOMPARE(presenter->readFile(url), text);
        // Null and empty strings compare equal, so the line above cannot tell them apart.
        QCOMPARE(presenter->readFile(url).isNull(), text.isNull());
    }

    void dataStreamFileErrors()
    {
        auto presenter = makePresenter();
        const QString path = files.filePath("corrupt.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length field claims 2147483392 bytes while two follow. Reading must end in a warning
        // and an empty string, not in part of the text.
        file.write(QByteArray::fromHex("7fffff00") + "ab"); // count far beyond the file
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saved text"));
        QCOMPARE(presenter->readFile(QUrl::fromLocalFile(path)), QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file for reading:"));
        QCOMPARE(presenter->readFile(QUrl::fromLocalFile(files.filePath("missing.bin"))),
                 QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file for writing:"));
        presenter->writeFile(QUrl::fromLocalFile(path + "/below"), "x");
    }

    // Follows the three passwords through setting, clearing and a restart, then searches both the
    // settings file and the captured log. The capture comes first so that it covers both
    // presenters.
    void passwordsLiveInTheVaultOnly()
    {
        zktest::LogCapture log;
        {
            auto presenter = makePresenter();
            presenter->set_password("tele-secret-1");
            presenter->set_voicePassword("voice-secret-1");
            presenter->set_textPassword("text-secret-1");
            QCOMPARE(store->entries.value("settings/password"), QStringLiteral("tele-secret-1"));
            const int writes = store->writes;
            QCOMPARE(writes, 3);
            // A splitter drag saves on every step; the vault is not touched again.
            for (int i = 0; i < 20; ++i)
                presenter->set_liveDrawerWidth(200.0 + i);
            QCOMPARE(store->writes, writes);
            // An empty password removes the vault entry instead of storing an empty one. The next
            // call checks that the entry can be created again.
            presenter->set_password(QString());
            QVERIFY(!store->entries.contains("settings/password"));
            presenter->set_password("tele-secret-2");
        }
        auto presenter = makePresenter();
        QCOMPARE(presenter->password(), QStringLiteral("tele-secret-2"));
        QCOMPARE(presenter->voicePassword(), QStringLiteral("voice-secret-1"));
        const QByteArray file = settingsFileBytes();
        // Without content in the file, the searches below would pass without proving anything.
        QVERIFY(!file.isEmpty());
        for (const char *secret : { "tele-secret", "voice-secret", "text-secret" }) {
            QVERIFY2(!file.contains(secret), secret);
            QVERIFY2(!log.contains(QLatin1String(secret)), secret);
        }
    }

    // Start-up reads the passwords after its first frame: until then they are empty, and saving
    // the other settings must neither remove nor overwrite what the vault holds.
    void passwordsReadLater_data()
    {
        QTest::addColumn<QString>("typedBefore"); // a voice password set before the read
        QTest::addColumn<QString>("expectedVoice");
        QTest::newRow("nothing set before") << QString() << "voice-stored";
        QTest::newRow("set before the read wins") << "voice-typed"
                                                  << "voice-typed";
    }

    void passwordsReadLater()
    {
        QFETCH(QString, typedBefore);
        QFETCH(QString, expectedVoice);
        // Entries are put in directly, so the store's read and write counters are still zero when
        // the presenter starts.
        store->entries.insert("settings/password", "tele-stored");
        store->entries.insert("settings/voicePassword", "voice-stored");
        store->entries.insert("settings/textPassword", "text-stored");
        store_("settings/host", "stored.host");

        SettingsPresenter presenter(vault, SettingsPresenter::PasswordReading::Later);
        QVERIFY(!presenter.passwordsRead());
        QCOMPARE(presenter.host(), QStringLiteral("stored.host"));
        QCOMPARE(presenter.password(), QString());
        QCOMPARE(store->reads, 0);
        // Triggers a save while the passwords in memory are still empty. Treating that as cleared
        // passwords would delete all three vault entries.
        presenter.set_liveDrawerWidth(222.0);
        if (!typedBefore.isEmpty())
            presenter.set_voicePassword(typedBefore);
        QCOMPARE(store->writes, 0);
        QCOMPARE(store->removes, 0);
        QCOMPARE(store->entries.value("settings/voicePassword"), QStringLiteral("voice-stored"));

        QSignalSpy teleChanged(&presenter, &SettingsPresenter::passwordChanged);
        presenter.readPasswords();
        QVERIFY(presenter.passwordsRead());
        QCOMPARE(teleChanged.count(), 1);
        QCOMPARE(presenter.password(), QStringLiteral("tele-stored"));
        QCOMPARE(presenter.voicePassword(), expectedVoice);
        QCOMPARE(presenter.textPassword(), QStringLiteral("text-stored"));
        QCOMPARE(store->entries.value("settings/password"), QStringLiteral("tele-stored"));
        QCOMPARE(store->entries.value("settings/voicePassword"), expectedVoice);
        QCOMPARE(store->entries.value("settings/textPassword"), QStringLiteral("text-stored"));
        QCOMPARE(store->removes, 0);
        // The password set early is held back until the read and then written, which is the single
        // write. Without one, reading must write nothing.
        QCOMPARE(store->writes, typedBefore.isEmpty() ? 0 : 1);

        // Once only; from here on a change is stored as with passwords read at construction.
        const int reads = store->reads;
        presenter.readPasswords();
        QCOMPARE(store->reads, reads);
        presenter.set_password("tele-new");
        QCOMPARE(store->entries.value("settings/password"), QStringLiteral("tele-new"));
        // A further presenter reads its passwords at construction, which shows that the value is
        // in the vault and not just in the first presenter's memory.
        QCOMPARE(SettingsPresenter(vault).voicePassword(), expectedVoice);
    }

    // A password found in clear in the settings is moved at construction: the presenter offers it,
    // the vault holds it and the file loses it. The raw bytes are searched as well, since a
    // missing key alone does not show that the text has left the disk.
    void clearPasswordOfEarlierVersionMoves()
    {
        store_("settings/voicePassword", "old-clear-secret");
        auto presenter = makePresenter();
        QCOMPARE(presenter->voicePassword(), QStringLiteral("old-clear-secret"));
        QCOMPARE(store->entries.value("settings/voicePassword"),
                 QStringLiteral("old-clear-secret"));
        QVERIFY(!QSettings().contains("settings/voicePassword"));
        QVERIFY(!settingsFileBytes().contains("old-clear-secret"));
    }

    // The clear copy may go only after the vault has accepted the password; until then it is the
    // only one. The user can still use the password in the failing run, and the next start tries
    // again.
    void clearPasswordStaysWhenVaultWriteFails()
    {
        store_("settings/voicePassword", "old-clear-secret");
        store->failWrites = true;
        {
            auto presenter = makePresenter();
            QCOMPARE(presenter->voicePassword(), QStringLiteral("old-clear-secret"));
            QVERIFY(QSettings().contains("settings/voicePassword"));
        }
        // Next run the vault works again: the move completes.
        store->failWrites = false;
        auto presenter = makePresenter();
        QCOMPARE(store->entries.value("settings/voicePassword"),
                 QStringLiteral("old-clear-secret"));
        QVERIFY(!QSettings().contains("settings/voicePassword"));
    }

    // A failed read and a missing entry both show an empty password, but they must not be treated
    // alike. After a failure neither a general save nor a newly typed password may write or remove
    // anything in the vault, and the typed text must not fall back to the settings file.
    void failedVaultReadIsNotAnEmptyPassword()
    {
        store->entries.insert("settings/password", "held-in-vault");
        store->failReads = true;
        auto presenter = makePresenter();
        QCOMPARE(presenter->password(), QString());
        presenter->set_liveDrawerWidth(10);
        presenter->set_password("typed-while-locked");
        QCOMPARE(store->writes, 0);
        QCOMPARE(store->removes, 0);
        QCOMPARE(store->entries.value("settings/password"), QStringLiteral("held-in-vault"));
        QVERIFY(!settingsFileBytes().contains("typed-while-locked"));
    }
};

// The order matters: the folder and the variable come first, then the application and its names,
// since QSettings derives its file path from all of them. The folder is declared first and so is
// removed last, after the tests have finished with it.
int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    // The random part gives each run a settings file of its own name, so runs at the same time
    // cannot disturb each other.
    QCoreApplication::setApplicationName(QStringLiteral("tst_settingspresenter-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestSettingsPresenter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingspresenter.moc"
