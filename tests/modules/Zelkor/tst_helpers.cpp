/*
 * Calls the QML helper functions for channel ids and enum ids from C++ and checks the bits they
 * return. initTestCase() builds one QtObject whose small wrapper functions forward to the
 * libraries; call() invokes a wrapper by name, and the data-driven test feeds it rows of function,
 * arguments and expected value. Ids travel as doubles, the number type of JavaScript, so values
 * with bit 31 set must come back positive.
 */
#include "zelkorid.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QTest>
#include <memory>

// Links in and registers the static QML plugin, which the import of Zelkor.Helpers below depends
// on.
Q_IMPORT_QML_PLUGIN(Zelkor_HelpersPlugin)

// Runs the JavaScript libraries inside a real engine, the way views import them.
class TestHelpers : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed before the engine it was created in.
    std::unique_ptr<QObject> m_root;

    QVariant call(const char *function, const QVariant &a, const QVariant &b = {},
                  bool twoArgs = false)
    {
        // invokeMethod() matches on the number of arguments, so a one-argument wrapper is not
        // found when two are passed; the caller says which form applies. If the call fails, the
        // result stays an invalid variant.
        QVariant result;
        const bool ok = twoArgs
            ? QMetaObject::invokeMethod(m_root.get(), function, Q_RETURN_ARG(QVariant, result),
                                        Q_ARG(QVariant, a), Q_ARG(QVariant, b))
            : QMetaObject::invokeMethod(m_root.get(), function, Q_RETURN_ARG(QVariant, result),
                                        Q_ARG(QVariant, a));
        if (!ok)
            qWarning("cannot call %s", function);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData(R"(
            import QtQml
            import Zelkor.Helpers
            QtObject {
                function isUser(x) { return ZelkorId.isUser(x) }
                function isEvent(x) { return ZelkorId.isEvent(x) }
                function baseId(x) { return ZelkorId.baseId(x) }
                function setEvent(x) { return ZelkorId.setEvent(x) }
                function setUser(x) { return ZelkorId.setUser(x) }
                function setVersion(x, v) { return ZelkorId.setVersion(x, v) }
                function withNewIndex(x, i) { return ZelkorId.withNewIndex(x, i) }
                function enumId(x) { return ZelkorEnumId.EnumId(x) }
                function userEnumId(x, u) { return ZelkorEnumId.EnumId(x, u) }
                function enumIdValue(x) { return ZelkorEnumId.enumIdValue(x) }
                function enumIdUser(x) { return ZelkorEnumId.enumIdUser(x) }
                function enumIdValid(x) { return ZelkorEnumId.enumIdValid(x) }
                function enumIdFromRaw(x) { return ZelkorEnumId.enumIdFromRaw(x) }
                function enumIdToRaw(x) { return ZelkorEnumId.enumIdToRaw(x) }
                function gadgetBaseId(g) { return ZelkorId.baseId(g.raw) }
            }
        )",
                          QUrl(QStringLiteral("qrc:/tst_helpers.qml")));
        m_root.reset(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
    }

    void channelIdLibrary_data()
    {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char *name, const char *fn, double a, double b, QVariant r) {
            QTest::newRow(name) << QByteArray(fn) << a << b << r;
        };
        // Bit 28 (0x10000000) marks a user id and bit 29 (0x20000000) an event.
        row("isUser set", "isUser", double(0x10000005u), 0, true);
        row("isUser clear", "isUser", double(0x20000005u), 0, false);
        row("isEvent set", "isEvent", double(0x20000005u), 0, true);
        row("isEvent with bit 31", "isEvent", double(0xA0000000u), 0, true);
        // 16908394 is 0x0102006A: the version in bit 24, index 2 from bit 16 up, and 0x6A = 106
        // below, which is what remains.
        row("baseId", "baseId", double(16908394u), 0, 106.0);
        row("setEvent", "setEvent", 5, 0, double(0x20000005u));
        // JavaScript's bitwise operators give signed 32-bit results, so without a conversion back
        // to unsigned this id would come out negative.
        row("setUser keeps bit 31", "setUser", double(0x80000001u), 0, double(0x90000001u));
        row("setVersion 1", "setVersion", 100, 1, 16777316.0);
        row("setVersion 0 clears", "setVersion", 16777316, 0, 100.0);
        // Only the lowest bit of the version counts: 3 gives 100 + 0x1000000 = 16777316, the same
        // as version 1.
        row("setVersion 3 sets only bit 24", "setVersion", 100, 3, 16777316.0);
        row("withNewIndex", "withNewIndex", 16777316, 2, double(16777316u | 0x20000u));
        row("withNewIndex replaces", "withNewIndex", double(0x01FF0064u), 1, double(0x01010064u));
        // The index is shifted up by 16 without being cut to 8 bits, so 256 lands on 0x1000000,
        // the version bit.
        row("withNewIndex 256 spills into bit 24", "withNewIndex", 100, 256,
            double(100u | 0x1000000u));
        // An enum id holds its value in the low 20 bits and the user flag in bit 20, so 0x1FFFFF
        // yields 0xFFFFF.
        row("enumIdValue", "enumIdValue", double(0x1FFFFFu), 0, double(0xFFFFFu));
        row("enumIdUser", "enumIdUser", double(0x100007u), 0, true);
        row("enumIdUser clear", "enumIdUser", 7, 0, false);
        row("enumIdValid", "enumIdValid", 0, 0, false);
        row("enumIdValid nonzero", "enumIdValid", 3, 0, true);
        row("enumIdFromRaw", "enumIdFromRaw", 1234, 0, 1234.0);
        row("enumIdToRaw", "enumIdToRaw", 1234, 0, 1234.0);
        row("EnumId masks", "enumId", double(0x1FFFFFu), 0, double(0xFFFFFu));
        row("EnumId user", "userEnumId", 7, 1, double(0x100007u));
    }
    void channelIdLibrary()
    {
        QFETCH(QByteArray, function);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QVariant, expected);
        const bool twoArgs
            = function == "setVersion" || function == "withNewIndex" || function == "userEnumId";
        // Rows carry b as a number, but the user flag of EnumId is passed as a bool.
        const QVariant second = function == "userEnumId" ? QVariant(b != 0) : QVariant(b);
        const QVariant result = call(function.constData(), a, second, twoArgs);
        if (expected.typeId() == QMetaType::Bool)
            QCOMPARE(result.toBool(), expected.toBool());
        else
            QCOMPARE(result.toDouble(), expected.toDouble());
        // An invalid result converts to false and to 0, so a failed call would otherwise pass in
        // rows such as "isUser clear".
        QVERIFY(result.isValid());
    }

    void gadgetPassesItsRaw()
    {
        // The id crosses as a value type and the wrapper reads its `raw` property. The number is
        // the one from the baseId row, hence 106 again.
        const QVariant result = call("gadgetBaseId", QVariant::fromValue(ZelkorId(16908394u)));
        QCOMPARE(result.toInt(), 106);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
