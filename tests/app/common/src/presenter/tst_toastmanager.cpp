/*
 * Checks the singleton that passes toast requests on as a signal, and the meta-object that QML
 * uses to find its overloads.
 */
#include "toastmanager.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

class TestToastManager : public QObject
{
    Q_OBJECT

private slots:
    void showOverloads()
    {
        ToastManager &manager = ToastManager::instance();
        // Repeated calls must give the same object, or listeners would miss toasts.
        QCOMPARE(&manager, &ToastManager::instance());
        QSignalSpy spy(&manager, &ToastManager::toastRequested);
        manager.show("a");
        manager.show("b", ToastManager::Warning);
        manager.show("c", ToastManager::Error, 100);
        // The signal carries the type as a plain int. Left-out arguments become Info and 6000.
        QCOMPARE(spy.at(0), (QList<QVariant> { "a", int(ToastManager::Info), 6000 }));
        QCOMPARE(spy.at(1), (QList<QVariant> { "b", int(ToastManager::Warning), 6000 }));
        QCOMPARE(spy.at(2), (QList<QVariant> { "c", int(ToastManager::Error), 100 }));
    }

    // QML calls the overloads by name and passes the type as ToastManager.Warning.
    void metaObjectOrder()
    {
        const QMetaObject &mo = ToastManager::staticMetaObject;
        // Skips the methods inherited from QObject, so the count of four covers the class's own
        // signal and the three forms of show().
        const int first = mo.methodOffset();
        QCOMPARE(mo.methodCount() - first, 4);
        QCOMPARE(mo.method(first).methodSignature(), QByteArray("toastRequested(QString,int,int)"));
        QCOMPARE(mo.method(first + 1).methodSignature(),
                 QByteArray("show(QString,ToastManager::Type,int)"));
        QCOMPARE(mo.method(first + 2).methodSignature(),
                 QByteArray("show(QString,ToastManager::Type)"));
        QCOMPARE(mo.method(first + 3).methodSignature(), QByteArray("show(QString)"));
        const QMetaEnum type = mo.enumerator(mo.indexOfEnumerator("Type"));
        // QML may see these as bare numbers, so the values are fixed here.
        QCOMPARE(type.keyToValue("Success"), 0);
        QCOMPARE(type.keyToValue("Info"), 3);
    }
};

QTEST_GUILESS_MAIN(TestToastManager)
#include "tst_toastmanager.moc"
