/*
 * Checks the compiled protobuf schema from two sides: messages that must survive serialising and
 * parsing, and descriptors that must be found by name. sampleDocument() fills a configuration
 * document for the round trip, and field() fetches field descriptors from the generated pool for
 * the table of expected numbers and types. Numbers and types decide the bytes of a message, while
 * the declared order is what code walking the descriptors sees, so the table pins both. The tests
 * share no mutable state and do not depend on their order.
 */
#include "messages_halvoran.pb.h"
#include "telemetry.pb.h"

#include <QtTest>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::MessageFactory;
using google::protobuf::util::MessageDifferencer;

namespace {

// Builds one document that reaches nested messages, repeated fields, enums, strings,
// floating-point values and negative integers. The pointers from the add_ and mutable_ calls
// belong to `doc` and are valid only while it lives.
api::HalvoranClientConfig sampleDocument()
{
    api::HalvoranClientConfig doc;
    auto *group = doc.add_gridgroups();
    group->set_name("Engine");
    auto *grid = group->add_gridviews();
    grid->set_name("Temps");
    grid->set_rows(2);
    grid->set_columns(2);
    // These take component indexes 0 to 3, with channel ids 0x01000000 to 0x01000003, so the
    // button added next is component 4. The round-trip test reads it at that index.
    for (int i = 0; i < 4; ++i) {
        auto *c = grid->add_components();
        c->set_type(api::Numerical);
        c->mutable_numericalconfig()->set_channelid(0x01000000u + i);
    }
    auto *button = grid->add_components();
    button->set_type(api::Button);
    button->mutable_buttonconfig()->set_label("Pit");
    button->mutable_buttonconfig()->set_booleanconfigpath("windows[0].layout");

    auto *page = doc.add_logginggroups()->add_pages();
    page->set_name("New Page");
    auto *plot = page->add_components();
    plot->set_type(api::TimePlot);
    plot->set_splitratio(0.333);
    plot->mutable_timeplot()->set_channelid8(42);
    plot->mutable_timeplot()->set_autoscalechannelindex(-1);

    auto *expr = doc.mutable_math()->add_groups()->add_expressions();
    expr->set_name("New Expression");
    expr->set_expression("a * 2");
    expr->set_evaluationmode(api::EventEvaluation);
    auto *in = expr->add_inputs();
    in->set_name("a");
    in->set_channelid(7);
    in->set_generatederivative(true);

    auto *ch = doc.mutable_userchannels()->add_channels();
    ch->set_id(0x11000001u);
    ch->set_name("New Channel");
    ch->set_unitsid(12);
    ch->set_displaymin(-1.5f);
    ch->set_lowpassfrequencyoverridehz(2.5);
    doc.mutable_userchannels()->add_events()->set_name("New Event");

    auto *entry = doc.mutable_setupconstants()->add_sections()->add_entries();
    entry->set_channelid(9);
    entry->set_valuestr("text");

    auto *table = doc.mutable_tablechannels()->add_tablechannels()->mutable_table();
    table->set_columncount(2);
    table->add_columnheaders(1.0);
    table->add_columnheaders(2.0);
    table->add_rows()->add_columns(3.25);

    auto *alert = doc.mutable_channelalerts()->add_alerts();
    alert->set_name("Oil");
    auto *cond = alert->add_conditions();
    cond->set_channelid(5);
    cond->set_comparison(api::GreaterThanOrEqualTo);
    cond->set_rhs(120.0);
    cond->set_logic(api::Nor);

    auto *window = doc.add_windows();
    window->set_layout("quad");
    window->mutable_splits()->set_quadbottomleft(300);
    auto *panel = window->add_panels();
    panel->set_type("gauges");
    panel->set_gaugesjson("[]");
    // A negative index, which the round-trip test reads back to show that the sign survives.
    panel->set_gridviewindex(-2);
    return doc;
}

// Looks a field up by the message's full name, package included, and by the field name as the
// schema spells it ("channelId"), not as the C++ accessor does (channelid). If either is missing
// the result is null.
const FieldDescriptor *field(const char *message, const char *name)
{
    const Descriptor *d = DescriptorPool::generated_pool()->FindMessageTypeByName(message);
    return d ? d->FindFieldByName(name) : nullptr;
}

} // namespace

class TestApiSchema : public QObject
{
    Q_OBJECT

private slots:
    void clientDocumentRoundTrip()
    {
        const api::HalvoranClientConfig doc = sampleDocument();
        const std::string bytes = doc.SerializeAsString();
        QVERIFY(!bytes.empty());

        api::HalvoranClientConfig decoded;
        QVERIFY(decoded.ParseFromString(bytes));
        // Equality only compares the two messages with each other. The reads after it pin values
        // that were set, such as the index -2.
        QVERIFY(MessageDifferencer::Equals(doc, decoded));
        QCOMPARE(decoded.windows(0).panels(0).gridviewindex(), -2);
        QCOMPARE(decoded.gridgroups(0).gridviews(0).components(4).buttonconfig().label(), "Pit");
    }

    void emptyBytesAreAnEmptyDocument()
    {
        api::HalvoranClientConfig doc;
        // Zero bytes are a valid protobuf message with nothing set, so parsing succeeds. Repeated
        // fields then have size 0 and a submessage is reported as absent.
        QVERIFY(doc.ParseFromString(std::string()));
        QCOMPARE(doc.gridgroups_size(), 0);
        QCOMPARE(doc.logginggroups_size(), 0);
        QCOMPARE(doc.windows_size(), 0);
        QVERIFY(!doc.has_math());
    }

    void telemetryUpdateRoundTrip()
    {
        api::TelemetryContent content;
        // Just past 32 bits: a timestamp cut to 32 bits would come back as 1.
        content.set_timestampms(0x1'0000'0001ull);
        for (int i = 0; i < 3; ++i) {
            auto *u = content.add_channels();
            // Ids 0x80000000 to 0x80000002 use the top bit of the 32-bit field and are paired with
            // the values 0, 0.5 and 1.
            u->set_channel_id(0x8000'0000u | i);
            u->set_value(i * 0.5);
        }
        api::TelemetryUpdate update;
        update.set_vehicle_id("car 7");
        update.set_payloadtype(0);
        // The content travels as plain bytes inside the update, so it is serialised first here and
        // needs a second parse after the update is decoded. The raw size is read from the payload
        // and must therefore be set after it.
        update.set_payload(content.SerializeAsString());
        update.set_payloadrawsize(static_cast<uint32_t>(update.payload().size()));

        api::TelemetryUpdate decoded;
        QVERIFY(decoded.ParseFromString(update.SerializeAsString()));
        QCOMPARE(decoded.vehicle_id(), "car 7");
        api::TelemetryContent decodedContent;
        QVERIFY(decodedContent.ParseFromString(decoded.payload()));
        QVERIFY(MessageDifferencer::Equals(content, decodedContent));
        QCOMPARE(decodedContent.channels(2).channel_id(), 0x8000'0002u);
    }

    // Types no C++ code of this test names must still be in the generated pool: reflection-driven
    // code (paths, clipboard MIME types, packs) finds them by name only.
    void generatedPoolIsComplete_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("marivane pack payload") << "api.MarivaneClientConfig";
        QTest::newRow("device placeholder") << "api.GaugeConfigLamp";
        QTest::newRow("nested placeholder") << "api.DisplayUnitData.Pair";
        QTest::newRow("bus group") << "api.CanRxMessageGroup";
        QTest::newRow("shared user enums") << "api.UserEnums";
        QTest::newRow("enum associations") << "api.EnumAssociations";
    }
    void generatedPoolIsComplete()
    {
        QFETCH(QString, name);
        const Descriptor *d
            = DescriptorPool::generated_pool()->FindMessageTypeByName(name.toStdString());
        QVERIFY2(d, qPrintable(name));
        // Code that creates messages by name needs more than a descriptor: the factory must supply
        // a prototype too. The prototype stays with the factory, while New() returns a message
        // that the caller must delete, hence the unique_ptr.
        const auto *prototype = MessageFactory::generated_factory()->GetPrototype(d);
        QVERIFY(prototype);
        std::unique_ptr<google::protobuf::Message> m(prototype->New());
        // A pool holds one descriptor per type, so comparing the pointers is enough.
        QCOMPARE(m->GetDescriptor(), d);
    }

    void generatedEnumsArePresent()
    {
        const auto *pool = DescriptorPool::generated_pool();
        const auto *bitRate = pool->FindEnumTypeByName("api.CanBitRate");
        QVERIFY(bitRate);
        QCOMPARE(bitRate->FindValueByName("BitRate1Mbps")->number(), 4);
        QVERIFY(pool->FindEnumTypeByName("api.LINChecksumType"));

        // Two names share the number 0; looking the number up yields the first declared one.
        const auto *version = pool->FindEnumTypeByName("api.VersionNumber");
        QVERIFY(version);
        QVERIFY(version->value_count() >= 2);
        QCOMPARE(version->value(0)->number(), 0);
        QCOMPARE(version->value(1)->number(), 0);
        // This compares pointers, not numbers: the second name also has the number 0, and only the
        // address tells the two apart.
        QCOMPARE(version->FindValueByNumber(0), version->value(0));
    }

    void fieldNumbersAndTypes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("repeated");
        // Zero-based position of the field in its message, which need not follow the field number.
        QTest::addColumn<int>("declaredIndex");

        // Test data must be streamed with exactly the type of its column, so the descriptor's enum
        // constants are converted to int here and in the rows below.
        const int u32 = FieldDescriptor::TYPE_UINT32;
        // Number and position part ways in this message: channelId has number 5 but index 0, while
        // comparison has number 2 and index 1. Renumbering the fields by position would change the
        // bytes.
        QTest::newRow("condition channel is 5, declared first")
            << "api.Condition"
            << "channelId" << 5 << u32 << false << 0;
        QTest::newRow("condition comparison is 2")
            << "api.Condition"
            << "comparison" << 2 << int(FieldDescriptor::TYPE_ENUM) << false << 1;
        QTest::newRow("condition rhs channel") << "api.Condition"
                                               << "rhsChannelId" << 6 << u32 << false << 4;
        QTest::newRow("units id 18 after units") << "api.ChannelProperties"
                                                 << "unitsId" << 18 << u32 << false << 4;
        QTest::newRow("display range is float")
            << "api.ChannelProperties"
            << "displayMin" << 8 << int(FieldDescriptor::TYPE_FLOAT) << false << 8;
        QTest::newRow("lowpass override") << "api.ChannelProperties"
                                          << "lowpassFrequencyOverrideHz" << 20
                                          << int(FieldDescriptor::TYPE_DOUBLE) << false << 19;
        QTest::newRow("split ratio 8 declared second")
            << "api.ZaziComponent"
            << "splitRatio" << 8 << int(FieldDescriptor::TYPE_DOUBLE) << false << 1;
        QTest::newRow("xy plot last")
            << "api.ZaziComponent"
            << "xyPlot" << 11 << int(FieldDescriptor::TYPE_MESSAGE) << false << 10;
        QTest::newRow("custom label skips 4")
            << "api.ZaziComponentNumerical"
            << "customLabel" << 5 << int(FieldDescriptor::TYPE_STRING) << false << 3;
        // The one field of the document itself in this table. The true marks it as repeated,
        // matching the add_windows() calls.
        QTest::newRow("windows") << "api.HalvoranClientConfig"
                                 << "windows" << 8 << int(FieldDescriptor::TYPE_MESSAGE) << true
                                 << 7;
        // An unsigned type here would turn a negative index into a large positive number.
        QTest::newRow("panel index signed")
            << "api.HalvoranPanelState"
            << "gridGroupIndex" << 4 << int(FieldDescriptor::TYPE_INT32) << false << 3;
        QTest::newRow("table headers")
            << "api.Table"
            << "rowHeaders" << 6 << int(FieldDescriptor::TYPE_DOUBLE) << true << 5;
        QTest::newRow("enum value signed")
            << "api.EnumValue"
            << "value" << 1 << int(FieldDescriptor::TYPE_INT32) << false << 0;
        // The 64-bit type is what lets the timestamp of the telemetry round trip exceed 32 bits.
        QTest::newRow("telemetry timestamp")
            << "api.TelemetryContent"
            << "timestampMs" << 1 << int(FieldDescriptor::TYPE_UINT64) << false << 0;
        QTest::newRow("telemetry raw size") << "api.TelemetryUpdate"
                                            << "payloadRawSize" << 4 << u32 << false << 3;
        QTest::newRow("pack tables")
            << "api.MarivaneClientConfig"
            << "tableChannels" << 3 << int(FieldDescriptor::TYPE_MESSAGE) << false << 2;
    }
    void fieldNumbersAndTypes()
    {
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(int, type);
        QFETCH(bool, repeated);
        QFETCH(int, declaredIndex);
        // The strings made by qPrintable() live until the end of this statement. That is long
        // enough, because field() does not keep the pointers.
        const FieldDescriptor *f = field(qPrintable(message), qPrintable(name));
        QVERIFY2(f, qPrintable(message + "." + name));
        QCOMPARE(f->number(), number);
        QCOMPARE(int(f->type()), type);
        QCOMPARE(f->is_repeated(), repeated);
        QCOMPARE(f->index(), declaredIndex);
    }

    // The bytes on the wire, not only the descriptors: a condition written by another program
    // with channelId as field 5 must load here.
    void conditionWireBytes()
    {
        api::Condition c;
        c.set_channelid(3);
        c.set_comparison(api::LessThan);
        // Serialisation goes by field number: comparison (2) precedes channelId (5).
        const std::string expected("\x10\x02\x28\x03", 4);
        // A tag byte is the field number times 8 plus the wire type, which is 0 for these varints:
        // 2 * 8 = 0x10 is followed by the comparison's value 2, and 5 * 8 = 0x28 by channel 3.
        // Comparing as hex keeps a mismatch readable.
        QCOMPARE(QByteArray::fromStdString(c.SerializeAsString()).toHex(),
                 QByteArray::fromStdString(expected).toHex());
        api::Condition back;
        // Only channelId is present: tag 0x28, then 7. Parsing accepts the message without a
        // comparison, since a field that is not on the wire keeps its default.
        QVERIFY(back.ParseFromString(std::string("\x28\x07", 2)));
        QCOMPARE(back.channelid(), 7u);
    }
};

QTEST_GUILESS_MAIN(TestApiSchema)
#include "tst_apischema.moc"
