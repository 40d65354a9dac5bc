/*
 * Drives ChannelPreferencesPresenter over a small SQL catalogue and reads the outcome back through
 * its list model. The harness supplies the channel manager, and overrides made on the presenter
 * appear as new role values in the rows. Roles are written as raw numbers: 256 is the channel id,
 * 261 the name, 265 the unit in force, and 284 to 287 the available units, low-pass frequency,
 * decimal places and export mark. Each test declares the harness before the presenter, so the
 * manager outlives the presenter that holds its pointer.
 */
#include "catalogueharness.h"
#include "channelpreferenceslistmodel.h"
#include "channelpreferencespresenter.h"
#include "messages.pb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zktest;

namespace {

constexpr uint32_t Temp = VersionBit | 102;
// Same base as Temp with a 1 from bit 16 up: (1 << 16) | 102 is 65638, whose low 16 bits are again
// 102.
constexpr uint32_t Temp2 = VersionBit | (1u << 16) | 102;
constexpr uint32_t Speed = VersionBit | 144;
constexpr uint32_t Beacon = EventBit | VersionBit | 3;

// The unit tables come first in the script, then the channels. The chained arg() calls fill %1 to
// %4 in order, so they must follow the order of the rows.
QString catalogueSql()
{
    return unitTablesSql()
        + QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, units_id, dec_places, lowpass_frequency_hz,
    is_event)
VALUES (%1, 'Oil Temp', 'degC', 1, 1, 10, 0), (%2, 'Oil Temp 2', 'degC', 1, 1, 10, 0),
       (%3, 'Speed', 'km/h', 3, 0, 0, 0), (%4, 'Beacon', '', 0, 0, 0, 1);
)")
              .arg(Temp)
              .arg(Temp2)
              .arg(Speed)
              .arg(Beacon);
}

// Scans the rows for a channel id under role 256. If none matches, the index returned is invalid
// and its data() is an invalid QVariant, which converts to 0, false or an empty list.
QModelIndex rowFor(const QAbstractItemModel *model, uint32_t id)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex i = model->index(row, 0);
        if (i.data(256).toUInt() == id)
            return i;
    }
    return {};
}

} // namespace

class TestChannelPreferencesPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelRowsAndRoles()
    {
        CatalogueHarness c(catalogueSql());
        auto user = std::make_shared<api::Channels>();
        user->add_channels()->set_id(UserBit | 1);
        c->setUserChannelsFromProtobuf(user);

        ChannelPreferencesPresenter presenter(c.manager.get());
        QAbstractItemModel *model = presenter.channels();
        QVERIFY(model);
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // UNASSIGNED and the three channels; no events, no user channels.
        QCOMPARE(model->rowCount(), 4);
        QVERIFY(!rowFor(model, Beacon).isValid());
        QVERIFY(!rowFor(model, UserBit | 1).isValid());

        const QHash<int, QByteArray> roles = model->roleNames();
        QCOMPARE(roles.value(284), QByteArray("availableUnits"));
        QCOMPARE(roles.value(287), QByteArray("exportEnabled"));
        QCOMPARE(roles.value(261), QByteArray("name"));

        const QModelIndex temp = rowFor(model, Temp);
        // The list holds what the current unit can be converted to, not the unit itself: degC
        // offers degF only.
        QCOMPARE(temp.data(284).toStringList(), QStringList { "degF" });
        QCOMPARE(temp.data(285).toDouble(), 10.0);
        QCOMPARE(temp.data(286).toInt(), 1);
        QCOMPARE(temp.data(287).toBool(), false);
        QCOMPARE(temp.data(261).toString(), QStringLiteral("Oil Temp"));
        QCOMPARE(rowFor(model, 0).data(284).toStringList(), QStringList());

        // Without a manager the model must stay usable and simply be empty, even of role names.
        ChannelPreferencesListModel bare(nullptr);
        QVERIFY(!bare.data(bare.index(0, 0), 284).isValid());
        QVERIFY(bare.roleNames().isEmpty());
    }

    void changesReachTheRows()
    {
        CatalogueHarness c(catalogueSql());
        ChannelPreferencesPresenter presenter(c.manager.get());
        QAbstractItemModel *model = presenter.channels();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // Only the low 16 bits travel: both instances of base 102 change.
        presenter.overrideChannelUnit(Temp2 | 0x0E000000u, QStringLiteral("degF"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rowFor(model, Temp).data(265).toString(), QStringLiteral("degF"));
        QCOMPARE(rowFor(model, Temp2).data(265).toString(), QStringLiteral("degF"));
        // The list follows the unit in force: once degF is set there is no further conversion to
        // offer.
        QCOMPARE(rowFor(model, Temp).data(284).toStringList(), QStringList());

        // Set through one instance and read through the other, since both share base 102. The
        // reset returns to the catalogue's 1.
        presenter.overrideDecimalPlaces(Temp, 4);
        QCOMPARE(rowFor(model, Temp2).data(286).toInt(), 4);
        presenter.resetDecimalPlaces(Temp);
        QCOMPARE(rowFor(model, Temp2).data(286).toInt(), 1);

        presenter.overrideLowpassFilterHz(Speed, 25);
        QCOMPARE(rowFor(model, Speed).data(285).toDouble(), 25.0);
        presenter.clearLowpassFilterHz(Speed);
        QCOMPARE(rowFor(model, Speed).data(285).toDouble(), 0.0);
        // Temp's catalogue value of 10 differs from both the override of 3 and from 0, so reading
        // 10 shows that the catalogue value came back.
        presenter.overrideLowpassFilterHz(Temp, 3);
        presenter.resetAllFilters();
        QCOMPARE(rowFor(model, Temp).data(285).toDouble(), 10.0);

        // The export mark takes the whole identifier.
        presenter.setExportEnabled(Temp2, true);
        QVERIFY(rowFor(model, Temp2).data(287).toBool());
        QVERIFY(!rowFor(model, Temp).data(287).toBool());

        // This override is keyed by unit name rather than by channel, so it reaches Speed through
        // its km/h.
        presenter.overrideUnit(QStringLiteral("km/h"), QStringLiteral("mph"));
        QCOMPARE(rowFor(model, Speed).data(265).toString(), QStringLiteral("mph"));
    }

    void conversionsForUnitName()
    {
        CatalogueHarness c(catalogueSql());
        ChannelPreferencesPresenter presenter(c.manager.get());
        // Conversions run one way and the name is matched with its case: bar leads to kPa, but kPa
        // leads nowhere.
        QCOMPARE(presenter.conversionsForUnitName("bar"), QStringList({ "kPa", "psi" }));
        QCOMPARE(presenter.conversionsForUnitName("BAR"), QStringList());
        QCOMPARE(presenter.conversionsForUnitName("kPa"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestChannelPreferencesPresenter)
#include "tst_channelpreferencespresenter.moc"
