/*
 * Tests the user's channel preferences, which are kept in an SQLite database beside the channel
 * catalogue: display units, decimal places, lowpass frequency and export marks. A setter on the
 * manager stores the preference, the affected records are read again, and signals tell which
 * channels changed. Units, decimal places and lowpass are set by base id and reach every instance
 * of a channel, while an export mark belongs to one full id. Later tests move the whole database
 * in and out as bytes or files and check that a refused or failed transfer leaves the earlier
 * preferences alone.
 */
#include "catalogueharness.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <cmath>

using namespace zktest;

namespace {

// Temp and Temp2 share base id 102 and differ only in the instance number held from bit 16 up.
// That also makes Temp2 the largest of the four ids, which matters wherever sorted ids are
// compared.
constexpr uint32_t Temp = VersionBit | 102;
constexpr uint32_t Temp2 = VersionBit | (1u << 16) | 102;
constexpr uint32_t Speed = VersionBit | 144;
constexpr uint32_t Other = VersionBit | 150;

// The arg() calls bind to the literal alone, not to the joined string, so any percent sign in the
// unit tables' SQL stays untouched. Speed starts without a lowpass frequency, and "Other Temp" has
// the units of Temp under another base id.
QString catalogueSql()
{
    return unitTablesSql()
        + QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, units_id, dec_places, lowpass_frequency_hz)
VALUES (%1, 'Oil Temp', 'degC', 1, 1, 10), (%2, 'Oil Temp 2', 'degC', 1, 1, 10),
       (%3, 'Speed', 'km/h', 3, 0, 0), (%4, 'Other Temp', 'degC', 1, 2, 0);
)")
              .arg(Temp)
              .arg(Temp2)
              .arg(Speed)
              .arg(Other);
}

// Looks the row up by role 256, the channel id, so that tests need not assume where a channel
// stands in the model. Returns -1 if the id is absent.
int rowOf(const ChannelManager &m, uint32_t id)
{
    const QAbstractItemModel *model = m.fixedChannelsAndEvents();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(256).toUInt() == id)
            return row;
    }
    return -1;
}

// Turns recorded dataChanged signals into sorted row numbers. Duplicates are kept, so a row
// announced twice makes a comparison fail, and a signal that spans more than one cell adds a -1
// that no expected list holds.
QList<int> changedRows(const QSignalSpy &spy)
{
    QList<int> rows;
    for (const QList<QVariant> &args : spy) {
        const QModelIndex top = args.at(0).value<QModelIndex>();
        if (top != args.at(1).value<QModelIndex>())
            rows << -1; // ranges are single rows
        rows << top.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Sorted, because the order in which the signals arrive is not part of the check. Duplicates stay
// in the list, so a repeated signal is noticed.
QList<uint32_t> ids(const QSignalSpy &spy)
{
    QList<uint32_t> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).value<ZelkorId>().raw();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestChannelPreferencesDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeConstant()
    {
        // The time constant is 1 / (2 * pi * f): for 50 Hz that is 1 / 314.159, or about 0.0031831
        // s. A frequency of 0 means no filtering and must give 0 instead of a division by zero.
        QVERIFY(std::abs(ChannelManager::lowpassTimeConstant(50) - 0.0031831) < 1e-7);
        QCOMPARE(ChannelManager::lowpassTimeConstant(0), 0.0);
    }

    void unitsOverride()
    {
        CatalogueHarness c(catalogueSql());
        QAbstractItemModelTester tester(c->fixedChannelsAndEvents(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy data(c->fixedChannelsAndEvents(), &QAbstractItemModel::dataChanged);
        QSignalSpy units(c.manager.get(), &ChannelManagerCommon::channelUnitsChanged);

        // The override names base id 102, so both instances must change, each with one row update
        // and one units signal.
        c->setUnitsOverride(102, QStringLiteral("degF"));
        QCOMPARE(changedRows(data),
                 QList<int>({ rowOf(*c.manager, Temp), rowOf(*c.manager, Temp2) }));
        QCOMPARE(ids(units), QList<uint32_t>({ Temp, Temp2 }));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));
        QCOMPARE(c->units(Temp2), QStringLiteral("degF"));
        // The value is converted from the base units: 100 * 1.8 + 32 = 212.
        QCOMPARE(c->value(Temp, 100), 212.0);
        QCOMPARE(c->units(Other), QStringLiteral("degC"));
        // An empty role list in dataChanged tells views that any role may have changed, so they
        // refresh the whole row.
        QVERIFY(data.at(0).at(2).value<QList<int>>().isEmpty());

        // An unknown symbol writes nothing; the reread reapplies the old preference.
        data.clear();
        units.clear();
        // Symbols are matched with their case, so "DEGF" does not find degF. Both rows are still
        // announced as reread, but no units signal follows because the units end up the same.
        c->setUnitsOverride(102, QStringLiteral("DEGF"));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));
        QCOMPARE(data.count(), 2);
        QCOMPARE(units.count(), 0);

        // Back to the base units' symbol.
        c->setUnitsOverride(102, QStringLiteral("degC"));
        QCOMPARE(c->units(Temp), QStringLiteral("degC"));
        QCOMPARE(c->findChannel(Temp)->unitsId, 1u);
        QCOMPARE(units.count(), 2);

        // Survives a reload.
        c->setUnitsOverride(144, QStringLiteral("mph"));
        // The reload builds the records afresh from the catalogue and then has to apply the stored
        // preferences to them again.
        c->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(c->units(Speed), QStringLiteral("mph"));
        // The catalogue gives Speed 0 decimal places. The 1 comes with the change to mph, so
        // decimal places depend on the units shown.
        QCOMPARE(c->decPlaces(Speed), 1);
    }

    void unitsWithoutConversionKeepBaseUnits()
    {
        CatalogueHarness c(catalogueSql());
        QSignalSpy units(c.manager.get(), &ChannelManagerCommon::channelUnitsChanged);
        // The expected message must be registered before the call that logs it, and the test fails
        // if it never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("No conversion from units 3 to 6"));
        // There is no way from a speed to a pressure, so the channel keeps its base units and 100
        // is still shown as "100".
        c->setUnitsOverride(144, QStringLiteral("psi"));
        QCOMPARE(c->units(Speed), QStringLiteral("km/h"));
        QCOMPARE(c->displayValue(Speed, 100.0), QStringLiteral("100"));
        QCOMPARE(units.count(), 1); // the stored preference did change
    }

    void replaceUnits()
    {
        CatalogueHarness c(catalogueSql());
        QSignalSpy units(c.manager.get(), &ChannelManagerCommon::channelUnitsChanged);
        // No channel is shown in these units, so there is nothing to replace and nothing to
        // signal.
        c->replaceUnitsOverride(QStringLiteral("Furlongs"), QStringLiteral("degF"));
        QCOMPARE(units.count(), 0);
        // Works from the units a channel shows, not from its base id, so "Other Temp" changes too,
        // unlike with setUnitsOverride(102, ...).
        c->replaceUnitsOverride(QStringLiteral("degC"), QStringLiteral("degF"));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));
        QCOMPARE(c->units(Temp2), QStringLiteral("degF"));
        QCOMPARE(c->units(Other), QStringLiteral("degF"));
        // Sorted by number, Temp2 comes last because its instance bits outweigh the base id of
        // Other.
        QCOMPARE(ids(units), QList<uint32_t>({ Temp, Other, Temp2 }));
    }

    void decimalPlaces()
    {
        CatalogueHarness c(catalogueSql());
        QSignalSpy dec(c.manager.get(), &ChannelManagerCommon::channelDecimalPlacesChanged);
        QSignalSpy data(c->fixedChannelsAndEvents(), &QAbstractItemModel::dataChanged);
        // The caller asks for a total, but an offset from the catalogue is what gets stored: 3
        // wanted minus 1 in the catalogue gives 2.
        c->setDecimalPlacesOverride(102, 3);
        QCOMPARE(c->decPlaces(Temp), 3);
        QCOMPARE(c->decPlaces(Temp2), 3);
        QCOMPARE(c->findChannel(Temp)->decPlacesOffset, 2);
        QCOMPARE(ids(dec), QList<uint32_t>({ Temp, Temp2 }));
        QCOMPARE(data.count(), 4); // every catalogue row is reread
        c->setDecimalPlacesOverride(102, 3);
        QCOMPARE(dec.count(), 2); // same offset, no signal
        // Fewer places than the catalogue has calls for a negative offset, here 0 - 1 = -1.
        c->setDecimalPlacesOverride(102, 0);
        QCOMPARE(c->decPlaces(Temp), 0);

        c->clearDecimalPlacesOverride(102);
        QCOMPARE(c->decPlaces(Temp), 1);

        // No catalogue record: the stored offset is the requested count.
        c->setDecimalPlacesOverride(4000, 4);
        // Reads the table directly, since a channel without a record has nothing else to show the
        // offset by. The preferences are reached under the schema name prefs on the default
        // connection. The query is declared after the harness and so is destroyed before it.
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("SELECT dec_places_offset FROM prefs.decimal_places_override WHERE "
                       "channel_base_id = 4000"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
    }

    void lowpass()
    {
        CatalogueHarness c(catalogueSql());
        QSignalSpy lp(c.manager.get(), &ChannelManagerCommon::channelLowpassFilterChanged);
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Temp)), 10.0);

        // Speed has no frequency in the catalogue, so the override alone switches its filter on.
        c->setLowpassFilterOverride(144, 50);
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Speed)), 50.0);
        QVERIFY(std::abs(c->lowpassFilterParameters(ZelkorId(Speed)) - 0.0031831) < 1e-7);
        QCOMPARE(ids(lp), QList<uint32_t>({ Speed }));

        // A stored 0 switches filtering off now, but counts as no override after a reload.
        c->setLowpassFilterOverride(102, 0);
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Temp)), 0.0);
        QCOMPARE(c->lowpassFilterParameters(ZelkorId(Temp)), 0.0);
        // After this, Temp is back at the catalogue's 10 Hz while the 50 Hz of Speed is applied
        // again.
        c->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Temp)), 10.0);
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Speed)), 50.0);

        lp.clear();
        c->clearLowpassFilterOverride(150); // no row: reread, nothing changed
        QCOMPARE(lp.count(), 0);
        c->clearAllLowpassFilterOverrides();
        QCOMPARE(c->lowpassFilterHz(ZelkorId(Speed)), 0.0);
        // Only Speed is signalled. Temp had already gone back to 10 Hz at the reload, so removing
        // its stored 0 changes nothing.
        QCOMPARE(ids(lp), QList<uint32_t>({ Speed }));
        // An id without a record reads as unfiltered, for the frequency and for the time constant
        // alike.
        QCOMPARE(c->lowpassFilterHz(ZelkorId(VersionBit | 9999)), 0.0);
        QCOMPARE(c->lowpassFilterParameters(ZelkorId(VersionBit | 9999)), 0.0);
    }

    void exportMarks()
    {
        CatalogueHarness c(catalogueSql());
        QSignalSpy exported(c.manager.get(), &ChannelManagerCommon::channelExportedChanged);
        QSignalSpy props(c.manager.get(), &ChannelManagerCommon::channelPropertiesChanged);
        c->setExportEnabled(Temp2, true);
        // Setting a mark that is already set signals again, unlike a repeated decimal places
        // override.
        c->setExportEnabled(Temp2, true);
        QCOMPARE(exported.count(), 2);
        QCOMPARE(props.count(), 2);
        QVERIFY(c->exportEnabled(Temp2));
        QVERIFY(!c->exportEnabled(Temp)); // keyed by the full identifier
        // A mark needs no catalogue record, so it can be stored for an id that is not known.
        c->setExportEnabled(VersionBit | 9999, true);
        QVERIFY(c->exportEnabled(VersionBit | 9999));
        c->loadFixedChannelsFromDatabaseFile();
        QVERIFY(c->exportEnabled(Temp2));
        c->setExportEnabled(Temp2, false);
        QVERIFY(!c->exportEnabled(Temp2));
    }

    void statementsFailWithoutConnection()
    {
        // Built without the harness, so no database is open and each statement fails. A setter
        // must then signal nothing and leave the manager usable.
        ChannelManager m(QStringLiteral("display_"), QStringLiteral("en"));
        QSignalSpy exported(&m, &ChannelManagerCommon::channelExportedChanged);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("Failed to set export enabled for channel 5"));
        m.setExportEnabled(5, true);
        QCOMPARE(exported.count(), 0);
        m.setDecimalPlacesOverride(1, 2);
        QCOMPARE(m.decPlaces(1), 0);
    }

    void bytesRoundTrip()
    {
        CatalogueHarness c(catalogueSql());
        c->setUnitsOverride(102, QStringLiteral("degF"));
        c->setExportEnabled(Speed, true);
        // This snapshot holds one units override and one export mark, and is used further down to
        // restore both.
        const QByteArray bytes = c->getPreferencesDatabaseAsBytes();
        // An SQLite file begins with this text, so the bytes are a whole database file and not a
        // dump of its rows.
        QVERIFY(bytes.startsWith("SQLite format 3"));

        // Garbage is refused: the preferences stay.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an SQLite database"));
        c->setPreferencesDatabaseFromBytes("certainly not sqlite");
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));

        // Empty bytes remove every preference.
        QSignalSpy ready(c.manager.get(), &ChannelManager::readyChanged);
        c->setPreferencesDatabaseFromBytes({});
        // Replacing the database emits readyChanged twice. The spy is created after the refused
        // bytes, so only this replacement is counted.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(c->units(Temp), QStringLiteral("degC"));
        QVERIFY(!c->exportEnabled(Speed));

        // The saved bytes bring them back, through a file as well.
        const QString saved = c.files.path("saved-prefs.db");
        QFile out(saved);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing flushes the buffered bytes. Without it the manager could read a file that is
        // still incomplete.
        out.close();
        c->readPreferencesFromFile(QUrl::fromLocalFile(saved));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));
        QVERIFY(c->exportEnabled(Speed));
        // A missing file is not treated like empty bytes: the present preferences stay instead of
        // being cleared.
        c->readPreferencesFromFile(QUrl::fromLocalFile(c.files.path("absent.db")));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));

        const QString written = c.files.path("written.db");
        c->writePreferencesToFile(QUrl::fromLocalFile(written));
        QFile in(written);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), c->getPreferencesDatabaseAsBytes());

        // A failed write leaves the old preferences file whole.
        c->setPreferencesDatabaseFilePath(saved + "/below-a-file.db");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        c->setPreferencesDatabaseFromBytes(bytes);
        QFile kept(saved);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
    }

    // Each write of a database file says whether it happened; a failure leaves the old file.
    void failedWritesAreReported()
    {
        CatalogueHarness c(catalogueSql());
        c->setUnitsOverride(102, QStringLiteral("degF"));
        // Taken right after the only change, so it can serve below both as valid input and as the
        // expected content of the file on disk.
        const QByteArray prefs = c->getPreferencesDatabaseAsBytes();
        const QString exported = c.files.path("exported.db");
        QVERIFY(c->writePreferencesToFile(QUrl::fromLocalFile(exported)));
        // A path below a regular file cannot be created, not even by root.
        const QString unwritable = exported + QStringLiteral("/below-a-file.db");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        QVERIFY(!c->writePreferencesToFile(QUrl::fromLocalFile(unwritable)));

        QVERIFY(c->setPreferencesDatabaseFromBytes(prefs));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an SQLite database"));
        QVERIFY(!c->setPreferencesDatabaseFromBytes("certainly not sqlite"));
        QVERIFY(c->readPreferencesFromFile(QUrl::fromLocalFile(exported)));
        QVERIFY(!c->readPreferencesFromFile(QUrl::fromLocalFile(c.files.path("absent.db"))));
        QCOMPARE(c->units(Temp), QStringLiteral("degF"));

        const QString channelsPath = c->channelsDatabasePath();
        const QByteArray channels = c->readChannelsDatabaseFile();
        QVERIFY(c->loadFixedChannelsFromDatabaseData(channels));
        // Empty bytes are refused for the catalogue, whereas for the preferences they are a valid
        // way to clear them.
        QVERIFY(!c->loadFixedChannelsFromDatabaseData({}));

        c->setChannelsDatabaseFilePath(unwritable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        QVERIFY(!c->loadFixedChannelsFromDatabaseData(channels));
        // Restores the catalogue path so that the failures that follow come from the preferences
        // path alone.
        c->setChannelsDatabaseFilePath(channelsPath);

        const QString prefsPath = c->preferencesDatabasePath();
        c->setPreferencesDatabaseFilePath(unwritable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        QVERIFY(!c->setPreferencesDatabaseFromBytes(prefs));
        // Each registration covers a single message, and both entry points warn, so it is needed
        // once more.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        QVERIFY(!c->loadPreferencesFromDatabaseData(prefs));
        // Looks at the path used before the switch: the two failed writes must not have touched
        // that file.
        QFile kept(prefsPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), prefs);
    }
};

QTEST_GUILESS_MAIN(TestChannelPreferencesDb)
#include "tst_channelpreferencesdb.moc"
