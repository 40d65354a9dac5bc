/*
 * Checks the object that holds the mounted document and carries its change signals: when
 * messageChanged fires, how long a replaced document lives and what the notify helpers emit. Each
 * test builds its own root on the stack and calls it directly, without a presenter. Signal spies
 * record what was emitted, in order and with arguments.
 */
#include "configroot.h"
#include "messages_halvoran.pb.h"

#include <QSignalSpy>
#include <QTest>

class TestConfigRoot : public QObject
{
    Q_OBJECT

private slots:
    void mountingSamePointerSignalsOnce()
    {
        ConfigRoot root(3, "api", api::HalvoranClientConfig::descriptor()->file());
        QSignalSpy spy(&root, &ConfigRoot::messageChanged);
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        root.setMessage(doc);
        // The document is changed in place through the shared pointer and mounted again. Only the
        // pointer counts as a change, not the content, so the spy stays at one signal.
        doc->add_windows()->set_layout("quad");
        root.setMessage(doc);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(root.message(), doc.get());
        QCOMPARE(root.property("message").value<google::protobuf::Message *>(), doc.get());
        QVERIFY(root.hasMessage());
        QCOMPARE(root.type(), 3);
        QCOMPARE(root.packageName(), QStringLiteral("api"));
        QVERIFY(root.schemaDescriptor()->pool()->FindEnumTypeByName("api.ConditionComparison"));
    }

    void clearAlwaysSignals()
    {
        ConfigRoot root(1, "api", nullptr);
        QSignalSpy spy(&root, &ConfigRoot::messageChanged);
        root.clear();
        QCOMPARE(spy.count(), 1);
        root.setMessage(std::make_shared<api::HalvoranClientConfig>());
        root.clear();
        // The first clear, with nothing mounted, the mount and the second clear give one signal
        // each.
        QCOMPARE(spy.count(), 3);
        QVERIFY(!root.hasMessage());
        QVERIFY(!root.message());
        QVERIFY(!root.document());
    }

    // A receiver that only kept a raw pointer of the old document may still read it while the
    // signal runs: the root releases it afterwards.
    void oldDocumentOutlivesSignal()
    {
        ConfigRoot root(1, "api", nullptr);
        std::weak_ptr<google::protobuf::Message> watch;
        {
            auto first = std::make_shared<api::HalvoranClientConfig>();
            first->add_windows()->set_layout("single");
            watch = first;
            // Once this block ends, the root is the only owner of the first document, because a
            // weak pointer does not keep it alive.
            root.setMessage(first);
        }
        const google::protobuf::Message *seen = root.message();
        bool aliveDuringSignal = false;
        connect(&root, &ConfigRoot::messageChanged, this, [&] {
            // Expiry is tested first, so the old pointer is read only while its document still
            // exists.
            aliveDuringSignal = !watch.expired()
                && static_cast<const api::HalvoranClientConfig *>(seen)->windows(0).layout()
                    == "single";
        });
        root.setMessage(std::make_shared<api::HalvoranClientConfig>());
        QVERIFY(aliveDuringSignal);
        QVERIFY(watch.expired());
    }

    void convenienceNotifications()
    {
        ConfigRoot root(1, "api", nullptr);
        QSignalSpy begin(&root, &ConfigRoot::beginInsertRows);
        QSignalSpy end(&root, &ConfigRoot::endInsertRows);
        QSignalSpy beginRemove(&root, &ConfigRoot::beginRemoveRows);
        QSignalSpy changed(&root, &ConfigRoot::dataChanged);
        // The helper splits the element path into the list's path and its index, used as both
        // first and last row. No document is mounted, so the path need not resolve.
        root.notifyElementInserted("a.list[4]");
        QCOMPARE(begin.count(), 1);
        QCOMPARE(begin.at(0), (QList<QVariant> { "a.list", 4, 4 }));
        QCOMPARE(end.at(0).at(0).toString(), QStringLiteral("a.list"));
        root.notifyElementRemoved("list[2]");
        QCOMPARE(beginRemove.at(0), (QList<QVariant> { "list", 2, 2 }));
        root.notifyChanged("x.y");
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("x.y"));
    }
};

QTEST_GUILESS_MAIN(TestConfigRoot)
#include "tst_configroot.moc"
