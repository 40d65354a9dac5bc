/*
 * Checks names and values that QML sees by evaluating small QML expressions in the engine of one
 * shared UiFixture. The helper eval() wraps an expression in a throwaway object and returns the
 * result as a QVariant, which the data-driven tests compare with literal numbers and colours. Icon
 * tests go one step further and ask the font whether it can draw the character that a name stands
 * for. The tests only read, so the fixture is made once in initTestCase() and kept until
 * cleanupTestCase().
 */
#include "uifixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>

// The tables that the build generates, against the constants the views are written with, and the
// fonts behind them.
class TestGeneratedTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;

    // Evaluates a QML expression by binding it to a var property of a temporary QtObject, so
    // "Enums.Hidden" becomes "property var v: Enums.Hidden". If the text does not compile or the
    // object cannot be created, the errors go to the log and an invalid QVariant comes back, which
    // callers see as a failed comparison or validity check.
    QVariant eval(const QByteArray &expression)
    {
        QQmlComponent component(ui->view->engine());
        component.setData("import QtQml\nimport Zelkor.UIComponents\nQtObject { property var v: "
                              + expression + " }",
                          QUrl(QStringLiteral("qrc:/tst/Eval.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            qWarning() << component.errorString();
            return {};
        }
        // The object dies on return; the caller keeps only the QVariant with the value.
        return object->property("v");
    }

private slots:
    void initTestCase() { ui = std::make_unique<UiFixture>(); }
    void cleanupTestCase() { ui.reset(); }

    void channelIds_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("value");
        QTest::newRow("idEngineSpeed") << QByteArray("idEngineSpeed") << 16777316;
        QTest::newRow("idThrottlePosition1") << QByteArray("idThrottlePosition1") << 16842858;
        QTest::newRow("idThrottlePosition2") << QByteArray("idThrottlePosition2") << 16908394;
        QTest::newRow("idMathCompileError1") << QByteArray("idMathCompileError1") << 16845752;
        QTest::newRow("idNone") << QByteArray("idNone") << 553648130;
        QTest::newRow("idGPSLatitude") << QByteArray("idGPSLatitude") << 16779828;
        QTest::newRow("idGPSLongitude") << QByteArray("idGPSLongitude") << 16779829;
        QTest::newRow("idDriveSpeed") << QByteArray("idDriveSpeed") << 16777360;
        QTest::newRow("idSteeringWheelAngle") << QByteArray("idSteeringWheelAngle") << 16779008;
        QTest::newRow("idPedalPositionSensor1") << QByteArray("idPedalPositionSensor1") << 16842859;
        QTest::newRow("idBrakePressureFront") << QByteArray("idBrakePressureFront") << 16777357;
        QTest::newRow("idGear") << QByteArray("idGear") << 16777328;
        QTest::newRow("idEnginePower") << QByteArray("idEnginePower") << 16777425;
        QTest::newRow("idEngineTorque") << QByteArray("idEngineTorque") << 16777416;
        QTest::newRow("idGForceLateral") << QByteArray("idGForceLateral") << 16777377;
        // The next two rows expect the same number: both spellings have to resolve to one channel.
        QTest::newRow("idGForceLongitude") << QByteArray("idGForceLongitude") << 16777378;
        QTest::newRow("idGForceLongitudinal") << QByteArray("idGForceLongitudinal") << 16777378;
        // The largest value of the table; it still fits a signed 32-bit int, which is what the
        // column holds.
        QTest::newRow("text channel") << QByteArray("idDriverName") << 1090519140;
        QTest::newRow("enumGearReverse") << QByteArray("enumGearReverse") << 15;
        QTest::newRow("enumEngineStateLimpHome") << QByteArray("enumEngineStateLimpHome") << 4;
        QTest::newRow("enumTrackFlagSafetyCar") << QByteArray("enumTrackFlagSafetyCar") << 3;
    }
    void channelIds()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, value);
        const QVariant v = eval("ZelkorIds." + name);
        // An unknown name evaluates to undefined rather than to an error. Checking validity first
        // reports the missing name itself, where toInt() would only show an unexpected 0.
        QVERIFY2(v.isValid() && !v.isNull(), name);
        QCOMPARE(v.toInt(), value);
    }

    void enums_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<int>("value");
        QTest::newRow("AlwaysVisible") << QByteArray("Enums.AlwaysVisible") << 0;
        QTest::newRow("VisibleOnHover") << QByteArray("Enums.VisibleOnHover") << 1;
        QTest::newRow("Hidden") << QByteArray("Enums.Hidden") << 2;
        // An enumerator can be reached directly or through the name of its enum; this row and the
        // "Hidden" row above must agree on 2.
        QTest::newRow("qualified") << QByteArray("Enums.AxisVisibility.Hidden") << 2;
        QTest::newRow("XYPlot") << QByteArray("Enums.ZaziComponentType.XYPlot") << 8;
    }
    void enums()
    {
        QFETCH(QByteArray, expression);
        QFETCH(int, value);
        QCOMPARE(eval(expression).toInt(), value);
    }

    // A code point of 0 means that none is prescribed: the row then only demands a single
    // character that the font can draw. The other rows also pin the glyph to a known code point.
    void iconNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<uint>("codePoint");
        QTest::newRow("close") << QByteArray("close") << 0xe5cdu;
        QTest::newRow("folder_open") << QByteArray("folder_open") << 0xe2c8u;
        QTest::newRow("zoom_in") << QByteArray("zoom_in") << 0xe8ffu;
        // The name starts with an underscore because a QML identifier cannot begin with a digit.
        QTest::newRow("_16mp") << QByteArray("_16mp") << 0u;
        QTest::newRow("check") << QByteArray("check") << 0u;
        QTest::newRow("chevron_right") << QByteArray("chevron_right") << 0u;
        QTest::newRow("expand_more") << QByteArray("expand_more") << 0u;
        QTest::newRow("content_copy") << QByteArray("content_copy") << 0u;
        QTest::newRow("filesCopy alias") << QByteArray("filesCopy") << 0u;
        QTest::newRow("trash alias") << QByteArray("trash") << 0u;
    }
    void iconNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(uint, codePoint);
        const QString glyph = eval("FontIcons." + name).toString();
        // Counted in code points, not in QChars, so an icon above U+FFFF, stored as a surrogate
        // pair, still counts as one.
        QCOMPARE(glyph.toUcs4().size(), 1);
        // QFont quietly substitutes another family for an unknown name, and the glyph checks below
        // would then examine the wrong font.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Material Symbols Outlined")));
        QFont font(QStringLiteral("Material Symbols Outlined"));
        font.setPixelSize(24);
        // Several code points may share an icon: the glyph is what must match.
        if (codePoint) {
            // QRawFont gives access to glyph indexes, so two different code points compare equal
            // when the font maps both to the same drawing.
            const QRawFont raw = QRawFont::fromFont(font);
            QCOMPARE(raw.glyphIndexesForString(glyph),
                     raw.glyphIndexesForString(
                         QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1)));
        }
        // The first check finds a missing character, the second a glyph that exists but has no
        // outline to show.
        QVERIFY(QFontMetricsF(font).inFontUcs4(glyph.toUcs4().at(0)));
        QVERIFY(!QFontMetricsF(font).boundingRect(glyph).isEmpty());
    }

    void aliasesMatchTheirIcons()
    {
        QCOMPARE(eval("FontIcons.filesCopy"), eval("FontIcons.content_copy"));
        // Pins the alias to a code point, where the other two checks compare an alias with the
        // icon it stands for.
        QCOMPARE(eval("FontIcons.trash").toString(), QString(QChar(0xe872)));
        QVERIFY(eval("FontIcons.folderOpen") == eval("FontIcons.folder_open"));
        // Some 4,000 icons.
        QQmlComponent component(ui->view->engine());
        component.setData("import QtQml\nimport Zelkor.UIComponents\n"
                          "QtObject { property var icons: FontIcons }",
                          QUrl(QStringLiteral("qrc:/tst/Count.qml")));
        std::unique_ptr<QObject> object(component.create());
        // The property holds the FontIcons object itself, so its meta-object can be asked how many
        // properties it has.
        QObject *icons = object->property("icons").value<QObject *>();
        QVERIFY(icons);
        // The bound sits below the real number, so the icon set may shrink a little without
        // failing the test, while a table cut short is caught.
        QVERIFY(icons->metaObject()->propertyCount() > 3500);
    }

    void everyFontOfTheResourceLoads()
    {
        for (const char *file :
             { "MaterialIconsOutlined-Regular.otf", "MaterialSymbolsOutlined.ttf",
               "Exo2-VariableFont_wght.ttf", "Exo2-Italic-VariableFont_wght.ttf",
               "Inconsolata-VariableFont_wdth,wght.ttf", "Inter-VariableFont_opsz,wght.ttf",
               "Inter-Italic-VariableFont_opsz,wght.ttf", "JetBrainsMono-VariableFont_wght.ttf",
               "JetBrainsMono-Italic-VariableFont_wght.ttf", "B612-Regular.otf",
               "B612Mono-Regular.otf", "Roboto-Regular.ttf", "RobotoMono-VariableFont_wght.ttf" }) {
            // addApplicationFont() returns -1 when the file is absent from the resource or cannot
            // be parsed. A font may load and still offer no family, hence the second check; both
            // name the file on failure.
            const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
            QVERIFY2(id >= 0, file);
            QVERIFY2(!QFontDatabase::applicationFontFamilies(id).isEmpty(), file);
        }
        // Views select fonts by family name, which can differ from the file name:
        // Exo2-VariableFont_wght.ttf registers as "Exo 2", with a space.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Inter")));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Exo 2")));
    }

    void styleValues()
    {
        QCOMPARE(eval("Style.colorPrimary").value<QColor>(), QColor("#0080FF"));
        QCOMPARE(eval("Style.colorLayer8").value<QColor>(), QColor("#404040"));
        // The third argument is the colour used when the first is false. With the first true, the
        // second picks one of two greys, #AAAAAA for true and #CCCCCC for false, and 'red' is
        // ignored.
        QCOMPARE(eval("Style.channelStatusColor(true, true, 'red')").value<QColor>(),
                 QColor("#AAAAAA"));
        QCOMPARE(eval("Style.channelStatusColor(true, false, 'red')").value<QColor>(),
                 QColor("#CCCCCC"));
        QCOMPARE(eval("Style.channelStatusColor(false, false, 'red')").value<QColor>(),
                 QColor("red"));
        QCOMPARE(eval("Style.iconFontFamily").toString(),
                 QStringLiteral("Material Symbols Outlined"));
        QCOMPARE(eval("CommonComponentsSharedGlobals.showChannelOutputInfo").toBool(), true);
    }
};

QTEST_MAIN(TestGeneratedTables)
#include "tst_generatedtables.moc"
