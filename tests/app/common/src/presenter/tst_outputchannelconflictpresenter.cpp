/*
 * Feeds small protobuf documents to OutputChannelConflictPresenter and checks which output
 * channels it reports as written more than once, how it publishes that result and when it raises
 * toasts. A scan, run at once or after a delay, updates the conflict list, raises scanRevision and
 * emits signals that the fixture records in m_signals, while a spy on the shared ToastManager
 * catches the toasts. Channel names come from a fake catalogue, which tests change and then
 * announce. Each test gets a new presenter, so revision numbers and remembered toasts do not carry
 * over.
 */
#include "conflictfixture.h"
#include "outputchannelconflictlistmodel.h"
#include "outputchannelconflictpresenter.h"
#include "toastmanager.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zktest;
using Document = std::shared_ptr<google::protobuf::Message>;

namespace {

// A display document whose switches write the given channels, in order.
Document switches(std::initializer_list<quint32> ids)
{
    auto config = std::make_shared<conflicttest::DashFunctionConfig>();
    for (quint32 id : ids)
        addSwitch(*config, id);
    return config;
}

// Gives each writer a made-up field path beside its location, so "A" becomes path "A.path" with
// location "A". The two differ, so a model that showed paths instead of locations would fail.
OutputChannelConflict conflict(quint32 id, const QString &name, const QStringList &locations)
{
    OutputChannelConflict c { id, name, {} };
    for (const QString &location : locations)
        c.writers.append({ id, location + ".path", location });
    return c;
}

const QString switchLocation = QStringLiteral("SWITCH_TYPE_NONE \u2192 Switch Output");

} // namespace

class TestOutputChannelConflictPresenter : public QObject
{
    Q_OBJECT

    FakeChannels m_channels;
    std::unique_ptr<OutputChannelConflictPresenter> m_presenter;
    std::unique_ptr<QSignalSpy> m_toasts;
    // Holds one string per emission in the order received, so a single list comparison checks
    // values, order and the absence of extra signals.
    QStringList m_signals;

    OutputChannelConflictPresenter &presenter() { return *m_presenter; }

    // A toast with the wrong type or duration adds an extra string instead of failing here, so the
    // caller's comparison fails: one bad toast gives two entries.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &toast : *m_toasts) {
            texts << toast.at(0).toString();
            if (toast.at(1).toInt() != ToastManager::Warning || toast.at(2).toInt() != 6000)
                texts << "wrong type or duration";
        }
        return texts;
    }

private slots:
    void init()
    {
        // m_channels lives as long as the test object, so a name that one test adds, such as the
        // one for 40, would otherwise be known in the next. Ids 1 to 20 become Ch1 to Ch20; higher
        // ids stay unnamed until a test adds them.
        m_channels.names.clear();
        for (quint32 id = 1; id <= 20; ++id)
            m_channels.names.insert(id, QStringLiteral("Ch%1").arg(id));
        m_presenter = std::make_unique<OutputChannelConflictPresenter>(&m_channels, ShippedProfiles,
                                                                       ShippedDashWriters, Dash);
        m_toasts = std::make_unique<QSignalSpy>(&ToastManager::instance(),
                                                &ToastManager::toastRequested);
        m_signals.clear();
        auto *p = m_presenter.get();
        connect(p, &OutputChannelConflictPresenter::hasConflictsChanged, this,
                [this](bool v) { m_signals << QStringLiteral("has=%1").arg(v); });
        connect(p, &OutputChannelConflictPresenter::conflictCountChanged, this,
                [this](int v) { m_signals << QStringLiteral("count=%1").arg(v); });
        connect(p, &OutputChannelConflictPresenter::scanRevisionChanged, this,
                [this](int v) { m_signals << QStringLiteral("revision=%1").arg(v); });
        connect(p, &OutputChannelConflictPresenter::conflictsChanged, this,
                [this] { m_signals << QStringLiteral("conflicts"); });
    }

    void cleanup()
    {
        // With the reset here, the old presenter is gone before init() builds the next one.
        // Assigning over it would construct the new one first, while the old one still existed.
        m_toasts.reset();
        m_presenter.reset();
    }

    void modelRolesAndSummaries()
    {
        OutputChannelConflictListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The second id has its top bit set, above 2147483647, and must come back through the role
        // as the same unsigned number.
        model.setConflicts(
            { conflict(5, "Oil", { "A", "B" }), conflict(0x80000001u, "X", { "C" }) });
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowCount(model.index(0)), 0);

        const QModelIndex first = model.index(0);
        QCOMPARE(model.data(first, OutputChannelConflictListModel::ChannelIdRole),
                 QVariant::fromValue<quint32>(5));
        QCOMPARE(model.data(first, OutputChannelConflictListModel::ChannelNameRole),
                 QVariant(QStringLiteral("Oil")));
        QCOMPARE(model.data(first, OutputChannelConflictListModel::WriterCountRole),
                 QVariant::fromValue<qint64>(2));
        QCOMPARE(model.data(first, OutputChannelConflictListModel::WritersRole).toStringList(),
                 QStringList({ "A", "B" }));
        QCOMPARE(model.data(first, OutputChannelConflictListModel::SummaryRole).toString(),
                 QStringLiteral("\u2022 A\n\u2022 B"));
        const QModelIndex second = model.index(1);
        QCOMPARE(model.data(second, OutputChannelConflictListModel::ChannelIdRole).toUInt(),
                 0x80000001u);
        QCOMPARE(model.data(second, OutputChannelConflictListModel::SummaryRole).toString(),
                 QStringLiteral("\u2022 C"));

        // The model's roles run from 257 to 261, so 256, which is Qt::UserRole, and 262 sit just
        // outside at either end.
        for (int role : { int(Qt::DisplayRole), 256, 262 })
            QVERIFY(!model.data(first, role).isValid());
        QVERIFY(
            !model.data(QModelIndex(), OutputChannelConflictListModel::ChannelIdRole).isValid());
        QVERIFY(
            !model.data(model.index(2), OutputChannelConflictListModel::ChannelIdRole).isValid());

        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.size(), 5);
        QCOMPARE(roles.value(257), QByteArray("channelId"));
        QCOMPARE(roles.value(258), QByteArray("channelName"));
        QCOMPARE(roles.value(259), QByteArray("writerCount"));
        QCOMPARE(roles.value(260), QByteArray("writers"));
        QCOMPARE(roles.value(261), QByteArray("summary"));

        // Hands the model its own list, then an empty one. Both count as full resets, even though
        // the first changes nothing: one from above plus these two makes 3.
        model.setConflicts(model.conflicts());
        model.setConflicts({});
        QCOMPARE(resets.size(), 3);
        QCOMPARE(model.rowCount(), 0);
    }

    void publishSignalsAndProperties()
    {
        QCOMPARE(presenter().scanRevision(), 0);
        QCOMPARE(presenter().model(),
                 presenter().property("model").value<OutputChannelConflictListModel *>());
        QAbstractItemModelTester tester(presenter().model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Channels 4 and 5 have two writers each, hence a count of 2. The property signals come
        // before the revision, and conflictsChanged comes last.
        presenter().scanConfig(switches({ 4, 4, 5, 5 }));
        QCOMPARE(m_signals, QStringList({ "has=1", "count=2", "revision=1", "conflicts" }));
        QVERIFY(presenter().hasConflicts());
        QCOMPARE(presenter().conflictCount(), 2);
        QCOMPARE(presenter().model()->rowCount(), 2);
        QCOMPARE(presenter().conflicts().at(0).channelName, QStringLiteral("Ch4"));

        // The same conflicts again: no property signals, still a publish.
        m_signals.clear();
        presenter().scanConfig(switches({ 4, 4, 5, 5 }));
        QCOMPARE(m_signals, QStringList({ "revision=2", "conflicts" }));

        // Two to three: both property signals, though hasConflicts stays true.
        m_signals.clear();
        presenter().scanConfig(switches({ 4, 4, 5, 5, 6, 6 }));
        QCOMPARE(m_signals, QStringList({ "has=1", "count=3", "revision=3", "conflicts" }));

        // A foreign document is ignored; a null one clears.
        m_signals.clear();
        auto zazi = std::make_shared<conflicttest::ZaziFunctionConfig>();
        presenter().scanConfig(zazi);
        presenter().scheduleScan(zazi);
        // Scheduling a null document publishes nothing at once, unlike scanConfig(nullptr) below,
        // which clears.
        presenter().scheduleScan(nullptr);
        QVERIFY(m_signals.isEmpty());
        presenter().scheduleScan(switches({ 9, 9 }));
        presenter().scanConfig(nullptr);
        QCOMPARE(m_signals, QStringList({ "has=0", "count=0", "revision=4", "conflicts" }));
        QVERIFY(!presenter().hasConflicts());
        QCOMPARE(presenter().conflictCount(), 0);
        // The pending document went with the clear.
        QTest::qWait(OutputChannelConflictPresenter::ScanDelayMs + 150);
        // The wait above outlasts the scan delay, so a scan still pending would have made this 5.
        QCOMPARE(presenter().scanRevision(), 4);
    }

    void debounceScansTheLatestDocumentOnce()
    {
        presenter().scheduleScan(switches({ 1, 1 }));
        QTest::qWait(100);
        // Restarts the delay and replaces the document for channel 1. The clock starts after it,
        // so a scan still timed from the first call would come about 100 ms too early and fail the
        // elapsed check.
        presenter().scheduleScan(switches({ 2, 2 }));
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(presenter().scanRevision(), 1, 2000);
        QVERIFY2(clock.elapsed() >= OutputChannelConflictPresenter::ScanDelayMs - 20,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(presenter().conflicts().size(), 1);
        QCOMPARE(presenter().conflicts().at(0).channelId, 2u);
        // Another full delay passes to show that the replaced document is not scanned later on its
        // own.
        QTest::qWait(OutputChannelConflictPresenter::ScanDelayMs + 100);
        QCOMPARE(presenter().scanRevision(), 1);
    }

    void debounceIgnoresForeignDocuments()
    {
        presenter().scheduleScan(switches({ 3, 3 }));
        // The foreign document neither takes the place of the pending one nor cancels it, so
        // channel 3 is still scanned.
        presenter().scheduleScan(std::make_shared<conflicttest::ZaziFunctionConfig>());
        QTRY_COMPARE_WITH_TIMEOUT(presenter().scanRevision(), 1, 2000);
        QCOMPARE(presenter().conflicts().at(0).channelId, 3u);
    }

    void toastsShowTheFirstThreeAndTheRest()
    {
        // The document lists 9, 2, 7, 5, 3, but conflicts are ordered by channel id. Toasts
        // therefore go to 2, 3 and 5, and a fourth one counts the remaining 7 and 9.
        presenter().scanConfig(switches({ 9, 9, 2, 2, 7, 7, 5, 5, 3, 3 }));
        const QString line = QStringLiteral("\u2022 ") + switchLocation;
        const QString first
            = QStringLiteral("Output channel conflict: \"Ch2\"\n") + line + "\n" + line;
        QCOMPARE(toastTexts(),
                 QStringList({ first, QString(first).replace("Ch2", "Ch3"),
                               QString(first).replace("Ch2", "Ch5"),
                               "+2 more output channel conflicts. Click the warning indicator to "
                               "view all." }));

        // Same field paths, other locations: no new toast.
        m_toasts->clear();
        auto renamed = std::static_pointer_cast<conflicttest::DashFunctionConfig>(
            switches({ 9, 9, 2, 2, 7, 7, 5, 5, 3, 3 }));
        // Entry 0 writes channel 9, the highest id, so its conflict is the last in the list. The
        // new type changes the location text while the path switches[0].outputChannel stays, and
        // remembered toasts go by path.
        renamed->mutable_switches(0)->set_type(conflicttest::SWITCH_TYPE_TOGGLE);
        presenter().scanConfig(renamed);
        QVERIFY(
            presenter().conflicts().last().writers.at(0).location.startsWith("SWITCH_TYPE_TOGGLE"));
        QCOMPARE(m_toasts->size(), 0);
    }

    void toastMemory_data()
    {
        QTest::addColumn<bool>("clearBetween");
        QTest::addColumn<int>("toasts");
        // The first scan raises a toast for channel 4 and the second finds no conflict. When the
        // conflict returns in the third it is still remembered and stays silent, giving 1;
        // clearConflicts() in between forgets it, giving 2.
        QTest::newRow("conflicts gone and back") << false << 1;
        QTest::newRow("cleared between") << true << 2;
    }

    void toastMemory()
    {
        QFETCH(bool, clearBetween);
        QFETCH(int, toasts);
        presenter().scanConfig(switches({ 4, 4 }));
        presenter().scanConfig(switches({ 4, 5 }));
        if (clearBetween)
            presenter().clearConflicts();
        presenter().scanConfig(switches({ 4, 4 }));
        QCOMPARE(m_toasts->size(), toasts);
    }

    void toastsWaitForChannelNames()
    {
        // Channel 40 has no catalogue name, so it appears in hexadecimal as 0x28. One unnamed
        // conflict holds back the whole batch, including the toast for the named Ch4.
        presenter().scanConfig(switches({ 4, 4, 40, 40 }));
        QCOMPARE(presenter().conflicts().at(1).channelName, QStringLiteral("0x28"));
        QCOMPARE(presenter().model()->data(presenter().model()->index(1),
                                           OutputChannelConflictListModel::ChannelNameRole),
                 QVariant(QStringLiteral("0x28")));
        QCOMPARE(m_toasts->size(), 0);

        // The catalogue learns the name: names refresh, the held toasts follow.
        m_signals.clear();
        m_channels.names.insert(40, "Boost");
        m_channels.announce();
        // A name change refreshes the texts without a new scan, so neither the revision nor the
        // count is signalled.
        QCOMPARE(m_signals, QStringList({ "conflicts" }));
        QCOMPARE(presenter().conflicts().at(1).channelName, QStringLiteral("Boost"));
        QCOMPARE(m_toasts->size(), 2);
        QVERIFY(toastTexts().at(1).startsWith("Output channel conflict: \"Boost\""));

        // Still unknown at the next change: shown by number.
        m_toasts->clear();
        presenter().scanConfig(switches({ 41, 41 }));
        QCOMPARE(m_toasts->size(), 0);
        // An empty name counts as no name. The toast waits for one catalogue change and is then
        // shown even so, here as 0x29.
        m_channels.names.insert(41, "");
        m_channels.announce();
        QCOMPARE(toastTexts().size(), 1);
        QVERIFY(toastTexts().at(0).startsWith("Output channel conflict: \"0x29\""));
        m_channels.announce();
        QCOMPARE(m_toasts->size(), 1);

        // A clear drops held toasts.
        m_toasts->clear();
        // The toast is held first, since 42 is unnamed; naming it after the clear would release
        // the toast if it were still waiting.
        presenter().scanConfig(switches({ 42, 42 }));
        presenter().clearConflicts();
        m_channels.names.insert(42, "Late");
        m_channels.announce();
        QCOMPARE(m_toasts->size(), 0);
    }

    void invokables()
    {
        // Entries 0 and 1 write channel 4, entry 2 writes channel 6 and entry 3 holds channel 0.
        // The analog input added below also writes 6, so that conflict spans two kinds of writer.
        auto config
            = std::static_pointer_cast<conflicttest::DashFunctionConfig>(switches({ 4, 4, 6, 0 }));
        config->mutable_analog()->add_voltageconfigs()->set_channelid(6);
        presenter().scanConfig(config);
        // Picks one built-in writer by position, so the validator's list needs at least 31
        // entries. Its channel has that single writer and therefore no conflict.
        const uint gps = presenter().validator().systemWriters().at(30).channelId;

        QVERIFY(presenter().isOutputConflict(4));
        QVERIFY(presenter().isOutputConflict(6));
        QVERIFY(!presenter().isOutputConflict(gps));
        QVERIFY(!presenter().isOutputConflict(99));

        QCOMPARE(presenter().writersForChannel(4), QStringList({ switchLocation, switchLocation }));
        QCOMPARE(presenter().writersForChannel(6),
                 QStringList({ "Voltage Channel 1 \u2192 Analog Voltage", switchLocation }));
        QCOMPARE(presenter().writersForChannel(gps),
                 QStringList({ presenter().validator().systemWriters().at(30).location }));
        QVERIFY(presenter().writersForChannel(99).isEmpty());

        QVERIFY(presenter().isFieldConflicted("switches[0].outputChannel"));
        QVERIFY(presenter().isFieldConflicted("analog.voltageConfigs[0].channelId"));
        QVERIFY(!presenter().isFieldConflicted("switches[3].outputChannel"));
        QVERIFY(!presenter().isFieldConflicted("switches[9].outputChannel"));

        // These answers depend on the shape of the path and not on the scanned document:
        // frequencyConfigs[2] does not exist in it, yet it is accepted, while type is not a
        // channel field.
        QVERIFY(presenter().isWriterField("switches[3].outputChannel"));
        QVERIFY(presenter().isWriterField("analog.frequencyConfigs[2].digitalChannelId"));
        QVERIFY(!presenter().isWriterField("switches[3].type"));

        QVERIFY(!presenter().isConfiguredChannel(0));
        QVERIFY(!presenter().isConfiguredChannel(0x21000002));
        // 12345 has neither a catalogue name nor a writer in the document, yet it counts as
        // configured, so the answer comes from neither of them.
        QVERIFY(presenter().isConfiguredChannel(12345));

        // Asks whether a writer other than the given field already uses the channel. For 4,
        // switches[1] does. The built-in writer counts for gps too, unless the given field is that
        // writer's own path. Zero is exempt, although switches[3] holds it.
        QVERIFY(presenter().wouldConflict(4, "switches[0].outputChannel"));
        QVERIFY(presenter().wouldConflict(gps, "switches[0].outputChannel"));
        QVERIFY(!presenter().wouldConflict(
            gps, presenter().validator().systemWriters().at(30).fieldPath));
        QVERIFY(!presenter().wouldConflict(99, "x"));
        QVERIFY(!presenter().wouldConflict(0, "x"));

        // One writer only: no conflict, and its own field would not conflict.
        presenter().scanConfig(switches({ 8 }));
        QCOMPARE(presenter().writersForChannel(8), QStringList({ switchLocation }));
        QVERIFY(!presenter().isFieldConflicted("switches[0].outputChannel"));
        QVERIFY(!presenter().wouldConflict(8, "switches[0].outputChannel"));
        QVERIFY(presenter().wouldConflict(8, "switches[1].outputChannel"));

        // The field index follows every publish.
        presenter().scanConfig(switches({ 9, 9 }));
        QVERIFY(presenter().isFieldConflicted("switches[0].outputChannel"));
        presenter().scanConfig(switches({ 9, 10 }));
        QVERIFY(!presenter().isFieldConflicted("switches[0].outputChannel"));
        presenter().clearConflicts();
        QVERIFY(!presenter().isFieldConflicted("switches[0].outputChannel"));
        QVERIFY(presenter().writersForChannel(9).isEmpty());
    }

    // The queries answer for every writer of the scan, conflicting or not, nested or not.
    void queriesCoverEveryWriter()
    {
        auto config = std::make_shared<conflicttest::DashFunctionConfig>();
        quint32 serial = 0;
        for (int b = 0; b < 2; ++b) {
            auto *bus = config->add_canbuses();
            bus->set_address(b ? "can1" : "can0");
            bus->set_name(b ? "Chassis" : "");
            for (int g = 0; g < 2; ++g) {
                auto *group = bus->add_receivegroups();
                group->set_name(g ? "Group" : "");
                for (int m = 0; m < 3; ++m) {
                    auto *message = group->add_configs();
                    message->set_canid(m ? 0x100 + m : 0);
                    for (int s = 0; s < 4; ++s) {
                        auto *signal = message->add_signalconfigs();
                        signal->set_bitstart(s * 8);
                        signal->set_dbcsignalname(s % 2 ? "Speed" : "");
                        // serial is raised before the test, so it runs from 1 to 48 over the 2 x 2
                        // x 3 x 4 signals. The nine multiples of 5 write channel 7, and the others
                        // get unique ids from 101 to 148.
                        signal->set_channelid(++serial % 5 == 0 ? 7 : 100 + serial);
                    }
                }
            }
        }
        addSwitch(*config, 7);
        addSwitch(*config, 200);
        presenter().scanConfig(config);

        // The expected answers are worked out by plainly grouping the validator's own list, apart
        // from the presenter's lookups. Appending keeps the order, which writersForChannel() must
        // reproduce.
        const QList<OutputChannelWriter> writers
            = presenter().validator().collectAllWriters(*config);
        QHash<quint32, QList<OutputChannelWriter>> byChannel;
        for (const OutputChannelWriter &writer : writers)
            byChannel[writer.channelId].append(writer);
        // Without this check, the loop below could pass on channels with single writers alone.
        QVERIFY(byChannel.value(7).size() > 2);
        for (const OutputChannelWriter &writer : writers) {
            const QList<OutputChannelWriter> &same = byChannel.value(writer.channelId);
            QStringList locations;
            bool other = false;
            for (const OutputChannelWriter &w : same) {
                locations.append(w.location);
                other = other || w.fieldPath != writer.fieldPath;
            }
            QCOMPARE(presenter().writersForChannel(writer.channelId), locations);
            QCOMPARE(presenter().isFieldConflicted(writer.fieldPath), same.size() > 1);
            QCOMPARE(presenter().wouldConflict(writer.channelId, writer.fieldPath), other);
            QCOMPARE(presenter().isOutputConflict(writer.channelId), same.size() > 1);
        }
        QCOMPARE(presenter().conflicts().at(0).channelId, 7u);
        QCOMPARE(presenter().conflicts().at(0).writers.size(), byChannel.value(7).size());
    }

    void failedLoadFindsNothing()
    {
        // A null string takes the place of ShippedProfiles. The scan still publishes, so the
        // revision reaches 1, but no writer field is recognised and a document that normally
        // conflicts gives nothing.
        OutputChannelConflictPresenter broken(&m_channels, QString(), ShippedDashWriters, Dash);
        broken.scanConfig(switches({ 4, 4 }));
        QCOMPARE(broken.scanRevision(), 1);
        QVERIFY(!broken.hasConflicts());
        QVERIFY(!broken.isWriterField("switches[0].outputChannel"));

        // Here the last argument, Dash, is replaced instead. The document is then ignored like a
        // foreign one, so the revision stays 0.
        OutputChannelConflictPresenter unnamed(&m_channels, ShippedProfiles, ShippedDashWriters,
                                               QString());
        unnamed.scanConfig(switches({ 4, 4 }));
        QCOMPARE(unnamed.scanRevision(), 0);
    }

    void qmlBindingFollowsPublishes()
    {
        QQmlEngine engine;
        // Set before create(), because the bindings look the name up when they are first
        // evaluated. The context does not own the presenter; the engine ends with this function,
        // before cleanup() destroys the presenter.
        engine.rootContext()->setContextProperty("outputChannelConflictPresenter",
                                                 m_presenter.get());
        QQmlComponent component(&engine);
        // QML tracks property reads, not what an invokable call uses inside. Reading scanRevision
        // makes the bindings run again after a publish; ">= 0" and "* 0" bring in that read
        // without changing the result.
        component.setData(
            "import QtQml\n"
            "QtObject {\n"
            "    property bool conflicted: outputChannelConflictPresenter.scanRevision"
            " >= 0 && outputChannelConflictPresenter.isOutputConflict(7)\n"
            "    property int rows: outputChannelConflictPresenter.model.rowCount()"
            " + outputChannelConflictPresenter.scanRevision * 0\n"
            "}\n",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("conflicted").toBool(), false);
        presenter().scanConfig(switches({ 7, 7 }));
        QCOMPARE(object->property("conflicted").toBool(), true);
        QCOMPARE(object->property("rows").toInt(), 1);
        // Clearing has to raise the revision too, or the binding would keep its old value.
        presenter().clearConflicts();
        QCOMPARE(object->property("conflicted").toBool(), false);
    }
};

QTEST_MAIN(TestOutputChannelConflictPresenter)
#include "tst_outputchannelconflictpresenter.moc"
