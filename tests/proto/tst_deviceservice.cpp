/*
 * Pins the service contract compiled into the program by reading the generated protobuf
 * descriptors, with no device and no network. One lookup helper feeds the checks on method count,
 * order, streaming kind and message types, while further tests check field numbers and enum values
 * directly. The table-driven tests take their rows from the matching _data slots, which Qt Test
 * runs first. A test fails as soon as the compiled definition differs from the literals written
 * here, so a deliberate protocol change has to be made in both places.
 */
#include "messages.pb.h"

#include <QSet>
#include <QtTest>
#include <google/protobuf/descriptor.h>

using google::protobuf::MethodDescriptor;
using google::protobuf::ServiceDescriptor;

// The device's service definition: the wire paths and streaming kinds are what the device serves,
// so a reordered or retyped method breaks the peer silently.
class TestDeviceService : public QObject
{
    Q_OBJECT

private:
    // Looks the service up by its full name in the pool of compiled-in definitions. The result is
    // null when no such service is linked in, and the pool owns the descriptor, so callers must
    // not delete it.
    static const ServiceDescriptor *service()
    {
        return google::protobuf::DescriptorPool::generated_pool()->FindServiceByName(
            "api.BackendServiceCommon");
    }

private slots:
    void methodsAndKinds()
    {
        const ServiceDescriptor *s = service();
        QVERIFY(s);
        QCOMPARE(QString::fromStdString(s->full_name()),
                 QStringLiteral("api.BackendServiceCommon"));
        QCOMPARE(s->method_count(), 51);

        // Each method is sorted into one of three groups, and the totals must add up: 46 unary, 4
        // server streaming and 1 client streaming make the 51 methods.
        int unary = 0;
        QStringList serverStreaming;
        QStringList clientStreaming;
        QSet<QString> paths;
        for (int i = 0; i < s->method_count(); ++i) {
            const MethodDescriptor *m = s->method(i);
            const QString name = QString::fromStdString(m->name());
            // Bidirectional methods are ruled out first, because the branches below would
            // otherwise count one as server streaming and hide its client side.
            QVERIFY2(!(m->client_streaming() && m->server_streaming()), qPrintable(name));
            if (m->server_streaming())
                serverStreaming << name;
            else if (m->client_streaming())
                clientStreaming << name;
            else
                ++unary;
            // The path gRPC puts on the wire for the method.
            paths.insert(QLatin1Char('/') + QString::fromStdString(s->full_name())
                         + QLatin1Char('/') + name);
        }
        QCOMPARE(unary, 46);
        // The loop walks the methods by index, so this list checks declaration order as well as
        // names.
        QCOMPARE(serverStreaming,
                 QStringList({ "LiveValueStream", "NotificationStream", "CanMsgRxStream",
                               "Rs232RxStream" }));
        QCOMPARE(clientStreaming, QStringList { "InjectChannelValues" });
        // A set drops duplicates, so 51 entries for 51 methods means that no two methods share a
        // path.
        QCOMPARE(paths.size(), 51);
        QVERIFY(paths.contains("/api.BackendServiceCommon/ProgramFactorySettings"));
        QCOMPARE(QString::fromStdString(s->method(0)->name()),
                 QStringLiteral("ProgramFactorySettings"));
        // Indexes run from 0 to 50, so this is the last method. Together with the check on index 0
        // it pins both ends of the order.
        QCOMPARE(QString::fromStdString(s->method(50)->name()), QStringLiteral("RemoveReplayLog"));
    }

    void signatures_data()
    {
        // The index is the method's place in the service definition. A method inserted at place
        // 12, for example, moves "LiveValueStream" from 14 to 15 and breaks its row as well as the
        // later ones.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("response");
        QTest::newRow("download preferences") << 9 << "DownloadPreferences"
                                              << "google.protobuf.Empty"
                                              << "api.FileData";
        QTest::newRow("upload preferences") << 10 << "UploadPreferences"
                                            << "api.FileData"
                                            << "google.protobuf.Empty";
        QTest::newRow("live values") << 14 << "LiveValueStream"
                                     << "google.protobuf.Empty"
                                     << "api.SignalValues";
        QTest::newRow("inject") << 15 << "InjectChannelValues"
                                << "api.SignalValues"
                                << "google.protobuf.Empty";
        QTest::newRow("notifications") << 16 << "NotificationStream"
                                       << "google.protobuf.Empty"
                                       << "api.Notification";
        QTest::newRow("can rx") << 21 << "CanMsgRxStream"
                                << "google.protobuf.Empty"
                                << "api.CANRxMsgGroup";
        QTest::newRow("serial rx") << 39 << "Rs232RxStream"
                                   << "google.protobuf.Empty"
                                   << "api.Rs232Payload";
        QTest::newRow("module enabled") << 43 << "SetModuleEnabled"
                                        << "api.ModuleStateRequest"
                                        << "google.protobuf.BoolValue";
        QTest::newRow("log channels") << 45 << "GetLogChannels"
                                      << "google.protobuf.StringValue"
                                      << "api.LogChannelIds";
    }

    void signatures()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, request);
        QFETCH(QString, response);
        // The index must lie below method_count(), since method() takes a position and does not
        // search.
        const MethodDescriptor *m = service()->method(index);
        // The name is compared before the types, so a shifted method is reported as the wrong
        // method and not as a puzzling type mismatch.
        QCOMPARE(QString::fromStdString(m->name()), name);
        QCOMPARE(QString::fromStdString(m->input_type()->full_name()), request);
        QCOMPARE(QString::fromStdString(m->output_type()->full_name()), response);
    }

    // The field numbers the device puts on the wire for what the client reads.
    void clientFieldNumbers_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("number");
        // Message names stand without their package; the test adds "api." before the lookup. A
        // field missing from this table is not checked by number.
        const QList<std::tuple<const char *, const char *, int>> fields = {
            { "FileData", "name", 1 },          { "FileData", "data", 2 },
            { "SignalValues", "liveValue", 1 }, { "SignalValues", "timestamp", 2 },
            { "SignalValue", "value", 2 },      { "SignalValue", "ts", 3 },
            { "SignalValue", "channelId", 4 },  { "SignalValue", "valueStr", 5 },
            { "Notification", "type", 1 },      { "Notification", "message", 2 },
            { "Notification", "ts", 3 },        { "CANRxMsgGroup", "msgs", 1 },
            { "CANRxMsg", "msg", 1 },           { "CANRxMsg", "timestamp", 2 },
            { "CANBusMsg", "device", 1 },       { "CANBusMsg", "id", 2 },
            { "CANBusMsg", "data", 3 },         { "CANBusMsg", "extendedId", 4 },
            { "Rs232Payload", "data", 1 },      { "CANBusConfig", "bitRate", 3 },
            { "CanBus", "bitRate", 6 },         { "DateTime", "iso8601", 1 },
            { "FileNames", "name", 1 },
        };
        // The row name is built from both parts, such as "CANBusMsg.id", so a failure names the
        // field at once.
        for (const auto &[message, field, number] : fields)
            QTest::addRow("%s.%s", message, field) << message << field << number;
    }

    void clientFieldNumbers()
    {
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(int, number);
        const auto *descriptor
            = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
                "api." + message.toStdString());
        // QVERIFY leaves the test on failure, which keeps a renamed message from being
        // dereferenced as null below. The field lookup is guarded the same way.
        QVERIFY(descriptor);
        const auto *f = descriptor->FindFieldByName(field.toStdString());
        QVERIFY(f);
        QCOMPARE(f->number(), number);
        // Field 1 of SignalValue stays free: an old device may still send it.
        QVERIFY(!api::SignalValue::descriptor()->FindFieldByNumber(1));
    }

    void notificationTypes()
    {
        // Protobuf sends enums as numbers, so renumbering one would change the meaning of
        // notifications between peers built from different definitions.
        QCOMPARE(int(api::NotificationNone), 0);
        QCOMPARE(int(api::NotificationDebug), 1);
        QCOMPARE(int(api::NotificationInfo), 2);
        QCOMPARE(int(api::NotificationWarning), 3);
        QCOMPARE(int(api::NotificationError), 4);
        // enum_type() is null for a field that is not an enum, so bitRate has to stay an enum
        // field for this line to work at all.
        QCOMPARE(
            api::CANBusConfig::descriptor()->FindFieldByName("bitRate")->enum_type()->full_name(),
            std::string("api.CanBitRate"));
    }
};

// Descriptors need no window system, so the test runs on a core application without a GUI.
QTEST_GUILESS_MAIN(TestDeviceService)
#include "tst_deviceservice.moc"
