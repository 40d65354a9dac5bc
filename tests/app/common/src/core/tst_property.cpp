/*
 * Checks what ZK_PROPERTY and ZK_READONLY_PROPERTY add to a QObject, both through direct calls and
 * through the meta-object. Each test makes its own Sample, so values and signal counts start
 * fresh.
 */
#include "property.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class Sample : public QObject
{
    Q_OBJECT
    ZK_PROPERTY(QString, host)
    ZK_PROPERTY(int, port)
    ZK_READONLY_PROPERTY(bool, connected)
};

} // namespace

class TestProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setterEmitsOnlyOnChange()
    {
        Sample s;
        QSignalSpy spy(&s, &Sample::hostChanged);
        // The setter returns whether the value changed, so the second call with "a" gives false
        // and emits nothing.
        QVERIFY(s.set_host(QStringLiteral("a")));
        QVERIFY(!s.set_host(QStringLiteral("a")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
    }

    void metaObjectSeesProperties()
    {
        Sample s;
        QVERIFY(s.setProperty("port", 42));
        QCOMPARE(s.port(), 42);
        const QMetaObject *mo = s.metaObject();
        const QMetaProperty connected = mo->property(mo->indexOfProperty("connected"));
        QVERIFY(connected.isValid());
        QVERIFY(!connected.isWritable());
        QVERIFY(connected.hasNotifySignal());
    }

    void writableSettersAreSlots()
    {
        Sample s;
        const QMetaObject *mo = s.metaObject();
        // indexOfSlot() gives -1 for an unknown signature. The read-only property must not offer
        // its setter this way.
        QVERIFY(mo->indexOfSlot("set_host(QString)") >= 0);
        QVERIFY(mo->indexOfSlot("set_connected(bool)") < 0);
        bool changed = false;
        QVERIFY(
            QMetaObject::invokeMethod(&s, "set_port", Q_RETURN_ARG(bool, changed), Q_ARG(int, 7)));
        QVERIFY(changed);
        QCOMPARE(s.port(), 7);
    }
};

QTEST_GUILESS_MAIN(TestProperty)
#include "tst_property.moc"
