/*
 * Keeps the channel catalogue in memory and answers lookups from it: records read from the SQLite
 * channel database, user records taken from protobuf messages, and the enumerations, unit
 * conversions and preferences that decide how a value is shown. A load opens both databases, reads
 * units, enumerations and records in that order, then hands the records to the list models.
 * Lookups choose the fixed or the user list by the identifier's user bit and go through a hash of
 * list positions, so a list and its index must change together. Preference setters write to the
 * database first and then read the stored state back into memory. Replacing a database file needs
 * the connection closed before and a full load after.
 */
#include "channelmanager.h"

#include "cataloguelog.h"
#include "channeldatabasereader.h"
#include "channelpreferencesstore.h"
#include "channelsnapshotbuilder.h"
#include "enumparser.h"
#include "messages.pb.h"
#include "zelkorenum.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace {

const char *const userLoadError
    = "Unable to load channels. Please try writing to a device, reading back and then saving.";

// The explicit length keeps the terminating zero: the text has 15 characters, and the zero is the
// 16th byte of the header that SQLite files begin with.
const QByteArray sqliteHeader("SQLite format 3\0", 16);

// The view names are spliced into SQL text, so the prefix may only hold identifier characters.
bool isSafeViewPrefix(const QString &prefix)
{
    // An empty prefix passes as well and gives the plain view name "base".
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return re.match(prefix).hasMatch();
}

} // namespace

// Builds the empty model graph and settles prefix, language and file paths. No database is opened
// here, so the catalogue stays empty and not ready until one of the load methods runs.
ChannelManager::ChannelManager(const QString &viewPrefix, const QString &localeName,
                               QObject *parent)
    : ChannelManagerCommon(parent)
{
    m_ready = false;
    // The models get the manager as parent, which ties their lifetime to it; the destructor body
    // still finds them alive, because QObject deletes children after it.
    m_fixedChannelsAndEvents = new ChannelListModel(this);
    m_fixedChannels = new ChannelOnlyFilter(this);
    m_fixedEvents = new EventOnlyFilter(this);
    m_persistentChannels = new PersistentFilter(this);
    m_userChannelsAndEvents = new ChannelListModel(this);
    m_userChannels = new ChannelOnlyFilter(this);
    m_userEvents = new EventOnlyFilter(this);
    m_allChannelsAndEvents = new ListModelConcatenator(this);
    m_allChannels = new ListModelConcatenator(this);
    m_allEvents = new ListModelConcatenator(this);
    m_fixedWritableChannels = new WritableChannelFilter(this);
    m_userWritableChannels = new WritableChannelFilter(this);
    m_writableChannels = new ListModelConcatenator(this);
    m_allUnits = new QStringListModel(this);
    m_fixedEnums = new EnumListModel(this);
    m_userEnums = new EnumListModel(this);
    m_queryResult = new QSqlQueryModel(this);

    if (isSafeViewPrefix(viewPrefix)) {
        m_viewPrefix = viewPrefix;
    } else {
        qCWarning(lcCatalogue) << "Ignoring channel view prefix with characters other than "
                                  "letters, digits and underscores:"
                               << viewPrefix;
        // A rejected prefix does not stop construction: the records then come from "display_base".
        m_viewPrefix = QStringLiteral("display_");
    }
    // The store is bound to the view name, so it can be made only after the prefix has been
    // settled.
    m_preferences = ChannelPreferencesStore(baseViewName());
    m_languageCode = languageCodeFor(localeName);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_channelsDatabasePath = dataDir + QStringLiteral("/device/channels.db");
    m_preferencesDatabasePath = dataDir + QStringLiteral("/channels-prefs.db");
    // Creating the subdirectory creates its parents too, so this one call gives both database
    // files a directory to live in.
    QDir().mkpath(dataDir + QStringLiteral("/device"));

    m_fixedChannels->setSourceModel(m_fixedChannelsAndEvents);
    m_fixedEvents->setSourceModel(m_fixedChannelsAndEvents);
    m_persistentChannels->setSourceModel(m_fixedChannelsAndEvents);
    m_userChannels->setSourceModel(m_userChannelsAndEvents);
    m_userEvents->setSourceModel(m_userChannelsAndEvents);
    // The writable lists filter the channel-only lists, not the full ones, so they can hold
    // nothing that the channel-only filters have already dropped.
    m_fixedWritableChannels->setSourceModel(m_fixedChannels);
    m_userWritableChannels->setSourceModel(m_userChannels);
    // Each combined list takes the fixed source first and the user source second.
    m_allChannelsAndEvents->addSourceModel(m_fixedChannelsAndEvents);
    m_allChannelsAndEvents->addSourceModel(m_userChannelsAndEvents);
    m_allChannels->addSourceModel(m_fixedChannels);
    m_allChannels->addSourceModel(m_userChannels);
    m_allEvents->addSourceModel(m_fixedEvents);
    m_allEvents->addSourceModel(m_userEvents);
    m_writableChannels->addSourceModel(m_fixedWritableChannels);
    m_writableChannels->addSourceModel(m_userWritableChannels);
}

ChannelManager::~ChannelManager()
{
    // The list models point into the lists; detach them before the lists go.
    m_fixedChannelsAndEvents->setChannels(nullptr);
    m_userChannelsAndEvents->setChannels(nullptr);
    // The query model would otherwise hold its query on the default connection until the children
    // are deleted.
    m_queryResult->clear();
}

// ---------------------------------------------------------------------------------------------
// Record lookups

const ChannelRecord *ChannelManager::findChannel(ZelkorId::Raw id) const
{
    // The user bit is part of the identifier, so an identifier can be found in one of the two
    // lists at most. The result points into that list and is good only until the list is next
    // replaced or appended to; callers use it at once and do not store it.
    const bool user = id & ZelkorId::UserBit;
    const QHash<uint32_t, int> &index = user ? m_userChannelIndex : m_fixedChannelIndex;
    const QList<ChannelRecord> &list = user ? m_userChannelList : m_fixedChannelList;
    const auto it = index.constFind(id);
    // The index and the list are filled in separate steps. The range check turns a position that
    // does not fit the current list into "not found" instead of a read past its end.
    if (it == index.cend() || *it < 0 || *it >= list.size())
        return nullptr;
    return &list.at(*it);
}

QString ChannelManager::name(ZelkorId::Raw id) const
{
    if (const ChannelRecord *r = findChannel(id))
        return r->name;
    // An unknown channel still gets a label that tells it apart, made from the two parts of its
    // identifier.
    const ZelkorId zid(id);
    return QStringLiteral("Unknown - %1 %2").arg(uint(zid.baseId())).arg(uint(zid.index()));
}

QString ChannelManager::variableName(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? r->variableName : QString();
}

QString ChannelManager::units(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? r->units : QString();
}

int ChannelManager::decPlaces(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    // The user's offset is added without a lower bound, so the sum can be negative; displayValue
    // applies its own bound.
    return r ? r->decPlaces + r->decPlacesOffset : 0;
}

AccessLevel::Level ChannelManager::accessLevel(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? AccessLevel::Level(r->accessLevel) : AccessLevel::Level::All;
}

bool ChannelManager::neverStale(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    return r && r->neverStale;
}

// Converts from base units to the units shown. Equal unit identifiers, including two zeros, mean
// there is nothing to convert, and a pair without a known conversion returns the number unchanged.
double ChannelManager::value(ZelkorId::Raw id, double rawValue) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r || r->baseUnitsId == r->unitsId)
        return rawValue;
    return m_conversion.convert(int(r->baseUnitsId), int(r->unitsId), rawValue).value_or(rawValue);
}

// The inverse of value(): the same tests with the two unit identifiers swapped, from shown units
// back to base units.
double ChannelManager::rawValue(ZelkorId::Raw id, double value) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r || r->baseUnitsId == r->unitsId)
        return value;
    return m_conversion.convert(int(r->unitsId), int(r->baseUnitsId), value).value_or(value);
}

bool ChannelManager::exportEnabled(ZelkorId::Raw id) const
{
    return m_exportEnabledSet.contains(id);
}

ZelkorId::Raw ChannelManager::findChannelIdByVariableName(const QString &variableName) const
{
    // Records may have no variable name; without this test an empty name would match the first of
    // them.
    if (variableName.isEmpty())
        return 0;
    // A linear scan with an exact, case-sensitive comparison. The fixed list goes first, so a
    // fixed channel wins over a user channel of the same variable name, and within a list the
    // first record wins.
    for (const QList<ChannelRecord> *list : { &m_fixedChannelList, &m_userChannelList }) {
        for (const ChannelRecord &r : *list) {
            if (r.variableName == variableName)
                return r.id;
        }
    }
    return 0;
}

ZelkorId::Raw ChannelManager::resolveChannelIdFromDbcTag(uint zelkorId) const
{
    if (zelkorId == 0)
        return 0;
    // The legacy map is asked before the catalogue, so a number that is both a legacy and a
    // current identifier resolves to the mapped channel. A mapped result is returned without
    // looking the channel up; an unmapped number must belong to a known channel, else the answer
    // is 0.
    const auto it = m_legacyIdMap.constFind(zelkorId);
    if (it != m_legacyIdMap.cend())
        return *it;
    return findChannel(zelkorId) ? zelkorId : 0;
}

uint ChannelManager::dbcZelkorIdForChannel(ZelkorId::Raw channelId) const
{
    if (channelId == 0)
        return 0;
    // Searches the map backwards, by value. QMap runs in key order, so when several legacy
    // identifiers lead to one channel the smallest is chosen and the answer is stable: with 5 and
    // 9 both mapped to 70, channel 70 gives 5, and resolveChannelIdFromDbcTag(5) gives 70 again.
    for (auto it = m_legacyIdMap.cbegin(); it != m_legacyIdMap.cend(); ++it) {
        if (it.value() == channelId)
            return it.key();
    }
    return channelId;
}

// ---------------------------------------------------------------------------------------------
// Display values, units and enumerations

QString ChannelManager::valueText(const EnumValueMap *map, const QVariant &value, bool *found) const
{
    *found = false;
    // The flag says whether the map has texts at all, not whether it has this value. With texts
    // for 0 and 1, the value 7 gives "Unknown: 7" and found is true, so the caller stops there; a
    // null or empty map leaves found false and the caller tries its next source.
    if (!map || map->isEmpty())
        return {};
    *found = true;
    const auto it = map->constFind(value.toInt());
    if (it != map->cend())
        return *it;
    return QStringLiteral("Unknown: ") + value.toString();
}

// Finds the enumeration assigned to a channel. A null result with associated set to true means
// that one is assigned but its values are not loaded, which callers treat differently from no
// assignment. The returned pointers lead into the member maps and last until those are next
// changed.
const ChannelManager::EnumValueMap *
ChannelManager::associatedEnumValues(uint32_t channelId, bool *associated,
                                     const EnumValueMap **shortNames) const
{
    *associated = false;
    // Cleared before the first return, so the caller can read it on every path.
    if (shortNames)
        *shortNames = nullptr;
    const auto assoc = m_enumAssociations.constFind(channelId);
    if (assoc == m_enumAssociations.cend())
        return nullptr;
    *associated = true;
    const uint32_t ref = *assoc;
    // The reference itself tells whether it names a user or a fixed enumeration. Values and short
    // names must come from the same side, hence the same test for both.
    const bool user = ZelkorEnum(ref).user();
    const QMap<uint32_t, EnumValueMap> &values = user ? m_userEnumValues : m_fixedEnumValues;
    const auto it = values.constFind(ref);
    if (it == values.cend())
        return nullptr;
    // Short names are optional: an enumeration without them still returns its values and leaves
    // this pointer null.
    if (shortNames) {
        const QMap<uint32_t, EnumValueMap> &shorts
            = user ? m_userEnumShortNames : m_fixedEnumShortNames;
        const auto s = shorts.constFind(ref);
        if (s != shorts.cend())
            *shortNames = &*s;
    }
    return &*it;
}

// Tries the sources of text in a fixed order: the assigned enumeration, the record's own texts,
// then the legacy texts. Only when none of them applies is the value formatted as a number.
QString ChannelManager::displayValue(ZelkorId::Raw id, const QVariant &value,
                                     bool convertUnits) const
{
    // Tested on the identifier before the record lookup, so text values pass through even for an
    // unknown channel and are never read as numbers.
    if (id & ZelkorId::StringBit)
        return value.toString();
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return value.toString();

    bool associated = false;
    // A value the assigned enumeration does not list is not reported as unknown here; it falls
    // through to the record's own texts and, if there are none, to the number.
    if (const EnumValueMap *assoc = associatedEnumValues(id, &associated, nullptr)) {
        const auto it = assoc->constFind(value.toInt());
        if (it != assoc->cend())
            return *it;
    }
    bool found = false;
    QString text = valueText(&r->enumValues, value, &found);
    if (found)
        return text;
    // Legacy texts apply only to channels without an assignment, so an assigned enumeration that
    // lacks the value cannot be mixed with old texts.
    if (!associated) {
        const auto legacy = m_legacyEnumValues.constFind(id);
        if (legacy != m_legacyEnumValues.cend()) {
            text = valueText(&*legacy, value, &found);
            if (found)
                return text;
        }
    }

    // With convertUnits false the number is taken as given, but still gets the channel's decimal
    // places. For example, 2 places and an offset of -3 give max(0, -1) = 0 digits, so an
    // unconverted 12.7 reads "13".
    double number = value.toDouble();
    if (convertUnits && r->baseUnitsId != r->unitsId) {
        if (const auto converted
            = m_conversion.convert(int(r->baseUnitsId), int(r->unitsId), number))
            number = *converted;
    }
    // A negative user offset can take the sum below 0; no digits is the most it can take away.
    // Upper-case 'F' so that a lost sensor reads "NAN" or "INF" in every view alike.
    return QString::number(number, 'F', std::max(0, r->decPlaces + r->decPlacesOffset));
}

QString ChannelManager::enumName(uint32_t enumId) const
{
    // Fixed names are asked first. User names carry a suffix, so an enumeration "Gear" reads "Gear
    // (User)" and can be told from a fixed one of the same name.
    const auto fixed = m_fixedEnumNames.constFind(enumId);
    if (fixed != m_fixedEnumNames.cend())
        return *fixed;
    const auto user = m_userEnumNames.constFind(enumId);
    if (user != m_userEnumNames.cend())
        return *user + QStringLiteral(" (User)");
    return QStringLiteral("Unknown Enum: %1").arg(enumId);
}

// Turns the map into rows for the views, in ascending order of value because QMap iterates by key.
// Each row has all three keys, so a reader need not test whether shortName is present.
QVariantList ChannelManager::enumList(const EnumValueMap &values, const EnumValueMap *shortNames)
{
    QVariantList list;
    list.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        list.append(QVariantMap {
            { QStringLiteral("value"), it.key() },
            { QStringLiteral("name"), it.value() },
            { QStringLiteral("shortName"),
              shortNames ? shortNames->value(it.key(), QStringLiteral("")) : QStringLiteral("") },
        });
    }
    return list;
}

// Follows the same order of sources as displayValue, so the choices offered match the texts shown.
// Short names come only with an assigned enumeration.
QVariantList ChannelManager::enumValuesForChannel(ZelkorId::Raw channelId) const
{
    bool associated = false;
    const EnumValueMap *shortNames = nullptr;
    if (const EnumValueMap *assoc = associatedEnumValues(channelId, &associated, &shortNames))
        return enumList(*assoc, shortNames);
    const ChannelRecord *r = findChannel(channelId);
    if (r && !r->enumValues.isEmpty())
        return enumList(r->enumValues, nullptr);
    // An assignment whose enumeration is not loaded blocks the legacy texts, as in displayValue,
    // but not the record's own texts tested above.
    if (associated)
        return {};
    const auto legacy = m_legacyEnumValues.constFind(channelId);
    if (legacy != m_legacyEnumValues.cend() && !legacy->isEmpty())
        return enumList(*legacy, nullptr);
    return {};
}

bool ChannelManager::channelHasEnumValues(ZelkorId::Raw channelId) const
{
    bool associated = false;
    const EnumValueMap *assoc = associatedEnumValues(channelId, &associated, nullptr);
    // An assignment settles the answer by itself; the record's own texts and the legacy texts
    // count only for channels without one.
    if (associated)
        return assoc && !assoc->isEmpty();
    const ChannelRecord *r = findChannel(channelId);
    if (r && !r->enumValues.isEmpty())
        return true;
    const auto legacy = m_legacyEnumValues.constFind(channelId);
    return legacy != m_legacyEnumValues.cend() && !legacy->isEmpty();
}

QStringList ChannelManager::availableUnits(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return {};
    // The base unit is the first entry. The others follow in the unspecified iteration order of
    // QSet, so callers must not rely on their positions.
    QStringList list { m_conversion.unitName(int(r->baseUnitsId)) };
    const QSet<int> targets = m_conversion.availableConversions(int(r->baseUnitsId));
    for (const int unit : targets)
        list.append(m_conversion.unitName(unit));
    return list;
}

int ChannelManager::unitsIdFromName(const QString &unitName) const
{
    return m_conversion.unitId(unitName);
}

QString ChannelManager::unitNameFromId(int unitsId) const
{
    return m_conversion.unitName(unitsId);
}

// Takes a value already in the units the channel is shown in and converts it to a forced unit. A
// forced identifier of 0 or less means no forced unit, and each case that cannot be converted
// returns the value as it came.
double ChannelManager::convertFromPreferred(ZelkorId::Raw id, double preferredValue,
                                            int forceUnitsId) const
{
    if (forceUnitsId <= 0)
        return preferredValue;
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return preferredValue;
    // A record without a shown unit falls back to its base unit. With shown unit 3, base unit 2
    // and forced unit 5 the factors are those from 3 to 5; with shown unit 0 they are those from 2
    // to 5.
    const int current = int(r->unitsId != 0 ? r->unitsId : r->baseUnitsId);
    if (current == 0 || current == forceUnitsId)
        return preferredValue;
    const auto factors = m_conversion.conversionFactors(current, forceUnitsId);
    if (!factors)
        return preferredValue;
    return applyConversion(*factors, preferredValue);
}

QString ChannelManager::unitsForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    // A forced identifier without a known name is ignored and the channel's own units are used, so
    // the label does not go blank because of it.
    if (forceUnitsId > 0) {
        const QString forced = m_conversion.unitName(forceUnitsId);
        if (!forced.isEmpty())
            return forced;
    }
    const ChannelRecord *r = findChannel(id);
    return r ? r->units : QString();
}

int ChannelManager::decPlacesForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return 0;
    // With no unit forced, or the shown unit forced, the record's places already fit. The user's
    // offset is not included in this result; decPlaces() adds it.
    if (forceUnitsId <= 0 || uint32_t(forceUnitsId) == r->unitsId || r->baseUnitsId == 0)
        return r->decPlaces;
    // Starts from the base places because the adjustment is for the step from base to forced unit.
    // With 2 base places, an adjustment of -1 gives 1 and an adjustment of -3 gives -1, which is
    // returned as 0.
    const int places
        = r->baseDecPlaces + m_conversion.precisionAdjust(int(r->baseUnitsId), forceUnitsId);
    return places < 0 ? 0 : places;
}

// Gives the factors from base units to a requested unit, or to the shown unit when none is
// requested. An empty result means that no conversion applies: the channel is unknown, there is no
// target, the target is the base unit, or no factors exist.
std::optional<ConversionFactors> ChannelManager::unitConversionTo(ZelkorId::Raw id,
                                                                  int unitsId) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return std::nullopt;
    // With base unit 4 and shown unit 7, a request of 0 yields the factors from 4 to 7, a request
    // of 9 those from 4 to 9, and a request of 4 ends below with no conversion.
    const uint32_t target = unitsId > 0 ? uint32_t(unitsId) : r->unitsId;
    if (target == 0 || target == r->baseUnitsId)
        return std::nullopt;
    return m_conversion.conversionFactors(int(r->baseUnitsId), int(target));
}

std::optional<ConversionFactors> ChannelManager::unitConversion(ZelkorId::Raw id) const
{
    return unitConversionTo(id, 0);
}

// ---------------------------------------------------------------------------------------------
// Database files and the reload

void ChannelManager::setChannelsDatabaseFilePath(const QString &filePath)
{
    // Only the path changes here; the open connection and the records stay as they are until the
    // next load.
    m_channelsDatabasePath = filePath;
}

void ChannelManager::setPreferencesDatabaseFilePath(const QString &filePath)
{
    m_preferencesDatabasePath = filePath;
}

QString ChannelManager::baseViewName() const
{
    return m_viewPrefix + QStringLiteral("base");
}

double ChannelManager::lowpassTimeConstant(double cutoffHz)
{
    return channelLowpassTimeConstant(cutoffHz);
}

QString ChannelManager::languageCodeFor(const QString &localeName)
{
    // A case-sensitive substring test in list order, where the first hit wins: "fr_CA" gives "fr",
    // while "it_IT" contains none of the codes and gives "en".
    static const char *const codes[] = { "en", "ja", "es", "zh", "fr", "de" };
    for (const char *code : codes) {
        if (localeName.contains(QLatin1String(code)))
            return QString::fromLatin1(code);
    }
    return QStringLiteral("en");
}

void ChannelManager::setLanguage(const QString &localeName)
{
    const QString code = languageCodeFor(localeName);
    // Codes are compared, not locale names, so a change from "en_US" to "en_GB" does not cause a
    // reload.
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    // The records hold texts in the language they were read in, so a new language needs the
    // catalogue read again.
    loadFixedChannelsFromDatabaseFile();
}

// Has to run before a database file is replaced; the load that follows opens the connection again.
void ChannelManager::closeDatabase()
{
    // The console's model holds a query on the connection; release it first.
    m_queryResult->clear();
    ChannelDatabaseReader::close();
}

bool ChannelManager::setupDatabase()
{
    // The console's model holds a query on the connection; a reload never keeps its result.
    m_queryResult->clear();
    return ChannelDatabaseReader::setUp(m_channelsDatabasePath, m_preferencesDatabasePath);
}

// Rereads the whole fixed catalogue. Ready is false meanwhile. If the databases cannot be set up
// it stays false, the user gets a message, and the records of the previous load remain in memory.
void ChannelManager::loadFixedChannelsFromDatabaseFile()
{
    set_ready(false);
    if (!setupDatabase()) {
        qCInfo(lcCatalogue) << "Failed to setup database";
        Q_EMIT userErrorMessage(QString::fromLatin1(userLoadError));
        return;
    }

    QSqlDatabase db = QSqlDatabase::database();
    // One read transaction over every query of the reload: SQLite then takes its file locks on
    // both databases once instead of once per statement, and the reload reads one consistent
    // state of the files.
    const bool inTransaction = db.transaction();
    // Without a channel database file the conversions of the previous load stay in use. The units
    // must be in place before applyUnitPreferences runs below.
    if (QFileInfo::exists(m_channelsDatabasePath))
        m_conversion.load(db);
    m_allUnits->setStringList(m_conversion.units().values());

    // Both have to precede the records: loadChannels passes the legacy texts on to the reader,
    // which uses them for channels without enumeration text.
    loadFixedEnums();
    loadLegacyEnumFallbacks();

    // Emptied before the list is replaced, so no old position is looked up in the new list.
    m_fixedChannelIndex.clear();
    m_fixedChannelList = loadChannels();
    m_fixedChannelIndex.reserve(m_fixedChannelList.size());
    // If two records share an identifier, the later one takes the entry in the index.
    for (int i = 0; i < m_fixedChannelList.size(); ++i)
        m_fixedChannelIndex.insert(m_fixedChannelList.at(i).id, i);
    // Done before the model is given the list, so that the views read records whose units are
    // already resolved.
    applyUnitPreferences(m_fixedChannelList);
    m_fixedChannelsAndEvents->setChannels(&m_fixedChannelList);

    loadExportSet();
    loadLegacyIdMap();
    // If the transaction could not be started, the queries have still run, each with its own
    // locks, and there is nothing to commit.
    if (inTransaction)
        db.commit();

    Q_EMIT channelPropertiesChanged();
    // One signal with identifier 0 covers the whole load, where setUnitsOverride names each
    // changed channel.
    Q_EMIT channelUnitsChanged(ZelkorId(0));
    // Set last, so whoever waits for ready finds records, export marks and legacy identifiers all
    // in place.
    set_ready(true);
}

QList<ChannelRecord> ChannelManager::loadChannels()
{
    return ChannelDatabaseReader::readChannels(m_viewPrefix, m_languageCode, m_legacyEnumValues);
}

// Fills in the shown units of each record in place; used for the fixed and the user list alike. It
// depends on the conversions loaded at the time of the call.
void ChannelManager::applyUnitPreferences(QList<ChannelRecord> &records) const
{
    for (ChannelRecord &r : records) {
        // Some records carry only the name of their unit. The identifier is looked up first
        // because resolveRecordUnits works from identifiers; a name the table does not know leaves
        // it at 0.
        if (r.baseUnitsId == 0 && !r.baseUnits.isEmpty()) {
            const int id = m_conversion.unitId(r.baseUnits);
            if (id > 0)
                r.baseUnitsId = uint32_t(id);
        }
        resolveRecordUnits(r, m_conversion);
    }
}

// A file that cannot be opened gives no bytes. The caller compares the result with a payload it
// has already found not to be empty, so an unreadable file counts as different.
QByteArray ChannelManager::readChannelsDatabaseFile() const
{
    QFile file(m_channelsDatabasePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool ChannelManager::writeDatabaseFile(const QString &path, const QByteArray &data)
{
    // Written aside and renamed into place, so a failed write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCatalogue) << "Cannot write" << path << file.errorString();
        return false;
    }
    // A short write counts as a failure as well. The rename happens in commit, which is reached
    // only when all bytes were accepted.
    if (file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcCatalogue) << "Cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// The result tells whether the payload is now the content of the database file. Whether the
// catalogue could be loaded from it shows in ready, not in the result.
bool ChannelManager::loadFixedChannelsFromDatabaseData(const QByteArray &fileData)
{
    if (fileData.isEmpty()) {
        qCInfo(lcCatalogue) << "Ignoring empty channel database payload";
        return false;
    }
    // Both payload checks come before anything is closed or written, so a rejected payload leaves
    // the current catalogue untouched and usable.
    if (!fileData.startsWith(sqliteHeader)) {
        qCWarning(lcCatalogue) << "Ignoring channel database payload that is not an SQLite database"
                               << "(" << fileData.size() << "bytes)";
        return false;
    }
    // Compared byte for byte, which saves the write and, when the catalogue is already loaded, the
    // whole reload. When it is not ready, the file on disk is loaded without being written again.
    if (readChannelsDatabaseFile() == fileData) {
        if (m_ready) {
            qCInfo(lcCatalogue) << "Channel database unchanged, skipping reload";
            return true;
        }
        qCInfo(lcCatalogue) << "Channel database on disk matches payload; loading into memory";
        loadFixedChannelsFromDatabaseFile();
        return true;
    }
    qCInfo(lcCatalogue) << "Loading fixed channels from database (" << fileData.size() << "bytes)";
    set_ready(false);
    // The connection must go before the file does. Setting up keeps a connection that is still
    // open on the same path, so without this the load below could go on reading the replaced file.
    closeDatabase();
    // A failed write leaves the old file whole; reload it so the catalogue stays usable, and
    // tell the caller the new bytes were not taken.
    const bool written = writeDatabaseFile(m_channelsDatabasePath, fileData);
    loadFixedChannelsFromDatabaseFile();
    return written;
}

void ChannelManager::sqlQuery(const QString &query)
{
    // Runs exactly what it is given: this is the diagnostic console's purpose. No view of the
    // application leads to it.
    m_queryResult->clear();
    // The preferences are attached to the default connection, so one query can reach the tables of
    // both files. Records already in memory do not follow what a query changes until the next
    // load.
    m_queryResult->setQuery(query, QSqlDatabase::database());
    const QSqlError error = m_queryResult->lastError();
    set_sqlError(error.isValid() ? error.text() : QStringLiteral("OK"));
}

// ---------------------------------------------------------------------------------------------
// Enumerations and legacy identifiers

ChannelManager::EnumValueMap ChannelManager::parseEnumerationText(const QString &text)
{
    return EnumParser::parseToMap(text);
}

void ChannelManager::loadFixedEnums()
{
    // Emptied first, so a database without a readable enumeration table does not leave the values
    // of an earlier one behind for lookups.
    m_fixedEnumNames.clear();
    m_fixedEnumValues.clear();
    m_fixedEnumShortNames.clear();
    std::optional<ChannelDatabaseReader::Enumerations> read
        = ChannelDatabaseReader::readEnumerations();
    if (!read)
        return;
    // The reader's result is a local copy that is not used again, so its maps are moved instead of
    // copied.
    m_fixedEnumValues = std::move(read->values);
    m_fixedEnumNames = std::move(read->names);
    m_fixedEnumShortNames = std::move(read->shortNames);
    m_fixedEnums->setEnums(m_fixedEnumValues, m_fixedEnumNames, m_fixedEnumShortNames);
    qCInfo(lcCatalogue) << "Fixed enums model updated with" << m_fixedEnums->rowCount() << "items";
}

void ChannelManager::loadLegacyEnumFallbacks()
{
    m_legacyEnumValues = ChannelDatabaseReader::readLegacyEnumFallbacks();
}

// A channel without legacy texts gets an empty map, which callers can test like any other.
ChannelManager::EnumValueMap ChannelManager::legacyEnumFallback(uint32_t channelId) const
{
    return m_legacyEnumValues.value(channelId);
}

void ChannelManager::loadLegacyIdMap()
{
    m_legacyIdMap = ChannelDatabaseReader::readLegacyIdMap();
}

// ---------------------------------------------------------------------------------------------
// Preferences database

void ChannelManager::setUnitsOverride(uint16_t baseId, const QString &unitName)
{
    // The channels are reread even when the write failed, as they always were.
    m_preferences.setUnitsOverride(baseId, unitName);
    // The stored state is read back instead of assumed, so the records show what the database
    // holds even after a failed write. The result is keyed by full identifiers, because channels
    // such as 0x10012 and 0x20012 share the base identifier 0x0012.
    const std::optional<QHash<uint32_t, uint32_t>> overrides = m_preferences.unitsOverrides(baseId);
    if (!overrides)
        return;

    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = overrides->constFind(r.id);
        if (it == overrides->cend())
            continue;
        // Kept for the comparison below: each reread record refreshes its row, but the units
        // signal goes out only for channels whose override really changed.
        const uint32_t previous = r.overrideUnitsId;
        r.overrideUnitsId = *it;
        // Without a conversion the override stays recorded in the record while its base units
        // remain the ones shown.
        if (!resolveRecordUnits(r, m_conversion))
            qCInfo(lcCatalogue) << "No conversion from units" << r.baseUnitsId << "to"
                                << r.overrideUnitsId << "for channel" << r.id
                                << "- keeping its base units";
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (r.overrideUnitsId != previous)
            Q_EMIT channelUnitsChanged(ZelkorId(r.id));
    }
}

void ChannelManager::replaceUnitsOverride(const QString &fromUnit, const QString &toUnit)
{
    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        // setUnitsOverride may change later records' units; read each one as it is now.
        const ChannelRecord &r = m_fixedChannelList.at(k);
        // The low 16 bits are the base identifier: 0x30012 gives 0x0012. One call can change
        // several records of that base, and those no longer match fromUnit when the loop reaches
        // them, so they are not written again. The reference is not used after the call, which
        // modifies the list.
        if (r.units == fromUnit)
            setUnitsOverride(uint16_t(r.id & 0xFFFFu), toUnit);
    }
}

// The preference is stored as an offset from the record's own places, not as the number of places
// itself. For a channel with 1 place, a request for 3 stores 2, and decPlaces() then gives 1 + 2 =
// 3.
void ChannelManager::setDecimalPlacesOverride(uint16_t baseId, int places)
{
    int current = 0;
    // The first record with this base identifier supplies the reference for all channels that
    // share it. If there is none, the reference is 0 and the requested number is stored as it is.
    for (const ChannelRecord &r : std::as_const(m_fixedChannelList)) {
        if ((r.id & 0xFFFFu) == baseId) {
            current = r.decPlaces;
            break;
        }
    }
    if (m_preferences.setDecimalPlacesOffset(baseId, places - current))
        reloadDecimalPlacesOverrides();
}

void ChannelManager::clearDecimalPlacesOverride(uint16_t baseId)
{
    // The records are reread only after a successful write; on failure they keep the offsets they
    // have, which still match the database.
    if (m_preferences.clearDecimalPlacesOffset(baseId))
        reloadDecimalPlacesOverrides();
}

void ChannelManager::reloadDecimalPlacesOverrides()
{
    const std::optional<QHash<uint32_t, int>> offsets = m_preferences.decimalPlacesOffsets();
    if (!offsets)
        return;
    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = offsets->constFind(r.id);
        // A channel absent from the result keeps its current offset, so a cleared offset takes
        // effect only through an entry that carries the new value.
        if (it == offsets->cend())
            continue;
        const int previous = r.decPlacesOffset;
        r.decPlacesOffset = *it;
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (r.decPlacesOffset != previous)
            Q_EMIT channelDecimalPlacesChanged(ZelkorId(r.id));
    }
}

void ChannelManager::setLowpassFilterOverride(uint16_t baseId, double hz)
{
    // Written first and read back afterwards; the two clearing methods below work the same way,
    // and a failed write leaves the records alone.
    if (m_preferences.setLowpassOverride(baseId, hz))
        reloadLowpassFilterOverrides();
}

void ChannelManager::clearLowpassFilterOverride(uint16_t baseId)
{
    if (m_preferences.clearLowpassOverride(baseId))
        reloadLowpassFilterOverrides();
}

void ChannelManager::clearAllLowpassFilterOverrides()
{
    if (m_preferences.clearAllLowpassOverrides())
        reloadLowpassFilterOverrides();
}

void ChannelManager::reloadLowpassFilterOverrides()
{
    const std::optional<QHash<uint32_t, double>> overrides = m_preferences.lowpassOverrides();
    if (!overrides)
        return;
    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = overrides->constFind(r.id);
        if (it == overrides->cend())
            continue;
        // NaN marks a channel without a stored override, which keeps it apart from a stored 0.
        // With an own cutoff of 10 Hz, NaN gives an effective 10, a stored 5 gives 5, and a stored
        // 0 gives 0.
        const bool absent = std::isnan(*it);
        const double v = absent ? 0.0 : *it;
        const double previous = r.lowpassOverrideHz;
        r.lowpassOverrideHz = v;
        r.effectiveLowpassHz = absent ? r.lowpassHz : v;
        // The time constant is derived from the effective cutoff and is what
        // lowpassFilterParameters returns, so the two must be updated together.
        r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (!(v == previous))
            Q_EMIT channelLowpassFilterChanged(ZelkorId(r.id));
    }
}

void ChannelManager::setExportEnabled(uint32_t channelId, bool enabled)
{
    if (!m_preferences.setExportEnabled(channelId, enabled))
        return;
    // The set is reread before the signals, so receivers that call exportEnabled get the new
    // state.
    loadExportSet();
    Q_EMIT channelExportedChanged(ZelkorId(channelId));
    Q_EMIT channelPropertiesChanged();
}

void ChannelManager::loadExportSet()
{
    // A failed read keeps the marks held so far.
    if (std::optional<QSet<uint32_t>> ids = m_preferences.exportEnabled())
        m_exportEnabledSet = std::move(*ids);
}

double ChannelManager::lowpassFilterHz(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    return r ? r->effectiveLowpassHz : 0.0;
}

double ChannelManager::lowpassFilterParameters(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    // For an unknown channel the 0 makes ChannelFilter pass values through without smoothing.
    return r ? r->lowpassTimeConstant : 0.0;
}

// Reads the file itself, not the connection. An empty result stands for an unreadable file as well
// as for an empty one.
QByteArray ChannelManager::getPreferencesDatabaseAsBytes() const
{
    QFile file(m_preferencesDatabasePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool ChannelManager::loadPreferencesFromDatabaseData(const QByteArray &fileData)
{
    return setPreferencesDatabaseFromBytes(fileData);
}

bool ChannelManager::readPreferencesFromFile(const QUrl &filepath)
{
    // A URL that is not a local file gives an empty path, so opening fails and the preferences in
    // use stay as they are.
    QFile file(filepath.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadPreferencesFromDatabaseData(file.readAll());
}

bool ChannelManager::writePreferencesToFile(const QUrl &filepath)
{
    const QByteArray bytes = getPreferencesDatabaseAsBytes();
    if (bytes.isEmpty()) {
        // Nothing readable to save: leave whatever the target holds.
        qCWarning(lcCatalogue) << "Preferences database cannot be read; nothing written to"
                               << filepath.toLocalFile();
        return false;
    }
    return writeDatabaseFile(filepath.toLocalFile(), bytes);
}

bool ChannelManager::setPreferencesDatabaseFromBytes(const QByteArray &data)
{
    // Unlike a channel database, an empty payload is accepted: SQLite treats an empty file as a
    // new database, and the load below creates the preference tables in it, so all preferences
    // return to their defaults.
    if (!data.isEmpty() && !data.startsWith(sqliteHeader)) {
        qCWarning(lcCatalogue) << "Ignoring preferences payload that is not an SQLite database"
                               << "(" << data.size() << "bytes)";
        return false;
    }
    // Closed for the same reason as with the channel database: a connection kept open on this path
    // would go on using the replaced file.
    closeDatabase();
    // As with the channel database: the old file stays whole and is loaded again.
    const bool written = writeDatabaseFile(m_preferencesDatabasePath, data);
    // The preferences are joined into the records when these are read, so the whole catalogue has
    // to be loaded again, not just the preference values.
    loadFixedChannelsFromDatabaseFile();
    return written;
}

// ---------------------------------------------------------------------------------------------
// User channels, user enumerations and maths channels

ChannelRecord ChannelManager::recordFromProtobuf(const api::ChannelProperties &m)
{
    // Copies one message into a record with its base units only. The shown units are not set here,
    // so the caller has to run applyUnitPreferences on the finished list.
    ChannelRecord r;
    r.id = m.id();
    r.name = QString::fromStdString(m.name());
    r.abbreviation = QString::fromStdString(m.abbreviation());
    r.quantity = QString::fromStdString(m.quantity());
    r.category = QString::fromStdString(m.category());
    r.color = QString::fromStdString(m.color());
    r.variableName = QString::fromStdString(m.variablename());
    r.baseUnits = QString::fromStdString(m.units());
    r.baseUnitsId = m.unitsid();
    r.overrideUnitsId = 0;
    // Event and string are taken from the identifier's bits, the same bits the lookups and
    // displayValue test, so record and identifier cannot disagree.
    r.isEvent = r.id & ZelkorId::EventBit;
    r.isString = r.id & ZelkorId::StringBit;
    r.isRuntime = true;
    // A protobuf number that was not set reads as 0, so 0 keeps the record's default type.
    if (m.type() != 0)
        r.typeId = int32_t(m.type());
    r.baseDecPlaces = int32_t(m.decplaces());
    // Two zeros mean that no range was given and the record's defaults stay. One value other than
    // zero is enough to take both: 0 to 100 is copied, 0 to 0 is not.
    if (m.displaymin() != 0 || m.displaymax() != 0) {
        r.displayMin = m.displaymin();
        r.displayMax = m.displaymax();
    }
    if (m.warningmin() != 0 || m.warningmax() != 0) {
        r.warningMin = m.warningmin();
        r.warningMax = m.warningmax();
    }
    r.interpolate = m.interpolate();
    r.lowpassHz = m.lowpassfrequencyhz();
    r.lowpassOverrideHz = m.lowpassfrequencyoverridehz();
    // In the message, 0 means no override: 10 Hz with an override of 0 gives 10, with an override
    // of 2 gives 2. The preferences database differs here, since a stored 0 counts as an override
    // there.
    r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
    r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
    // Trimmed so that text made of blanks counts as no enumeration and the record keeps its values
    // empty.
    const QString enumText = QString::fromStdString(m.enumerationtext()).trimmed();
    if (!enumText.isEmpty())
        r.enumValues = parseEnumerationText(enumText);
    return r;
}

// Replaces all user channels; a null pointer leaves the catalogue without any. Pointers from
// findChannel into the old list are invalid afterwards.
void ChannelManager::setUserChannelsFromProtobuf(std::shared_ptr<api::Channels> channels)
{
    m_userChannelIndex.clear();
    QList<ChannelRecord> list;
    if (channels) {
        list.reserve(channels->channels_size() + channels->events_size());
        // Channels and events go into one list, events last, because the models filter both out of
        // the same source.
        for (const api::ChannelProperties &m : channels->channels())
            list.append(recordFromProtobuf(m));
        for (const api::ChannelProperties &m : channels->events())
            list.append(recordFromProtobuf(m));
    }
    m_userChannelList = std::move(list);
    for (int i = 0; i < m_userChannelList.size(); ++i)
        m_userChannelIndex.insert(m_userChannelList.at(i).id, i);
    // Uses the unit conversions loaded at this moment. A later load of the channel database
    // resolves the fixed list again, not this one.
    applyUnitPreferences(m_userChannelList);
    m_userChannelsAndEvents->setChannels(&m_userChannelList);
    qCInfo(lcCatalogue) << "Loaded" << m_userChannelList.size() << "user channels.";
    Q_EMIT channelPropertiesChanged();
}

// Adds channels described elsewhere to the fixed list. They last until the next load of the
// channel database, which replaces that list.
void ChannelManager::addChannelProperties(const ChannelIdToProperties &properties)
{
    bool added = false;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const uint32_t id = it.key().raw();
        // Known channels, fixed or user, keep their records; the incoming properties fill gaps and
        // do not update anything.
        if (m_fixedChannelIndex.contains(id) || m_userChannelIndex.contains(id))
            continue;
        const ChannelProperties &p = it.value();
        ChannelRecord r;
        r.id = id;
        r.name = p.name();
        r.abbreviation = p.abbreviation();
        r.quantity = p.quantity();
        r.category = p.category();
        r.displayMin = p.displayMin();
        r.displayMax = p.displayMax();
        r.warningMin = p.warningMin();
        r.warningMax = p.warningMax();
        r.interpolate = p.interpolate();
        r.variableName = p.variableName();
        // Base and shown units get the same text, and the places below the same number, because
        // applyUnitPreferences is not run on these records.
        r.baseUnits = p.units();
        r.units = p.units();
        r.color = p.color().name(QColor::HexRgb);
        r.baseDecPlaces = p.decPlaces();
        r.decPlaces = p.decPlaces();
        r.isEvent = id & ZelkorId::EventBit;
        m_fixedChannelList.append(r);
        // The position just appended. Written inside the loop, so an identifier is known to the
        // test above as soon as it is added.
        m_fixedChannelIndex.insert(id, int(m_fixedChannelList.size() - 1));
        added = true;
    }
    if (!added)
        return;
    // Appending may have moved the records in memory, so the model is given the list again before
    // anyone is told of the new channels.
    m_fixedChannelsAndEvents->setChannels(&m_fixedChannelList);
    Q_EMIT channelPropertiesChanged();
}

void ChannelManager::setUserEnumsFromProtobuf(std::shared_ptr<api::UserEnums> userEnums)
{
    m_userEnumValues.clear();
    m_userEnumNames.clear();
    m_userEnumShortNames.clear();
    if (!userEnums) {
        qCInfo(lcCatalogue) << "User enums is null";
        // The model is emptied together with the maps, so the views do not go on offering
        // enumerations that lookups can no longer find.
        m_userEnums->setEnums(m_userEnumValues, m_userEnumNames, m_userEnumShortNames);
        return;
    }
    for (const api::UserEnum &e : userEnums->enums()) {
        // An enumeration without an identifier cannot be referred to, and one without values has
        // nothing to show; both are skipped.
        if (e.id() == 0 || e.values_size() == 0)
            continue;
        EnumValueMap values;
        EnumValueMap shortNames;
        for (const api::EnumValue &v : e.values()) {
            values.insert(v.value(), QString::fromStdString(v.name()));
            if (!v.shortname().empty())
                shortNames.insert(v.value(), QString::fromStdString(v.shortname()));
        }
        // The second argument marks the key as a user enumeration. A user enumeration 3 thus gets
        // a different key from a fixed enumeration 3, and associatedEnumValues can tell from a
        // reference which maps to search.
        const uint32_t key = ZelkorEnum(e.id(), true).raw();
        m_userEnumValues.insert(key, values);
        // No entry is made without short names; associatedEnumValues then reports a null pointer
        // for them.
        if (!shortNames.isEmpty())
            m_userEnumShortNames.insert(key, shortNames);
        m_userEnumNames.insert(key, QString::fromStdString(e.name()));
    }
    qCInfo(lcCatalogue) << "Loaded" << m_userEnumValues.size() << "user enums from protobuf";
    m_userEnums->setEnums(m_userEnumValues, m_userEnumNames, m_userEnumShortNames);
}

void ChannelManager::loadEnumAssociations(std::shared_ptr<api::EnumAssociations> associations)
{
    m_enumAssociations.clear();
    if (!associations) {
        qCInfo(lcCatalogue) << "No enum associations to load";
        return;
    }
    // The reference is stored as received and later used directly as a key, so for a user
    // enumeration it must already carry the user mark. If a channel occurs twice, the later
    // association holds.
    for (const api::EnumAssociation &a : associations->associations())
        m_enumAssociations.insert(a.channelid(), a.enumid());
    qCInfo(lcCatalogue) << "Loaded" << m_enumAssociations.size() << "channel-to-enum associations";
}

QList<ChannelProperties> ChannelManager::userChannelProperties() const
{
    QList<ChannelProperties> list;
    list.reserve(m_userChannelList.size());
    for (const ChannelRecord &r : m_userChannelList) {
        ChannelProperties p;
        p.set_name(r.name);
        p.set_abbreviation(r.abbreviation);
        p.set_quantity(r.quantity);
        p.set_category(r.category);
        p.set_decPlaces(r.decPlaces);
        p.set_displayMin(r.displayMin);
        p.set_displayMax(r.displayMax);
        p.set_warningMin(r.warningMin);
        p.set_warningMax(r.warningMax);
        p.set_interpolate(r.interpolate);
        p.set_variableName(r.variableName);
        // Falls back to the base units when no shown units have been resolved, so the copy does
        // not lose its unit.
        p.set_units(r.units.isEmpty() ? r.baseUnits : r.units);
        p.set_color(QColor(r.color));
        list.append(p);
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Snapshot for recorded data

LogChannelDatabaseSnapshot ChannelManager::buildChannelDatabaseSnapshot() const
{
    // The builder lives for this call only, so the captured manager and the maps passed in outlive
    // it.
    const ChannelSnapshotBuilder builder(m_conversion, m_legacyEnumValues,
                                         [this](uint32_t id) { return findChannel(id); });
    // The second argument keeps Qt from opening the connection: the snapshot takes it in whatever
    // state it is, and building one does not reopen a closed database.
    return builder.build(
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
}
