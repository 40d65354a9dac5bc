/*
 * Runs the output channel validator against the shipped YAML tables, against small tables written
 * on the spot, and against protobuf documents built in memory. A load turns a profiles file and a
 * writers file into profiles, writer entries and system writers. Those entries then drive a walk
 * over a document that yields writers, each with a channel id, a field path and a readable
 * location, and ids held by two or more writers become conflicts. Results reached by two routes,
 * such as the walk and the lookup by field path, are compared with each other. A validator must be
 * loaded before it reports anything, and the tests build their own so that no loaded state passes
 * between them.
 */
#include "conflictfixture.h"
#include "logcapture.h"
#include "outputchannelconflictvalidator.h"

#include <QSet>
#include <QTest>
#include <functional>
#include <map>

using WriterEntry = OutputChannelConflictValidator::WriterEntry;
using namespace zktest;

namespace {

// The writers of the shipped tables as the shipped tables list them: path, label,
// profile and in which table (D dash, Y zazi).
struct ShippedWriter
{
    const char *path;
    const char *label;
    const char *profile;
    // Searched for a single letter, so "DY" puts the row in both tables and "D" or "Y" in one.
    const char *in;
};

// The order of the rows matters: filtering them by table letter must give each table's entries in
// file order, because the lists are compared whole. A new writer in a shipped table needs a row
// here at the matching place and a new count in shippedTablesLoadWithTheirCounts.
const ShippedWriter shippedWriters[] = {
    { "canBuses[].receiveGroups[].configs[].signalConfigs[].channelId", "CAN Receive Signal",
      "canReceiveSignal", "DY" },
    { "canBuses[].canOpen.nodes[].pdos[].decode[].channelId", "CANopen Decode", "labelOnly", "DY" },
    { "canBuses[].obd2Client.services[].pidDecoding[].channelId", "OBD2 Client PID", "labelOnly",
      "DY" },
    { "canBuses[].obd2Server.services[].pidResponses[].channelId", "OBD2 Server PID", "labelOnly",
      "DY" },
    { "analog.voltageConfigs[].channelId", "Analog Voltage", "voltageChannel", "DY" },
    { "analog.voltageConfigs[].digitalChannelId", "Analog Voltage Digital", "voltageChannel",
      "DY" },
    { "analog.frequencyConfigs[].channelId", "Analog Frequency", "frequencyChannel", "DY" },
    { "analog.frequencyConfigs[].digitalChannelId", "Analog Frequency Digital", "frequencyChannel",
      "DY" },
    { "lin.schedule[].signalConfigs[].channelId", "LIN Signal", "linSignal", "DY" },
    { "switches[].outputChannel", "Switch Output", "switchOutput", "D" },
    { "virtualInputs.groups[].inputs[].outputChannelId", "Virtual Input Output", "virtualInput",
      "DY" },
    { "math.groups[].expressions[].outputChannelId", "Math Channel", "mathExpression", "DY" },
    { "oemMath.groups[].expressions[].outputChannelId", "OEM Math Channel", "oemMathExpression",
      "Y" },
    { "tableChannels.tableChannels[].outputChannelId", "Table Channel", "tableChannel", "DY" },
    { "oemTableChannels.tableChannels[].outputChannelId", "OEM Table Channel", "oemTableChannel",
      "Y" },
    { "pidControllers.controllers[].outputChannelId", "PID Output", "pidController", "DY" },
    { "pidControllers.controllers[].diagnosticFFOutputChannelId", "PID Diagnostic Feed-Forward",
      "pidController", "DY" },
    { "pidControllers.controllers[].diagnosticPOutputChannelId", "PID Diagnostic P",
      "pidController", "DY" },
    { "pidControllers.controllers[].diagnosticIOutputChannelId", "PID Diagnostic I",
      "pidController", "DY" },
    { "pidControllers.controllers[].diagnosticDOutputChannelId", "PID Diagnostic D",
      "pidController", "DY" },
    { "pidControllers.controllers[].diagnosticAWOutputChannelId", "PID Diagnostic Anti-Windup",
      "pidController", "DY" },
    { "channelIncrements[].outputChannel", "Counter Output", "indexedOutput", "D" },
    { "genericTimers[].outputChannelId", "Generic Timer Output", "timerOutput", "DY" },
    { "alarms.alarms[].outputStatusChannelId", "Alarm Status", "alarm", "DY" },
    { "oemAlarms.alarms[].outputStatusChannelId", "OEM Alarm Status", "oemAlarm", "Y" },
    { "calculatedChannels.boostPressureCalculations[].outputChannelId",
      "Boost Pressure Calculation", "labelOnly", "Y" },
    { "calculatedChannels.afrTargetErrorCalculations[].outputChannelId", "AFR Target Error",
      "labelOnly", "Y" },
    { "calculatedChannels.pressureDropCalculations[].outputChannelId", "Pressure Drop Calculation",
      "labelOnly", "Y" },
    { "fansControl.fanControls[].outputChannel", "Fan Control Output", "fanControl", "Y" },
    { "lambdaHeaderControl.outputChannelId", "Lambda Heater Output", "labelOnly", "Y" },
    { "driveMode.outputChannelId", "Drive Mode Output", "labelOnly", "Y" },
    { "tachometerInputs[].outputChannelId", "Tachometer Output", "labelOnly", "Y" },
    { "midiPlayer.outputChannelId", "MIDI Player Output", "labelOnly", "Y" },
    { "virtualButtons.buttons[].channelId", "Virtual Button", "virtualButton", "Y" },
};

// The smallest profiles text that loads. It serves the tests where the location text is not the
// point, and also the broken writers tables, so that their failure cannot come from the profiles.
const QByteArray minimalProfiles = "profiles:\n  labelOnly:\n    - writerLabel: true\n";

// Gives the wire bytes, so that a test can parse the document back and read fields that went
// through protobuf encoding rather than the object they were set on.
QByteArray serialized(const google::protobuf::Message &message)
{
    return QByteArray::fromStdString(message.SerializeAsString());
}

// The document of the location rows: three WrongKinds elements, the middle one filled.
QByteArray locationDocument()
{
    // The outer elements stay empty on purpose. A reader that took index 0 or 2 instead of 1 would
    // find no text and no output, and the number shown for the middle element is 2, which differs
    // from its index.
    conflicttest::DashFunctionConfig config;
    config.add_wronglist();
    auto *w = config.add_wronglist();
    w->set_text("Oil");
    // A negative value shows how each reader treats the sign: as hex it must appear as 0xffffffff,
    // as a decimal number as -1.
    w->set_signedid(-1);
    // This field and the next hold non-zero values of integer kinds that readIntField does not
    // read. A result of 0 for them therefore means that the kind was refused, not that the field
    // was unset.
    w->set_fixedid(77);
    w->set_zigzag(5);
    // A bytes field and, below it, two repeated fields: the string and integer readers must give
    // an empty text or 0 for these although they hold data.
    w->set_rawname("raw");
    w->add_names("listed");
    w->add_ids(9);
    w->mutable_output()->set_outputchannelid(4242);
    config.add_wronglist();
    return serialized(config);
}

// Sets two elements of every list on every writer path of the validator's entries, and every
// leaf to an id from `nextId`.
void fillWriterPaths(const OutputChannelConflictValidator &validator,
                     google::protobuf::Message &config, const std::function<quint32()> &nextId)
{
    // Paths that share a beginning are walked again for each entry and meet the elements made for
    // an earlier one, so the document grows by the missing parts only.
    for (const WriterEntry &entry : validator.writerEntries()) {
        const QList<WriterPathStep> steps = parseWriterPath(entry.path);
        // Held in a std::function because the lambda calls itself, which it can do only through a
        // name captured by reference. The depth is the index into the steps of the path.
        std::function<void(google::protobuf::Message *, int)> fill
            = [&](google::protobuf::Message *m, int depth) {
                  const auto *field
                      = m->GetDescriptor()->FindFieldByName(steps.at(depth).name.toStdString());
                  // A step the schema does not know ends this branch without an error.
                  // walkAndSearchAgreeOnShippedTables is the test that fails on such a path.
                  if (!field)
                      return;
                  const auto *r = m->GetReflection();
                  const bool last = depth == steps.size() - 1;
                  if (field->is_repeated()) {
                      // Fills up to two elements instead of adding two, since entries can share a
                      // list: analog.voltageConfigs[].channelId and
                      // analog.voltageConfigs[].digitalChannelId must land in the same two
                      // elements, not in four.
                      while (r->FieldSize(*m, field) < 2) {
                          if (last)
                              r->AddUInt32(m, field, nextId());
                          else
                              r->AddMessage(m, field);
                      }
                      // Both elements are descended into, so a path with three nested lists ends
                      // in 2 * 2 * 2 = 8 leaves.
                      if (!last)
                          for (int i = 0; i < 2; ++i)
                              fill(r->MutableRepeatedMessage(m, field, i), depth + 1);
                  } else if (last) {
                      // Writes the leaf through reflection as uint32, which protobuf allows for a
                      // field of that type only. The same holds for AddUInt32 above.
                      r->SetUInt32(m, field, nextId());
                  } else {
                      // MutableMessage creates the sub-message when it is unset, which is wanted
                      // here. The validator's own reads must not do this.
                      fill(r->MutableMessage(m, field), depth + 1);
                  }
              };
        fill(&config, 0);
    }
}

} // namespace

// Qt Test runs the private slots in order on one object and feeds a slot from the rows of its
// "_data" partner. The table directory therefore lives through the whole run, while validators and
// documents are local to a slot.
class TestOutputChannelConflictValidator : public QObject
{
    Q_OBJECT

    TableDir m_dir;

    // A validator over a profiles text and a writers text, failing the test when they do not load.
    bool loadTexts(OutputChannelConflictValidator &validator, const QByteArray &profiles,
                   const QByteArray &writers, const QString &messageName = Dash)
    {
        // The directory is shared by the tests, and some of them load twice, so each call takes a
        // new number: the first writes p1.yaml and w1.yaml, the second p2.yaml and w2.yaml. No
        // call overwrites tables that an earlier one used.
        static int serial = 0;
        ++serial;
        const QString p = m_dir.write(QStringLiteral("p%1.yaml").arg(serial), profiles);
        const QString w = m_dir.write(QStringLiteral("w%1.yaml").arg(serial), writers);
        // The result goes back to the caller, because loadRejectsBrokenTables expects false where
        // the other tests expect true.
        return validator.load(p, w, messageName);
    }

private slots:
    // Pins the content of the shipped tables, so an edit to a shipped YAML file has to be repeated
    // here. It compares the writer entries in full, but the profiles by their counts and a few
    // samples.
    void shippedTablesLoadWithTheirCounts()
    {
        OutputChannelConflictValidator dash;
        QVERIFY(dash.load(ShippedProfiles, ShippedDashWriters, Dash));
        OutputChannelConflictValidator zazi;
        QVERIFY(zazi.load(ShippedProfiles, ShippedZaziWriters, Zazi));

        // The rows of shippedWriters name 18 different profiles. Together with the lookup of each
        // entry's profile below, this count means that no shipped profile goes unused.
        QCOMPARE(dash.profiles().size(), 18);
        int steps = 0;
        for (const OutputChannelLocationProfile &profile : dash.profiles())
            steps += int(profile.steps.size());
        // The sum over the 18 profiles, so a step added to or dropped from any one of them shows
        // up here.
        QCOMPARE(steps, 38);
        QVERIFY(dash.profiles().value("linSignal").labelPrefix);
        QVERIFY(!dash.profiles().value("canReceiveSignal").labelPrefix);
        // The first step covers the bus, the fourth one, read below, the signal; in between lie
        // the receive group and the message of the same path.
        const OutputChannelLocationStep bus = dash.profiles().value("canReceiveSignal").steps.at(0);
        QCOMPARE(bus.segment, QStringLiteral("canBuses[]"));
        QCOMPARE(bus.lookupField, QStringLiteral("address"));
        QCOMPARE(bus.lookupValues.size(), 4);
        // The lookup turns the stored address into the name shown to the user, and the two count
        // differently: can3 is shown as CAN 4.
        QCOMPARE(bus.lookupValues.value("can3"), QStringLiteral("CAN 4"));
        QCOMPARE(bus.appendField, QStringLiteral("name"));
        const OutputChannelLocationStep signal
            = dash.profiles().value("canReceiveSignal").steps.at(3);
        QCOMPARE(signal.appendIntPrefix, QStringLiteral(" (bit "));
        QCOMPARE(signal.appendIntSuffix, QStringLiteral(")"));
        // With this set, a signal at bit 0 gets no "(bit 0)" after its text, while bit 16 gives "
        // (bit 16)".
        QVERIFY(signal.appendIntSkipZero);

        // The writers, in each table's file order, exactly as listed.
        for (const auto &[validator, flag, name] :
             { std::tuple { &dash, 'D', Dash }, std::tuple { &zazi, 'Y', Zazi } }) {
            // Rebuilds the table's entries from the rows whose letters contain the flag. The
            // message name comes from the load call and not from the table, so it is the same in
            // all entries of one validator.
            QList<WriterEntry> expected;
            for (const ShippedWriter &w : shippedWriters) {
                if (QByteArray(w.in).contains(flag))
                    expected.append({ name, w.path, w.label, w.profile });
            }
            // Comparing whole lists checks the order as well, which is also the order in which
            // collectAllWriters reports the fields.
            QCOMPARE(validator->writerEntries(), expected);
            // A load accepts an entry whose profile does not exist, as loadReadsOptionalKeys shows
            // with "nowhere". A misspelt profile name in a shipped table is therefore caught here
            // and not by load.
            for (const WriterEntry &entry : expected)
                QVERIFY2(validator->profiles().contains(entry.location),
                         qPrintable(entry.location));
        }
        // Guards the list above as well: 20 rows are in both tables, 2 in dash alone and 12 in
        // zazi alone, which gives 22 and 32.
        QCOMPARE(dash.writerEntries().size(), 22);
        QCOMPARE(zazi.writerEntries().size(), 32);

        // System writers: the groups' names and counts, distinct assignable ids per table.
        const QList<std::pair<QString, int>> dashGroups = {
            { "IMU", 20 },         { "Inertial Speed", 7 },
            { "GPS", 7 },          { "Internal Analog", 14 },
            { "Odometer", 6 },     { "Shift Indication", 1 },
            { "Drag Timing", 27 }, { "Stage Timing", 5 },
            { "Lap Timing", 15 },  { "Track", 1 },
            { "Display", 2 },      { "Movement", 1 },
        };
        const QList<std::pair<QString, int>> zaziGroups = { { "Zazi Controller", 32 } };
        // The totals are the sums of the group counts. The dash groups add up to 20 + 7 + 7 + 14 +
        // 6 + 1 + 27 + 5 + 15 + 1 + 2 + 1 = 106, a number that later tests use again.
        for (const auto &[validator, groups, total] :
             { std::tuple { &dash, dashGroups, 106 }, std::tuple { &zazi, zaziGroups, 32 } }) {
            const QList<OutputChannelWriter> &system = validator->systemWriters();
            QCOMPARE(system.size(), total);
            QList<std::pair<QString, int>> seen;
            QSet<quint32> ids;
            for (const OutputChannelWriter &w : system) {
                // Counts runs of equal locations. A group split into two places of the table would
                // appear twice in the result and fail the comparison, so this checks that the
                // groups are contiguous and in order.
                if (seen.isEmpty() || seen.last().first != w.location)
                    seen.append({ w.location, 0 });
                ++seen.last().second;
                QVERIFY(OutputChannelConflictValidator::isAssignableChannelId(w.channelId));
                // The set drops duplicates, so its size equals the total only if no id occurs
                // twice. Otherwise the shipped system writers would conflict with each other in an
                // empty configuration.
                ids.insert(w.channelId);
                // System writers have no field in the document. Their path is made from group and
                // id, and its leading "#" keeps it apart from the field paths.
                QCOMPARE(w.fieldPath,
                         QStringLiteral("#system/%1/%2").arg(w.location).arg(w.channelId));
            }
            QCOMPARE(seen, groups);
            QCOMPARE(ids.size(), total);
        }
    }

    // Each row spoils one thing and keeps the rest loadable, so the refusal can be traced to that
    // one thing.
    void loadRejectsBrokenTables_data()
    {
        QTest::addColumn<QByteArray>("profiles");
        QTest::addColumn<QByteArray>("writers");
        QTest::addColumn<QString>("messageName");

        // The path names no real field, which does not hinder a load: paths are not checked
        // against the schema until a document is walked.
        const QByteArray goodWriters = "writers:\n  - path: a.b\n";
        QTest::newRow("empty message name") << minimalProfiles << goodWriters << QString();
        QTest::newRow("profiles not a map") << QByteArray("- a\n- b\n") << goodWriters << Dash;
        QTest::newRow("no profiles key") << QByteArray("other: 1\n") << goodWriters << Dash;
        QTest::newRow("empty profiles map") << QByteArray("profiles: {}\n") << goodWriters << Dash;
        QTest::newRow("profile is a number")
            << QByteArray("profiles:\n  a: 3\n") << goodWriters << Dash;
        QTest::newRow("yaml syntax error") << QByteArray("profiles: [\n") << goodWriters << Dash;
        QTest::newRow("no writers key") << minimalProfiles << QByteArray("other: 1\n") << Dash;
        QTest::newRow("empty writers list")
            << minimalProfiles << QByteArray("writers: []\n") << Dash;
        // The first entry is good and the second has no path. One bad entry must refuse the whole
        // table instead of being skipped.
        QTest::newRow("entry without path")
            << minimalProfiles << QByteArray("writers:\n  - path: a\n  - label: x\n") << Dash;
        QTest::newRow("group without location")
            << minimalProfiles << goodWriters + "system_writers:\n  - channels: [5]\n"
            << Dash;
        QTest::newRow("group with empty location")
            << minimalProfiles
            << goodWriters + "system_writers:\n  - location: \"\"\n    channelId: 5\n"
            << Dash;
        QTest::newRow("empty channels list")
            << minimalProfiles
            << goodWriters + "system_writers:\n  - location: GPS\n    channels: []\n"
            << Dash;
        QTest::newRow("neither channels nor channelId")
            << minimalProfiles << goodWriters + "system_writers:\n  - location: GPS\n"
            << Dash;
        // The good id 5 before the 0 shows that a list is refused as a whole when one of its ids
        // is not assignable.
        QTest::newRow("id zero in a list")
            << minimalProfiles
            << goodWriters + "system_writers:\n  - location: GPS\n    channels: [5, 0]\n"
            << Dash;
        // 553648130 is 0x21000002, the second id besides 0 that isAssignableChannelId refuses.
        QTest::newRow("the picker's no-channel id")
            << minimalProfiles
            << goodWriters + "system_writers:\n  - location: GPS\n    channelId: 553648130\n"
            << Dash;
        // Quotes alone are no reason to refuse an id, since "16779828" loads in
        // loadReadsOptionalKeys. It is the letter that makes this one unreadable.
        QTest::newRow("id that is no number")
            << minimalProfiles
            << goodWriters + "system_writers:\n  - location: GPS\n    channels: [\"x12\"]\n"
            << Dash;
    }

    // A failed load must leave the validator empty. Otherwise the caller would go on working with
    // the tables of an earlier load.
    void loadRejectsBrokenTables()
    {
        QFETCH(QByteArray, profiles);
        QFETCH(QByteArray, writers);
        QFETCH(QString, messageName);

        // Loaded first, so that the failed load must also empty what was there.
        OutputChannelConflictValidator validator;
        QVERIFY(validator.load(ShippedProfiles, ShippedDashWriters, Dash));
        QVERIFY(!loadTexts(validator, profiles, writers, messageName));
        QVERIFY(validator.writerEntries().isEmpty());
        QVERIFY(validator.systemWriters().isEmpty());
        QVERIFY(validator.profiles().isEmpty());
        // Asks for a path that the dash table contains, so a leftover path pattern would answer
        // true even though the entry list is empty.
        QVERIFY(!validator.isWriterPath("switches[4].outputChannel"));
    }

    // An empty file name and a file that does not exist must both make load return false, for the
    // profiles as well as for the writers.
    void loadRejectsMissingFilesAndArguments()
    {
        OutputChannelConflictValidator validator;
        QVERIFY(validator.load(ShippedProfiles, ShippedDashWriters, Dash));
        QVERIFY(!validator.load(QString(), ShippedDashWriters, Dash));
        QVERIFY(validator.writerEntries().isEmpty());
        // Loading succeeds again on the same object, so a failed load does not make a validator
        // unusable.
        QVERIFY(validator.load(ShippedProfiles, ShippedDashWriters, Dash));
        QVERIFY(!validator.load(ShippedProfiles, QString(), Dash));
        QVERIFY(!validator.load(m_dir.path("absent.yaml"), ShippedDashWriters, Dash));
        QVERIFY(validator.profiles().isEmpty());
        QVERIFY(!validator.load(ShippedProfiles, m_dir.path("absent.yaml"), Dash));
        QVERIFY(validator.systemWriters().isEmpty());
    }

    // Covers what may be left out or written in another form: missing labels and locations,
    // default separators, numbers as text, and the two ways to give system channels.
    void loadReadsOptionalKeys()
    {
        OutputChannelConflictValidator validator;
        QVERIFY(loadTexts(validator,
                          "profiles:\n"
                          "  onlyPrefix:\n    labelPrefix: true\n"
                          "  odd:\n"
                          "    - just a string\n"
                          "    - segment: a[]\n      appendSeparator: \"\"\n"
                          "    - segment: a[]\n      optional: yes\n"
                          "      lookup:\n        field: f\n        values:\n          x: 7\n",
                          "writers:\n"
                          "  - path: a.b\n"
                          "  - path: a.b\n    label: L\n    location: nowhere\n"
                          "  - path: a.b\n"
                          "system_writers:\n"
                          "  - location: GPS\n    channelId: 16779828\n"
                          "  - location: GPS\n    channels: [\"16779828\", 12]\n"));
        // A profile may be a map with labelPrefix and no steps; it still loads, with an empty step
        // list.
        const OutputChannelLocationProfile onlyPrefix = validator.profiles().value("onlyPrefix");
        QVERIFY(onlyPrefix.labelPrefix);
        QVERIFY(onlyPrefix.steps.isEmpty());
        const QList<OutputChannelLocationStep> odd = validator.profiles().value("odd").steps;
        QCOMPARE(odd.size(), 3);
        // A list item that is not a map is kept as a default step instead of being dropped, so the
        // steps after it keep their positions.
        QCOMPARE(odd.at(0), OutputChannelLocationStep());
        QCOMPARE(odd.at(0).appendSeparator, QStringLiteral(" - "));
        // An empty separator given in the table must win over the default " - ". A reader that
        // took empty for missing would put the default back.
        QCOMPARE(odd.at(1).appendSeparator, QString());
        QVERIFY(odd.at(2).optional);
        QCOMPARE(odd.at(2).lookupField, QStringLiteral("f"));
        // The table holds the number 7, and lookup values are kept as text.
        QCOMPARE(odd.at(2).lookupValues.value("x"), QStringLiteral("7"));
        QCOMPARE(odd.at(2).appendSeparator, QStringLiteral(" - "));

        // Equal paths are not merged: three entries go in and three come out, in file order, with
        // empty texts for the missing label and location.
        const QList<WriterEntry> expected
            = { { Dash, "a.b", "", "" }, { Dash, "a.b", "L", "nowhere" }, { Dash, "a.b", "", "" } };
        QCOMPARE(validator.writerEntries(), expected);
        // The channelId form and the channels form give the same kind of writer. The id 16779828
        // comes once as a number and once as quoted text, and the repeated one is kept, so it
        // counts as two writers.
        const QList<OutputChannelWriter> system = {
            { 16779828, "#system/GPS/16779828", "GPS" },
            { 16779828, "#system/GPS/16779828", "GPS" },
            { 12, "#system/GPS/12", "GPS" },
        };
        QCOMPARE(validator.systemWriters(), system);

        // The system_writers key may be missing, unlike writers and profiles, whose absence
        // refuses the load.
        OutputChannelConflictValidator noSystem;
        QVERIFY(loadTexts(noSystem, minimalProfiles, "writers:\n  - path: x\n"));
        QVERIFY(noSystem.systemWriters().isEmpty());
    }

    void readChannelId_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("id");
        QTest::newRow("integer") << QVariant(qlonglong(16779828)) << true << 16779828u;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("16779828")) << true << 16779828u;
        // 0x100000005 is 2^32 + 5. The value is cut to its low 32 bits and still counts as read,
        // giving 5.
        QTest::newRow("low 32 bits") << QVariant(qlonglong(0x100000005LL)) << true << 5u;
        QTest::newRow("invalid") << QVariant() << false << 0u;
        QTest::newRow("text") << QVariant(QStringLiteral("GPS")) << false << 0u;
    }

    void readChannelId()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, ok);
        QFETCH(quint32, id);
        // Starts with the opposite of the expected flag, so the comparison passes only if the
        // function really writes it in both cases.
        bool read = !ok;
        // The leading colons reach the free function. Without them the name would mean this test
        // slot.
        QCOMPARE(::readChannelId(value, &read), id);
        QCOMPARE(read, ok);
    }

    // Two ids stand for "no channel": 0 and 0x21000002. The ids beside them and the largest 32-bit
    // value are tested so that the check stays an exact comparison and does not grow into a range.
    void isAssignableChannelId()
    {
        QVERIFY(!OutputChannelConflictValidator::isAssignableChannelId(0));
        QVERIFY(!OutputChannelConflictValidator::isAssignableChannelId(0x21000002));
        QVERIFY(OutputChannelConflictValidator::isAssignableChannelId(1));
        QVERIFY(OutputChannelConflictValidator::isAssignableChannelId(0x21000003));
        QVERIFY(OutputChannelConflictValidator::isAssignableChannelId(0xFFFFFFFF));
    }

    // Each row gives a path with both of its readings: the steps for walking a document, and the
    // regular expression for recognising a concrete field path. They have to agree on which parts
    // exist.
    void writerPathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("steps"); // name/r or name/s, comma separated
        QTest::addColumn<QString>("pattern");
        QTest::newRow("analog") << "analog.voltageConfigs[].channelId"
                                << "analog/s,voltageConfigs/r,channelId/s"
                                << R"(analog\.voltageConfigs\[(\d+)\]\.channelId)";
        QTest::newRow("example") << "a.b[].c"
                                 << "a/s,b/r,c/s"
                                 << R"(a\.b\[(\d+)\]\.c)";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("dots only") << "..."
                                   << ""
                                   << "";
        // Empty parts between dots are dropped from the steps and from the pattern alike, so
        // ".a..b[]." reads as "a.b[]".
        QTest::newRow("empty parts") << ".a..b[]."
                                     << "a/s,b/r"
                                     << R"(a\.b\[(\d+)\])";
        // The "+" and the parentheses belong to the names. They stay as they are in the steps but
        // must be escaped in the pattern, where only the index part may act as an expression.
        QTest::newRow("special characters") << "a+b.c(d)[]"
                                            << "a+b/s,c(d)/r"
                                            << R"(a\+b\.c\(d\)\[(\d+)\])";
        // A part made of brackets alone is not empty: it becomes a repeated step with an empty
        // name, while truly empty parts disappear.
        QTest::newRow("bare brackets") << "[]"
                                       << "/r"
                                       << R"(\[(\d+)\])";
    }

    void writerPathForms()
    {
        QFETCH(QString, path);
        QFETCH(QString, steps);
        QFETCH(QString, pattern);
        QStringList parsed;
        // Packs each step into one word, r for repeated and s for singular, so that a whole path
        // is compared as one string.
        for (const WriterPathStep &step : parseWriterPath(path))
            parsed << step.name + (step.repeated ? "/r" : "/s");
        QCOMPARE(parsed.join(','), steps);
        QCOMPARE(writerPathPattern(path), pattern);
    }

    // The rows around "switches" change one detail of a good path at a time: text before or after
    // it, or an index that is not a number. The match must cover the whole path and needs digits
    // between the brackets.
    void isWriterPath_data()
    {
        QTest::addColumn<QString>("writers");
        QTest::addColumn<QString>("fieldPath");
        QTest::addColumn<bool>("expected");
        const QString dash = ShippedDashWriters;
        const QString zazi = ShippedZaziWriters;
        const QString can = "canBuses[0].receiveGroups[1].configs[12].signalConfigs[3].channelId";
        QTest::newRow("can signal") << dash << can << true;
        QTest::newRow("switch") << dash << "switches[4].outputChannel" << true;
        QTest::newRow("digital voltage")
            << dash << "analog.voltageConfigs[0].digitalChannelId" << true;
        QTest::newRow("empty") << dash << "" << false;
        QTest::newRow("one character more") << dash << can + "x" << false;
        QTest::newRow("prefix before") << dash << "x.switches[4].outputChannel" << false;
        QTest::newRow("no index") << dash << "switches[].outputChannel" << false;
        QTest::newRow("letter index") << dash << "switches[a].outputChannel" << false;
        QTest::newRow("zazi has no switches") << zazi << "switches[4].outputChannel" << false;
        QTest::newRow("zazi singular") << zazi << "lambdaHeaderControl.outputChannelId" << true;
        QTest::newRow("special literal") << "special"
                                         << "a+b.c[2]" << true;
        // This path tells escaping from no escaping: as an expression, "a+b" would accept "aab",
        // because "a+" means one or more a.
        QTest::newRow("special not a pattern") << "special"
                                               << "aab.c[2]" << false;
        // The table holds "x..y[]" for this row. The doubled dot counts as one, so the field path
        // with a single dot has to match.
        QTest::newRow("doubled dot as one") << "special"
                                            << "x.y[0]" << true;
    }

    void isWriterPath()
    {
        QFETCH(QString, writers);
        QFETCH(QString, fieldPath);
        QFETCH(bool, expected);
        // The zazi rows load their table under the Dash message name as well. Their expected
        // results still hold, since recognising a path depends on the table's paths and not on the
        // message name.
        OutputChannelConflictValidator validator;
        if (writers == "special")
            QVERIFY(loadTexts(validator, minimalProfiles,
                              "writers:\n  - path: \"a+b.c[]\"\n  - path: \"x..y[]\"\n"));
        else
            QVERIFY(validator.load(ShippedProfiles, writers, Dash));
        QCOMPARE(validator.isWriterPath(fieldPath), expected);
    }

    // Test tables over the schema's wrong-kind fields; each row is one writer path.
    void collectWriters_data()
    {
        // Three outcomes are told apart: writers found, nothing found in silence, and nothing
        // found with a warning. Silence is for what a document or schema may lack; the warning is
        // for a path whose form or type contradicts the schema.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected"); // "fieldPath=id"
        QTest::addColumn<bool>("warns");
        QTest::newRow("singular leaf")
            << "wrong.output.outputChannelId" << QStringList { "wrong.output.outputChannelId=11" }
            << false;
        // The list holds 21, 0, 0x21000002 and 22. The two middle ids mean no channel and are left
        // out, but the index in the path stays that of the document, hence 0 and 3.
        QTest::newRow("repeated leaf skips unassignable")
            << "wrong.ids[]" << QStringList { "wrong.ids[0]=21", "wrong.ids[3]=22" } << false;
        // The first output of the second element exists but has no id, so its value is 0 and it
        // yields no writer.
        QTest::newRow("repeated messages")
            << "wrongList[].outputs[].outputChannelId"
            << QStringList { "wrongList[0].outputs[0].outputChannelId=31",
                             "wrongList[1].outputs[1].outputChannelId=32" }
            << false;
        // Both list elements exist without an output sub-message. That is a normal state of a
        // document and gives no warning.
        QTest::newRow("unset sub-message")
            << "wrongList[].output.outputChannelId" << QStringList {} << false;
        QTest::newRow("missing field") << "wrong.nothing" << QStringList {} << false;
        QTest::newRow("empty path") << "" << QStringList {} << false;
        QTest::newRow("dots only") << "..." << QStringList {} << false;
        // A leaf has to be a uint32 field. These rows point at fields of other types that do hold
        // a value, so an empty result comes from the type and not from a missing value.
        QTest::newRow("int32 leaf") << "wrong.signedId" << QStringList {} << true;
        QTest::newRow("fixed32 leaf") << "wrong.fixedId" << QStringList {} << true;
        QTest::newRow("uint64 leaf") << "wrong.wideId" << QStringList {} << true;
        QTest::newRow("enum leaf") << "wrong.enumId" << QStringList {} << true;
        // From here on the brackets in the path disagree with the schema, in both directions and
        // for messages as well as leaves. The walk stops at such a step instead of taking the
        // first element.
        QTest::newRow("repeated messages called singular")
            << "wrong.outputs.outputChannelId" << QStringList {} << true;
        QTest::newRow("singular message called repeated")
            << "wrong.output[].outputChannelId" << QStringList {} << true;
        QTest::newRow("repeated leaf called singular") << "wrong.ids" << QStringList {} << true;
        QTest::newRow("singular leaf called repeated")
            << "wrong.output.outputChannelId[]" << QStringList {} << true;
        // Here a text field is asked for a child. It is set in the document, so the walk does
        // reach it and must stop because it is no message.
        QTest::newRow("scalar in the middle")
            << "wrong.text.outputChannelId" << QStringList {} << true;
    }

    void collectWriters()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        QFETCH(bool, warns);

        conflicttest::DashFunctionConfig config;
        auto *wrong = config.mutable_wrong();
        wrong->mutable_output()->set_outputchannelid(11);
        // The order of the four ids fixes the indices 0 and 3 that the row for wrong.ids[]
        // expects.
        for (quint32 id : { 21u, 0u, 0x21000002u, 22u })
            wrong->add_ids(id);
        wrong->add_outputs()->set_outputchannelid(5);
        wrong->set_signedid(41);
        wrong->set_fixedid(42);
        wrong->set_wideid(43);
        wrong->set_enumid(conflicttest::SWITCH_TYPE_TOGGLE);
        wrong->set_text("t");
        config.add_wronglist()->add_outputs()->set_outputchannelid(31);
        auto *second = config.add_wronglist();
        second->add_outputs();
        second->add_outputs()->set_outputchannelid(32);

        // An empty path does not load; its entry is then made up.
        OutputChannelConflictValidator validator;
        QCOMPARE(loadTexts(validator, minimalProfiles,
                           "writers:\n  - path: \"" + path.toUtf8()
                               + "\"\n    label: L\n    location: labelOnly\n"),
                 !path.isEmpty());
        // When the load was refused, the entry list is empty and the default with the empty path
        // takes its place. The walk is thus tested on a path that a loaded table could never hand
        // it.
        const WriterEntry entry = validator.writerEntries().value(0, { Dash, path, "L", "" });

        LogCapture log;
        // One writer is in the list beforehand. It must still be first afterwards, because
        // collectWriters appends and collectAllWriters relies on gathering several entries in one
        // list.
        QList<OutputChannelWriter> writers = { { 1, "kept", "" } };
        validator.collectWriters(config, entry, writers);
        // The second walk must find the same writers again but must not repeat the warning: each
        // bad path is reported once per load.
        validator.collectWriters(config, entry, writers);
        QCOMPARE(writers.takeFirst().fieldPath, QStringLiteral("kept"));
        QStringList found;
        for (const OutputChannelWriter &w : std::as_const(writers)) {
            found << QStringLiteral("%1=%2").arg(w.fieldPath).arg(w.channelId);
            QCOMPARE(w.location, QStringLiteral("L"));
        }
        // Two walks give the expected writers twice, one full set after the other.
        QCOMPARE(found, expected + expected);
        const auto warnings = [&log] { return int(log.lines().filter("Writer path").size()); };
        QCOMPARE(warnings(), warns ? 1 : 0);
        if (warns)
            QVERIFY(log.lines().filter("Writer path").at(0).contains(path));
        // The walk must not add an empty sub-message to an element that had none, as this would
        // alter the user's document by reading it.
        QVERIFY(!config.wronglist(0).has_output());

        // A new load forgets which paths were reported.
        if (warns) {
            // The same path loaded anew counts as not yet reported, so the number of warnings goes
            // from 1 to 2.
            QVERIFY(loadTexts(validator, minimalProfiles,
                              "writers:\n  - path: \"" + path.toUtf8() + "\"\n"));
            validator.collectWriters(config, validator.writerEntries().at(0), writers);
            QCOMPARE(warnings(), 2);
        }
    }

    // Follows two complete examples through the shipped profiles, one with nested lists and one
    // with a label prefix.
    void shippedLocationExamples()
    {
        OutputChannelConflictValidator validator;
        QVERIFY(validator.load(ShippedProfiles, ShippedDashWriters, Dash));
        conflicttest::DashFunctionConfig config;
        // The four numbers are the indices of bus, receive group, message and signal. The same
        // call further down reaches the same signal, whose id 700 is still there when its bit
        // position is set.
        canSignal(config, 1, 0, 2, 3)->set_channelid(700);
        config.mutable_canbuses(0)->set_address("can0");
        config.mutable_canbuses(1)->set_address("can1");
        config.mutable_canbuses(1)->set_name("Chassis");
        // 416 is 0x1a0, the form in which the text shows it.
        config.mutable_canbuses(1)->mutable_receivegroups(0)->mutable_configs(2)->set_canid(416);
        canSignal(config, 1, 0, 2, 3)->set_bitstart(16);
        auto *frame = config.mutable_lin()->add_schedule();
        // An empty signal comes first so that the tested one has index 1 and is shown as Signal 2.
        // Having no id, the empty one adds no writer.
        frame->add_signalconfigs();
        auto *lin = frame->add_signalconfigs();
        lin->set_bitstart(8);
        lin->set_channelid(800);

        const QList<OutputChannelWriter> writers = validator.collectAllWriters(config);
        // The two fields come first, followed by the 106 system writers, so the positions 0 and 1
        // below are the fields in table order.
        QCOMPARE(writers.size(), 2 + 106);
        // Texts count from 1 and paths from 0: bus index 1 is CAN 2 through its address, config
        // index 2 is Message 3 and signal index 3 is Signal 4. The receive group has no piece of
        // its own.
        QCOMPARE(writers.at(0),
                 (OutputChannelWriter { 700,
                                        "canBuses[1].receiveGroups[0].configs[2].signalConfigs[3]"
                                        ".channelId",
                                        "CAN 2 - Chassis \u2192 Message 3 (0x1a0) \u2192 Signal 4 "
                                        "(bit 16)" }));
        // The colon after the label comes from the profile's labelPrefix; the arrow stands between
        // the pieces of the steps.
        QCOMPARE(writers.at(1),
                 (OutputChannelWriter { 800, "lin.schedule[0].signalConfigs[1].channelId",
                                        "LIN Signal: LIN Frame 1 \u2192 Signal 2 (bit 8)" }));
    }

    // Every profile feature, on the middle element of locationDocument().
    void buildLocationText_data()
    {
        QTest::addColumn<QByteArray>("steps"); // the steps of profile "p", YAML list items
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("profile missing") << QByteArray() << "L"
                                         << "L";
        QTest::newRow("profile missing, no label") << QByteArray() << ""
                                                   << "";
        QTest::newRow("string field")
            << QByteArray("- {segment: 'wrongList[]', field: text}\n") << "L"
            << "Oil";
        // An empty piece is left out along with its arrow, so the text does not begin with a
        // separator.
        QTest::newRow("label step with empty label")
            << QByteArray("- {writerLabel: true}\n- {segment: 'wrongList[]', field: text}\n") << ""
            << "Oil";
        QTest::newRow("label and field joined")
            << QByteArray("- {writerLabel: true}\n- {segment: 'wrongList[]', field: text}\n") << "L"
            << "L \u2192 Oil";
        QTest::newRow("lookup hit") << QByteArray("- {segment: 'wrongList[]', lookup: {field: "
                                                  "text, values: {Oil: Engine oil}}}\n")
                                    << "L"
                                    << "Engine oil";
        QTest::newRow("lookup miss shows the raw value")
            << QByteArray("- {segment: 'wrongList[]', lookup: {field: text, values: {x: y}}}\n")
            << "L"
            << "Oil";
        // The separator belongs to the append field and not to the text before it. An empty lookup
        // result plus " / " plus "Oil" gives " / Oil".
        QTest::newRow("lookup of an empty key appends after the separator")
            << QByteArray("- {segment: 'wrongList[]', lookup: {field: absent}, appendField: "
                          "text, appendSeparator: ' / '}\n")
            << "L"
            << " / Oil";
        QTest::newRow("empty append field adds nothing")
            << QByteArray("- {segment: 'wrongList[]', lookup: {field: text}, appendField: "
                          "absent}\n")
            << "L"
            << "Oil";
        // This row and the next differ in the optional flag. An empty optional step is passed over
        // and the other pieces stay, while an empty required step throws away the pieces found so
        // far and leaves the bare label.
        QTest::newRow("lookup empty, no title, optional")
            << QByteArray("- {writerLabel: true}\n- {segment: 'wrongList[]', lookup: {field: "
                          "absent}, optional: true}\n")
            << "L"
            << "L";
        QTest::newRow("lookup empty, no title, required")
            << QByteArray("- {segment: 'wrongList[]', field: text}\n- {segment: "
                          "'wrongList[]', lookup: {field: absent}}\n")
            << "L"
            << "L";
        // appendField works together with a lookup only; otherwise the text would appear here
        // twice.
        QTest::newRow("append field without lookup is ignored")
            << QByteArray("- {segment: 'wrongList[]', field: text, appendField: text}\n") << "L"
            << "Oil";
        QTest::newRow("title with two indices")
            << QByteArray("- {segment: 'wrongList[]', title: '%index%/%index%'}\n") << "L"
            << "2/2";
        // The path has wrongList[1], which a segment without brackets does not resolve, so the
        // optional first step gives nothing. The empty segment stands for the whole document,
        // which has no index and is numbered 1.
        QTest::newRow("segment without [] gives index 1")
            << QByteArray("- {segment: 'wrongList', title: 'T%index%', optional: true}\n- "
                          "{segment: '', title: 'R%index%'}\n")
            << "L"
            << "R1";
        // The hex form shows the 32 bits without a sign, so -1 becomes 0xffffffff. The title M is
        // there to carry the suffix.
        QTest::newRow("int32 -1 as hex") << QByteArray("- {segment: 'wrongList[]', title: M, "
                                                       "appendHexField: signedId}\n")
                                         << "L"
                                         << "M (0xffffffff)";
        QTest::newRow("zero hex adds nothing")
            << QByteArray("- {segment: 'wrongList[]', title: M, appendHexField: absent}\n") << "L"
            << "M";
        // fixedId is 77 and zigzag is 5 in the document, yet both read as 0 here, and a zero adds
        // no hex suffix. Only the titles M and Q remain.
        QTest::newRow("hex of other integer kinds reads 0")
            << QByteArray("- {segment: 'wrongList[]', title: M, appendHexField: fixedId}\n- "
                          "{segment: 'wrongList[]', title: Q, appendHexField: zigzag}\n")
            << "L"
            << "M \u2192 Q";
        QTest::newRow("int field signed") << QByteArray("- {segment: 'wrongList[]', field: text, "
                                                        "appendIntField: signedId, "
                                                        "appendIntPrefix: ' #', appendIntSuffix: "
                                                        "'.'}\n")
                                          << "L"
                                          << "Oil #-1.";
        // Zero is printed unless the step asks to skip it. The next row has the same step with the
        // skip flag and loses the prefix and suffix too.
        QTest::newRow("zero int without skip")
            << QByteArray("- {segment: 'wrongList[]', field: text, appendIntField: absent, "
                          "appendIntPrefix: ' (bit ', appendIntSuffix: ')'}\n")
            << "L"
            << "Oil (bit 0)";
        QTest::newRow("zero int with skip")
            << QByteArray("- {segment: 'wrongList[]', field: text, appendIntField: absent, "
                          "appendIntPrefix: ' (bit ', appendIntSuffix: ')', "
                          "appendIntSkipZero: true}\n")
            << "L"
            << "Oil";
        // The appended number is enough to make the step non-empty, so this required step does not
        // fall back to the label.
        QTest::newRow("append to an empty text")
            << QByteArray("- {segment: 'wrongList[]', field: absent, appendIntField: "
                          "signedId}\n")
            << "L"
            << "-1";
        // An enum field that is unset still has a value name, that of its zero value. The step is
        // therefore not empty and the title is not consulted.
        QTest::newRow("unset enum names the zero value, title unused")
            << QByteArray("- {segment: 'wrongList[]', enumField: enumId, title: T}\n") << "L"
            << "SWITCH_TYPE_NONE";
        // Neither field can be read as a single string, so both steps fall through to their
        // titles, which stand in for an empty text.
        QTest::newRow("bytes and repeated strings read empty")
            << QByteArray("- {segment: 'wrongList[]', field: rawName, title: B}\n- {segment: "
                          "'wrongList[]', field: names, title: Q}\n")
            << "L"
            << "B \u2192 Q";
        QTest::newRow("required step without match drops earlier pieces")
            << QByteArray("- {segment: 'wrongList[]', field: text}\n- {segment: 'canBuses[]', "
                          "title: C}\n")
            << "L"
            << "L";
        QTest::newRow("optional step without match is left out")
            << QByteArray("- {segment: 'wrongList[]', field: text}\n- {segment: 'canBuses[]', "
                          "title: C, optional: true}\n")
            << "L"
            << "Oil";
        // The segment leads to a text field, which has no fields of its own to read. The step
        // counts as not found and, being required, brings back the label.
        QTest::newRow("segment naming a non-message falls back")
            << QByteArray("- {segment: 'wrongList[].text', title: T}\n") << "L"
            << "L";
        // Even an optional step on the leaf leaves no piece at all, and a text without pieces is
        // replaced by the label.
        QTest::newRow("segment naming the leaf falls back")
            << QByteArray("- {segment: 'wrongList[].output.outputChannelId', title: T, "
                          "optional: true}\n")
            << "L"
            << "L";
        // The word here is a marker and not YAML; buildLocationText replaces it with a whole
        // profile. With an empty label the prefix still writes its colon.
        QTest::newRow("label prefix with empty label") << QByteArray("labelPrefix") << ""
                                                       << ": Oil";
        QTest::newRow("all optional and empty")
            << QByteArray("- {segment: 'wrongList[]', field: absent, optional: true}\n- {segment: "
                          "'canBuses[]', optional: true}\n")
            << "L"
            << "L";
    }

    // Builds one location text by two routes, from the concrete field path and from the walk over
    // the document, and holds both against the same expected text.
    void buildLocationText()
    {
        QFETCH(QByteArray, steps);
        QFETCH(QString, label);
        QFETCH(QString, expected);

        // A second profile keeps the map from being empty, which load would refuse, so the rows
        // without steps test a missing profile in a table that did load. The list items of a row
        // are indented by four spaces each to sit under "p".
        QByteArray profiles = "profiles:\n  other:\n    - writerLabel: true\n";
        if (steps == "labelPrefix")
            profiles += "  p:\n    labelPrefix: true\n    steps:\n      - {segment: "
                        "'wrongList[]', field: text}\n";
        else if (!steps.isEmpty())
            profiles += "  p:\n" + QByteArray("    " + steps).replace("\n-", "\n    -");
        const QString path = "wrongList[].output.outputChannelId";
        OutputChannelConflictValidator validator;
        QVERIFY(loadTexts(validator, profiles,
                          "writers:\n  - path: \"" + path.toUtf8() + "\"\n    label: \""
                              + label.toUtf8() + "\"\n    location: p\n"));
        conflicttest::DashFunctionConfig config;
        QVERIFY(config.ParseFromString(locationDocument().toStdString()));

        const WriterEntry entry = validator.writerEntries().at(0);
        const QString fieldPath = "wrongList[1].output.outputChannelId";
        QCOMPARE(validator.buildLocationText(config, fieldPath, entry), expected);
        // The walk builds the same text on its own way through the document.
        QList<OutputChannelWriter> writers;
        validator.collectWriters(config, entry, writers);
        // Only the middle element has an output, so the walk finds exactly one writer although the
        // list has three elements.
        QCOMPARE(writers.size(), 1);
        QCOMPARE(writers.at(0).fieldPath, fieldPath);
        QCOMPARE(writers.at(0).location, expected);
        // Neither read created a sub-message.
        QVERIFY(!config.wronglist(0).has_output());
        // The document never mentions "wrong", so its presence would mean that a read had created
        // it.
        QVERIFY(!config.has_wrong());
    }

    // Checks the shipped paths against the schema itself: each path must exist there, have the
    // right kinds and lead to at least one writer.
    void walkAndSearchAgreeOnShippedTables()
    {
        for (const auto &[writersTable, name] :
             { std::pair { ShippedDashWriters, Dash }, std::pair { ShippedZaziWriters, Zazi } }) {
            OutputChannelConflictValidator validator;
            QVERIFY(validator.load(ShippedProfiles, writersTable, name));
            conflicttest::ZaziFunctionConfig zazi;
            conflicttest::DashFunctionConfig dash;
            // Both documents exist, and the reference picks the one that belongs to the table, so
            // the rest of the loop is the same for the two.
            google::protobuf::Message &config
                = name == Dash ? static_cast<google::protobuf::Message &>(dash) : zazi;
            // Ids count up from 100 and do not repeat, so no leaf is left at 0, where it would
            // yield no writer.
            quint32 next = 100;
            // Two elements of every list on every writer path, every leaf set.
            for (const WriterEntry &entry : validator.writerEntries()) {
                std::function<void(google::protobuf::Message *, int)> fill
                    = [&](google::protobuf::Message *m, int depth) {
                          const QList<WriterPathStep> steps = parseWriterPath(entry.path);
                          const auto *field = m->GetDescriptor()->FindFieldByName(
                              steps.at(depth).name.toStdString());
                          // Unlike fillWriterPaths, a name missing from the schema is an error
                          // here. The macro returns from the lambda only, but the failure is
                          // recorded for the test.
                          QVERIFY2(field, qPrintable(entry.path));
                          const auto *r = m->GetReflection();
                          const bool last = depth == steps.size() - 1;
                          if (field->is_repeated()) {
                              // Entries with a common list reuse its elements here too, so the
                              // number of elements stays at two for each list.
                              while (r->FieldSize(*m, field) < 2) {
                                  if (last)
                                      r->AddUInt32(m, field, next++);
                                  else
                                      r->AddMessage(m, field);
                              }
                              if (!last)
                                  for (int i = 0; i < 2; ++i)
                                      fill(r->MutableRepeatedMessage(m, field, i), depth + 1);
                          } else if (last) {
                              r->SetUInt32(m, field, next++);
                          } else {
                              fill(r->MutableMessage(m, field), depth + 1);
                          }
                      };
                fill(&config, 0);
            }
            LogCapture log;
            int fieldWriters = 0;
            for (const WriterEntry &entry : validator.writerEntries()) {
                QList<OutputChannelWriter> writers;
                validator.collectWriters(config, entry, writers);
                QVERIFY2(!writers.isEmpty(), qPrintable(entry.path));
                for (const OutputChannelWriter &w : std::as_const(writers)) {
                    QVERIFY(validator.isWriterPath(w.fieldPath));
                    // The text built during the walk has to equal the one searched from the field
                    // path, for each profile the shipped tables use.
                    QCOMPARE(w.location, validator.buildLocationText(config, w.fieldPath, entry));
                    QVERIFY(!w.location.isEmpty());
                }
                fieldWriters += int(writers.size());
            }
            // collectAllWriters must give the sum of the single walks plus the table's system
            // writers, so no entry is dropped or counted twice.
            QCOMPARE(validator.collectAllWriters(config).size(),
                     fieldWriters + (name == Dash ? 106 : 32));
            // An empty capture means that the brackets and leaf types of the shipped paths fit the
            // schema. The captured log is shown if they do not.
            QVERIFY2(log.lines().filter("Writer path").isEmpty(), qPrintable(log.text()));
        }
    }

    // The returned prefix is the concrete piece of the field path that the segment covers, and the
    // number is the last index in it plus one, as shown to users.
    void matchLocationSegment_data()
    {
        QTest::addColumn<QString>("fieldPath");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("index");
        const QString can = "canBuses[1].receiveGroups[0].configs[12].signalConfigs[3].channelId";
        QTest::newRow("bus") << can << "canBuses[]" << true << "canBuses[1]" << 2;
        // Three indices are matched, but the number comes from the last: configs[12] gives 13.
        QTest::newRow("message") << can << "canBuses[].receiveGroups[].configs[]" << true
                                 << "canBuses[1].receiveGroups[0].configs[12]" << 13;
        QTest::newRow("no repeated part") << "analog.x[0].y"
                                          << "analog" << true << "analog" << 1;
        QTest::newRow("empty segment") << can << "" << true << "" << 1;
        // On a failed match the outputs keep what the caller had in them, so both start values are
        // expected back.
        QTest::newRow("no match") << can << "lin.schedule[]" << false << "untouched" << -7;
        // A segment may match in the middle of a path. The prefix then starts at the match and
        // leaves out the "x." before it.
        QTest::newRow("found inside the path") << "x.canBuses[4].y"
                                               << "canBuses[]" << true << "canBuses[4]" << 5;
    }

    void matchLocationSegment()
    {
        QFETCH(QString, fieldPath);
        QFETCH(QString, segment);
        QFETCH(bool, matched);
        QFETCH(QString, prefix);
        QFETCH(int, index);
        QString gotPrefix = "untouched";
        int gotIndex = -7;
        QCOMPARE(::matchLocationSegment(fieldPath, segment, &gotPrefix, &gotIndex), matched);
        QCOMPARE(gotPrefix, prefix);
        QCOMPARE(gotIndex, index);
        // Both outputs are required. Without one of them the answer is false, even for the rows
        // that match otherwise.
        QVERIFY(!::matchLocationSegment(fieldPath, segment, nullptr, &gotIndex));
        QVERIFY(!::matchLocationSegment(fieldPath, segment, &gotPrefix, nullptr));
    }

    void fieldReaders()
    {
        conflicttest::DashFunctionConfig config;
        QVERIFY(config.ParseFromString(locationDocument().toStdString()));
        // Points into the document, so the document must stay unchanged while it is in use. The
        // identity check further down also needs this very address.
        const google::protobuf::Message *w = &config.wronglist(1);
        QCOMPARE(readStringField(w, "text"), QStringLiteral("Oil"));
        QCOMPARE(readStringField(w, "rawName"), QString());
        QCOMPARE(readStringField(w, "names"), QString());
        QCOMPARE(readStringField(w, "absent"), QString());
        QCOMPARE(readStringField(nullptr, "text"), QString());
        // The reader returns an unsigned number, so -1 arrives as 0xFFFFFFFF. A text that shows
        // the sign has to convert it back.
        QCOMPARE(readIntField(w, "signedId"), 0xFFFFFFFFu);
        QCOMPARE(readIntField(&config.wronglist(1).output(), "outputChannelId"), 4242u);
        QCOMPARE(readIntField(w, "fixedId"), 0u);
        QCOMPARE(readIntField(w, "zigzag"), 0u);
        QCOMPARE(readIntField(w, "ids"), 0u);
        QCOMPARE(readEnumValueName(w, "enumId"), QStringLiteral("SWITCH_TYPE_NONE"));
        QCOMPARE(readEnumValueName(w, "text"), QString());
        QCOMPARE(expandTitle("Signal %index%", 4), QStringLiteral("Signal 4"));
        // The placeholder is matched with its exact case; in any other spelling it stays in the
        // text.
        QCOMPARE(expandTitle("Signal %INDEX%", 4), QStringLiteral("Signal %INDEX%"));
        QCOMPARE(indexedFieldName("canBuses", 12), QStringLiteral("canBuses[12]"));
        QCOMPARE(messageTypeName(config), QStringLiteral("DashFunctionConfig"));
        // Compares addresses and not contents: the function must return the message inside the
        // document, not a copy. An empty prefix means the document itself.
        QCOMPARE(messageAtPrefix(&config, QString()), &config);
        QCOMPARE(messageAtPrefix(&config, "wrongList[1]"), w);
        // An index past the end gives null, and so does a prefix that ends on a field which is no
        // message. Callers have to expect both.
        QCOMPARE(messageAtPrefix(&config, "wrongList[5]"), nullptr);
        QCOMPARE(messageAtPrefix(&config, "wrongList[1].text"), nullptr);
        // An unset sub-message can still be read and gives a pointer, while the check after it
        // confirms that the document did not gain the field.
        QVERIFY(messageAtPrefix(&config, "wrong.output"));
        QVERIFY(!config.has_wrong());
    }

    // The expected text lists the conflicts in order of channel id and, within each, the writers
    // in the order they were collected.
    void findConflicts_data()
    {
        QTest::addColumn<QByteArray>("systemWriters");
        QTest::addColumn<QList<quint32>>("switchIds");
        QTest::addColumn<QString>("expected"); // id:fieldPath|fieldPath;...
        QTest::newRow("none") << QByteArray() << QList<quint32> { 1, 2, 3 } << "";
        // Id 4 sits at the positions 0, 1 and 3 and makes one conflict with three writers. Id 9
        // has a single writer and does not appear.
        QTest::newRow("three writers, one conflict")
            << QByteArray() << QList<quint32> { 4, 4, 9, 4 }
            << "4:switches[0].outputChannel|switches[1].outputChannel|switches[3]."
               "outputChannel";
        // 0x80000000 has to come last, as 2147483648. Compared as a signed number it would be
        // negative and come first.
        QTest::newRow("unsigned order")
            << QByteArray() << QList<quint32> { 7, 0x80000000u, 3, 5, 7, 3, 5, 0x80000000u }
            << "3:switches[2].outputChannel|switches[5].outputChannel;"
               "5:switches[3].outputChannel|switches[6].outputChannel;"
               "7:switches[0].outputChannel|switches[4].outputChannel;"
               "2147483648:switches[1].outputChannel|switches[7].outputChannel";
        QTest::newRow("configuration before system writer")
            << QByteArray("system_writers:\n  - location: GPS\n    channels: [8]\n")
            << QList<quint32> { 8 } << "8:switches[0].outputChannel|#system/GPS/8";
        // The switch list is empty, so the conflict arises from the table alone: two groups that
        // both claim id 6.
        QTest::newRow("system writers among themselves")
            << QByteArray("system_writers:\n  - location: A\n    channels: [6]\n  - "
                          "location: B\n    channelId: 6\n")
            << QList<quint32> {} << "6:#system/A/6|#system/B/6";
    }

    void findConflicts()
    {
        QFETCH(QByteArray, systemWriters);
        QFETCH(QList<quint32>, switchIds);
        QFETCH(QString, expected);

        OutputChannelConflictValidator validator;
        QVERIFY(loadTexts(validator, minimalProfiles,
                          "writers:\n  - path: switches[].outputChannel\n" + systemWriters));
        conflicttest::DashFunctionConfig config;
        for (quint32 id : switchIds)
            addSwitch(config, id);
        QStringList found;
        for (const OutputChannelConflict &c : validator.findConflicts(config)) {
            QStringList paths;
            for (const OutputChannelWriter &w : c.writers) {
                paths << w.fieldPath;
                QCOMPARE(w.channelId, c.channelId);
            }
            // The validator does not know channel names and leaves this field empty.
            QVERIFY(c.channelName.isEmpty());
            found << QStringLiteral("%1:%2").arg(c.channelId).arg(paths.join('|'));
        }
        QCOMPARE(found.join(';'), expected);
    }

    // Ids spread over all four bytes, against a plain map from id to paths.
    void conflictsOfManyWriters()
    {
        OutputChannelConflictValidator validator;
        QVERIFY(loadTexts(validator, minimalProfiles,
                          "writers:\n  - path: switches[].outputChannel\n"));
        conflicttest::DashFunctionConfig config;
        // The map sorts by unsigned id and each list grows in index order, which is the order
        // findConflicts has to produce.
        std::map<quint32, QStringList> expected;
        // A fixed start value makes each run build the same document, so a failure can be
        // repeated. The step below wraps at 32 bits, as unsigned arithmetic does.
        quint32 state = 12345;
        for (int i = 0; i < 3000; ++i) {
            state = state * 1103515245u + 12345u;
            // The factor copies a small number into all four bytes: 2 gives 0x02020202, and adding
            // 1 makes 0x02020203. Sorting by part of the id would then go wrong visibly. With 700
            // possible ids for 3000 switches, an id gets about four writers on average.
            const quint32 id = ((state >> 8) % 700u) * 0x01010101u + 1u;
            addSwitch(config, id);
            // 255 * 0x01010101 + 1 wraps to 0, which no writer holds.
            if (OutputChannelConflictValidator::isAssignableChannelId(id))
                expected[id] << QStringLiteral("switches[%1].outputChannel").arg(i);
        }
        QList<OutputChannelConflict> wanted;
        for (const auto &[id, paths] : expected) {
            // An id held by one writer is not a conflict, so it must be missing from the result.
            if (paths.size() < 2)
                continue;
            OutputChannelConflict c { id, {}, {} };
            for (const QString &path : paths)
                c.writers.append({ id, path, "" });
            wanted.append(c);
        }
        QList<OutputChannelConflict> found = validator.findConflicts(config);
        for (OutputChannelConflict &c : found) {
            // The reference holds no location texts, so they are removed from the result before
            // the comparison; other tests cover them.
            for (OutputChannelWriter &w : c.writers)
                w.location.clear();
        }
        // Keeps the comparison from passing on two nearly empty lists.
        QVERIFY(wanted.size() > 100);
        QCOMPARE(found, wanted);
    }

    // The presenter keeps sites and builds texts on demand: they must be the collected ones.
    void sitesGiveTheCollectedWriters()
    {
        for (const auto &[writersTable, name] :
             { std::pair { ShippedDashWriters, Dash }, std::pair { ShippedZaziWriters, Zazi } }) {
            OutputChannelConflictValidator validator;
            QVERIFY(validator.load(ShippedProfiles, writersTable, name));
            conflicttest::ZaziFunctionConfig zazi;
            conflicttest::DashFunctionConfig dash;
            google::protobuf::Message &config
                = name == Dash ? static_cast<google::protobuf::Message &>(dash) : zazi;
            // Few distinct ids, some shared with system writers: many conflicts.
            const quint32 systemId = validator.systemWriters().at(3).channelId;
            // Every eleventh leaf takes the id of a system writer and the others cycle through 37
            // ids from 100 to 136. Leaf 3 and leaf 40, for instance, both get 103 and so conflict.
            quint32 serial = 0;
            fillWriterPaths(validator, config, [&] {
                ++serial;
                return serial % 11 == 0 ? systemId : 100 + serial % 37;
            });

            const QList<OutputChannelWriter> writers = validator.collectAllWriters(config);
            // Sites are taken from the same unchanged document as the writers, so entry i of one
            // must describe entry i of the other, system writers included.
            const OutputChannelConflictValidator::WriterSites sites
                = validator.collectWriterSites(config);
            QCOMPARE(sites.size(), writers.size());
            for (qsizetype i = 0; i < writers.size(); ++i) {
                QCOMPARE(sites.channelId(i), writers.at(i).channelId);
                // The path is rebuilt from the sites alone. The location needs the document as
                // well, because it shows names stored there.
                QCOMPARE(OutputChannelConflictValidator::fieldPathAt(sites, i),
                         writers.at(i).fieldPath);
                QCOMPARE(OutputChannelConflictValidator::locationAt(config, sites, i),
                         writers.at(i).location);
                QCOMPARE(OutputChannelConflictValidator::writerAt(config, sites, i), writers.at(i));
            }
            const QList<OutputChannelConflict> conflicts = validator.findConflicts(config);
            QVERIFY(conflicts.size() > 10);
            // The presenter's route, which sorts the sites by channel and then groups them, has to
            // give the same conflicts in the same order as findConflicts.
            QCOMPARE(OutputChannelConflictValidator::conflictsAmong(
                         config, sites, OutputChannelConflictValidator::channelOrder(sites)),
                     conflicts);

            // Elements gone from the document since the sites were taken: the label, no crash.
            config.Clear();
            // The sites outlive the content they were taken from. Asking for a writer must still
            // work, with the same path as before, so a site must not depend on elements that the
            // clearing removed.
            for (qsizetype i = 0; i < sites.size(); ++i) {
                const OutputChannelWriter writer
                    = OutputChannelConflictValidator::writerAt(config, sites, i);
                QCOMPARE(writer.fieldPath, writers.at(i).fieldPath);
                QCOMPARE(writer.location,
                         OutputChannelConflictValidator::locationAt(config, sites, i));
            }
        }
    }

    void conflictsOfOtherDocumentsAndEmptyTables()
    {
        conflicttest::DashFunctionConfig dash;
        addSwitch(dash, 4);
        addSwitch(dash, 4);
        // Never loaded, so it has no entries and no system writers. The two switches with id 4 go
        // unnoticed and nothing is reported.
        OutputChannelConflictValidator empty;
        QVERIFY(empty.collectAllWriters(dash).isEmpty());
        QVERIFY(empty.findConflicts(dash).isEmpty());

        // Entries of another document kind contribute nothing; the system writers still count.
        OutputChannelConflictValidator validator;
        // The entries belong to Zazi while the document is a Dash one. Its two switches are not
        // walked, and the two system writers with id 6 make the one conflict.
        QVERIFY(loadTexts(validator, minimalProfiles,
                          "writers:\n  - path: switches[].outputChannel\n  - path: "
                          "switches[].outputChannel\nsystem_writers:\n  - location: A\n    "
                          "channels: [6, 6]\n",
                          Zazi));
        const QList<OutputChannelWriter> writers = validator.collectAllWriters(dash);
        QCOMPARE(writers.size(), 2);
        QCOMPARE(writers.at(0).fieldPath, QStringLiteral("#system/A/6"));
        QCOMPARE(validator.findConflicts(dash).size(), 1);

        // One field matched by two entries is two writers.
        conflicttest::ZaziFunctionConfig zazi;
        // A single field with a single id: the conflict below comes entirely from the table
        // listing its path twice.
        zazi.mutable_lambdaheadercontrol()->set_outputchannelid(12);
        OutputChannelConflictValidator twice;
        QVERIFY(loadTexts(twice, minimalProfiles,
                          "writers:\n  - path: lambdaHeaderControl.outputChannelId\n  - path: "
                          "lambdaHeaderControl.outputChannelId\n",
                          Zazi));
        const QList<OutputChannelConflict> conflicts = twice.findConflicts(zazi);
        QCOMPARE(conflicts.size(), 1);
        // Both writers have the same field path, so a conflict does not imply two different
        // fields.
        QCOMPARE(conflicts.at(0).writers.size(), 2);
        QCOMPARE(twice.collectAllWriters(zazi).size(), 2);
    }
};

// Supplies a main function with an application object but no GUI, so the tests run without a
// display. The moc output is included after it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestOutputChannelConflictValidator)
#include "tst_outputchannelconflictvalidator.moc"
