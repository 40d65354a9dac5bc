#include "channelmanager.h"

#include "cataloguelog.h"
#include "channelsnapshotbuilder.h"
#include "enumparser.h"
#include "legacychannelid.h"
#include "messages.pb.h"
#include "zelkorenum.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const char *const userLoadError
    = "Unable to load channels. Please try writing to a device, reading back and then saving.";

// The four preference tables, each created only when the one before it was.
const char *const prefsTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS prefs.units_override (     channel_base_id INTEGER PRIMARY KEY  "
    "                           NOT NULL,     units_id         INTEGER NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.lowpass_filter_override (channel_base_id INTEGER PRIMARY "
    "KEY NOT NULL, lowpass_frequency_hz REAL NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.decimal_places_override (channel_base_id INTEGER PRIMARY "
    "KEY NOT NULL, dec_places_offset INTEGER NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.export_enabled (channel_id INTEGER PRIMARY KEY NOT NULL )",
};

const QByteArray sqliteHeader("SQLite format 3\0", 16);

// The view names are spliced into SQL text, so the prefix may only hold identifier characters.
bool isSafeViewPrefix(const QString &prefix)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return re.match(prefix).hasMatch();
}

} // namespace

ChannelManager::ChannelManager(const QString &viewPrefix, const QString &localeName,
                               QObject *parent)
    : ChannelManagerCommon(parent)
{
    m_ready = false;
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
        m_viewPrefix = QStringLiteral("display_");
    }
    m_languageCode = languageCodeFor(localeName);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_channelsDatabasePath = dataDir + QStringLiteral("/device/channels.db");
    m_preferencesDatabasePath = dataDir + QStringLiteral("/channels-prefs.db");
    QDir().mkpath(dataDir + QStringLiteral("/device"));

    m_fixedChannels->setSourceModel(m_fixedChannelsAndEvents);
    m_fixedEvents->setSourceModel(m_fixedChannelsAndEvents);
    m_persistentChannels->setSourceModel(m_fixedChannelsAndEvents);
    m_userChannels->setSourceModel(m_userChannelsAndEvents);
    m_userEvents->setSourceModel(m_userChannelsAndEvents);
    m_fixedWritableChannels->setSourceModel(m_fixedChannels);
    m_userWritableChannels->setSourceModel(m_userChannels);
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
    m_queryResult->clear();
}

// ---------------------------------------------------------------------------------------------
// Record lookups

const ChannelRecord *ChannelManager::findChannel(ZelkorId::Raw id) const
{
    const bool user = id & ZelkorId::UserBit;
    const QHash<uint32_t, int> &index = user ? m_userChannelIndex : m_fixedChannelIndex;
    const QList<ChannelRecord> &list = user ? m_userChannelList : m_fixedChannelList;
    const auto it = index.constFind(id);
    if (it == index.cend() || *it < 0 || *it >= list.size())
        return nullptr;
    return &list.at(*it);
}

QString ChannelManager::name(ZelkorId::Raw id) const
{
    if (const ChannelRecord *r = findChannel(id))
        return r->name;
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

double ChannelManager::value(ZelkorId::Raw id, double rawValue) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r || r->baseUnitsId == r->unitsId)
        return rawValue;
    return m_conversion.convert(int(r->baseUnitsId), int(r->unitsId), rawValue).value_or(rawValue);
}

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
    if (variableName.isEmpty())
        return 0;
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
    const auto it = m_legacyIdMap.constFind(zelkorId);
    if (it != m_legacyIdMap.cend())
        return *it;
    return findChannel(zelkorId) ? zelkorId : 0;
}

uint ChannelManager::dbcZelkorIdForChannel(ZelkorId::Raw channelId) const
{
    if (channelId == 0)
        return 0;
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
    if (!map || map->isEmpty())
        return {};
    *found = true;
    const auto it = map->constFind(value.toInt());
    if (it != map->cend())
        return *it;
    return QStringLiteral("Unknown: ") + value.toString();
}

const ChannelManager::EnumValueMap *
ChannelManager::associatedEnumValues(uint32_t channelId, bool *associated,
                                     const EnumValueMap **shortNames) const
{
    *associated = false;
    if (shortNames)
        *shortNames = nullptr;
    const auto assoc = m_enumAssociations.constFind(channelId);
    if (assoc == m_enumAssociations.cend())
        return nullptr;
    *associated = true;
    const uint32_t ref = *assoc;
    const bool user = ZelkorEnum(ref).user();
    const QMap<uint32_t, EnumValueMap> &values = user ? m_userEnumValues : m_fixedEnumValues;
    const auto it = values.constFind(ref);
    if (it == values.cend())
        return nullptr;
    if (shortNames) {
        const QMap<uint32_t, EnumValueMap> &shorts
            = user ? m_userEnumShortNames : m_fixedEnumShortNames;
        const auto s = shorts.constFind(ref);
        if (s != shorts.cend())
            *shortNames = &*s;
    }
    return &*it;
}

QString ChannelManager::displayValue(ZelkorId::Raw id, const QVariant &value,
                                     bool convertUnits) const
{
    if (id & ZelkorId::StringBit)
        return value.toString();
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return value.toString();

    bool associated = false;
    if (const EnumValueMap *assoc = associatedEnumValues(id, &associated, nullptr)) {
        const auto it = assoc->constFind(value.toInt());
        if (it != assoc->cend())
            return *it;
    }
    bool found = false;
    QString text = valueText(&r->enumValues, value, &found);
    if (found)
        return text;
    if (!associated) {
        const auto legacy = m_legacyEnumValues.constFind(id);
        if (legacy != m_legacyEnumValues.cend()) {
            text = valueText(&*legacy, value, &found);
            if (found)
                return text;
        }
    }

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
    const auto fixed = m_fixedEnumNames.constFind(enumId);
    if (fixed != m_fixedEnumNames.cend())
        return *fixed;
    const auto user = m_userEnumNames.constFind(enumId);
    if (user != m_userEnumNames.cend())
        return *user + QStringLiteral(" (User)");
    return QStringLiteral("Unknown Enum: %1").arg(enumId);
}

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

QVariantList ChannelManager::enumValuesForChannel(ZelkorId::Raw channelId) const
{
    bool associated = false;
    const EnumValueMap *shortNames = nullptr;
    if (const EnumValueMap *assoc = associatedEnumValues(channelId, &associated, &shortNames))
        return enumList(*assoc, shortNames);
    const ChannelRecord *r = findChannel(channelId);
    if (r && !r->enumValues.isEmpty())
        return enumList(r->enumValues, nullptr);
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

double ChannelManager::convertFromPreferred(ZelkorId::Raw id, double preferredValue,
                                            int forceUnitsId) const
{
    if (forceUnitsId <= 0)
        return preferredValue;
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return preferredValue;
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
    if (forceUnitsId <= 0 || uint32_t(forceUnitsId) == r->unitsId || r->baseUnitsId == 0)
        return r->decPlaces;
    const int places
        = r->baseDecPlaces + m_conversion.precisionAdjust(int(r->baseUnitsId), forceUnitsId);
    return places < 0 ? 0 : places;
}

std::optional<ConversionFactors> ChannelManager::unitConversionTo(ZelkorId::Raw id,
                                                                  int unitsId) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return std::nullopt;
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
    if (cutoffHz == 0)
        return 0;
    return 1.0 / (2.0 * std::numbers::pi * cutoffHz);
}

QString ChannelManager::languageCodeFor(const QString &localeName)
{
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
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    loadFixedChannelsFromDatabaseFile();
}

void ChannelManager::closeDatabase()
{
    // The console's model holds a query on the connection; release it first.
    m_queryResult->clear();
    if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))) {
        QSqlDatabase db
            = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
}

namespace {

// The files the default connection was last set up for, and the SQLite handle it had then. A
// reload over the same files reuses the open connection instead of reopening it and running the
// schema statements again; anything else (closed, reopened, other files) sets it up afresh.
struct OpenCatalogueConnection
{
    const void *handle = nullptr;
    QString channels;
    QString prefs;
};
OpenCatalogueConnection s_openConnection;

const void *connectionHandle(const QSqlDatabase &db)
{
    return db.driver() ? db.driver()->handle().data() : nullptr;
}

// Whether db is still the connection set up for these files, with the preferences attached.
bool isSetUpFor(const QSqlDatabase &db, const QString &channels, const QString &prefs)
{
    if (!db.isValid() || !db.isOpen() || !s_openConnection.handle
        || connectionHandle(db) != s_openConnection.handle || s_openConnection.channels != channels
        || s_openConnection.prefs != prefs || db.databaseName() != channels)
        return false;
    // The handle's address may come back after a close and an open elsewhere: ask SQLite
    // whether the preferences schema is still attached.
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (!list.exec(QStringLiteral("PRAGMA database_list")))
        return false;
    while (list.next()) {
        if (list.value(1).toString() == QLatin1String("prefs"))
            return true;
    }
    return false;
}

} // namespace

bool ChannelManager::setupDatabase()
{
    qCInfo(lcCatalogue) << "Setting up database" << m_channelsDatabasePath;

    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(connection)
        && isSetUpFor(QSqlDatabase::database(connection, false), m_channelsDatabasePath,
                      m_preferencesDatabasePath)) {
        // As after a reopen: the console's last result does not outlive a reload.
        m_queryResult->clear();
        return true;
    }
    s_openConnection = {};

    if (QSqlDatabase::contains(connection)) {
        closeDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(m_channelsDatabasePath);
    if (!db.open()) {
        qCInfo(lcCatalogue) << "Failed to open database : " << m_channelsDatabasePath;
        return false;
    }

    QSqlQuery attach(db);
    const QString attachText = QStringLiteral("ATTACH DATABASE :path AS prefs");
    attach.prepare(attachText);
    attach.bindValue(QStringLiteral(":path"), m_preferencesDatabasePath);
    if (!attach.exec()) {
        qCInfo(lcCatalogue) << "Prefs attach failed" << attachText << attach.lastError();
        return false;
    }

    for (const char *statement : prefsTableStatements) {
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(statement))) {
            qCInfo(lcCatalogue) << "Prefs create table failed" << statement << create.lastError();
            return false;
        }
    }
    s_openConnection = { connectionHandle(db), m_channelsDatabasePath, m_preferencesDatabasePath };
    return true;
}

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
    if (QFileInfo::exists(m_channelsDatabasePath))
        m_conversion.load(db);
    m_allUnits->setStringList(m_conversion.units().values());

    loadFixedEnums();
    loadLegacyEnumFallbacks();

    m_fixedChannelIndex.clear();
    m_fixedChannelList = loadChannels();
    m_fixedChannelIndex.reserve(m_fixedChannelList.size());
    for (int i = 0; i < m_fixedChannelList.size(); ++i)
        m_fixedChannelIndex.insert(m_fixedChannelList.at(i).id, i);
    applyUnitPreferences(m_fixedChannelList);
    m_fixedChannelsAndEvents->setChannels(&m_fixedChannelList);

    loadExportSet();
    loadLegacyIdMap();
    if (inTransaction)
        db.commit();

    Q_EMIT channelPropertiesChanged();
    Q_EMIT channelUnitsChanged(ZelkorId(0));
    set_ready(true);
}

QList<ChannelRecord> ChannelManager::loadChannels()
{
    QElapsedTimer timer;
    timer.start();
    qCInfo(lcCatalogue) << "Loading new channels" << m_viewPrefix;
    const QSqlDatabase db = QSqlDatabase::database();

    bool translations = false;
    {
        QSqlQuery views(db);
        views.setForwardOnly(true);
        if (!views.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view'"))) {
            qCInfo(lcCatalogue) << "Failed to get view data" << views.lastError();
            return {};
        }
        const QString translatedView = m_viewPrefix + QStringLiteral("base_tr");
        while (views.next()) {
            if (views.value(0).toString() == translatedView) {
                translations = true;
                break;
            }
        }
        qCInfo(lcCatalogue) << "Channel database supports translations" << translations;
    }

    bool hasAccessLevel = false;
    bool hasNeverStale = false;
    {
        QSqlQuery columns(db);
        columns.setForwardOnly(true);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(baseViewName()))) {
            qCInfo(lcCatalogue) << columns.lastError();
            return {};
        }
        const int nameColumn = columns.record().indexOf(QStringLiteral("name"));
        while (columns.next()) {
            const QString column = columns.value(nameColumn).toString();
            if (column == QLatin1String("access_level"))
                hasAccessLevel = true;
            else if (column == QLatin1String("never_stale"))
                hasNeverStale = true;
        }
    }

    QString text = QStringLiteral(
        "select %1.qualified_id, %1.type_id, %1.type_name, %1.name, %1.abbreviation, %1.units, "
        "%1.units_id, %1.dec_places, %1.interpolate, %1.lowpass_frequency_hz, %1.is_event, "
        "%1.is_string, %1.is_runtime, %1.display_min, %1.display_max, %1.warning_min, "
        "%1.warning_max, ");
    if (hasNeverStale)
        text += QStringLiteral("%1.never_stale, ");
    text += QStringLiteral("%1.category, %1.quantity, %1.variable_name, %1.enumeration_text, "
                           "prefs.units_override.units_id override_units_id, "
                           "prefs.decimal_places_override.dec_places_offset dec_places_offset, ");
    text += (hasAccessLevel || translations) ? QStringLiteral("%1.access_level")
                                             : QStringLiteral("0 as access_level");
    text += QStringLiteral(", ");
    text += QStringLiteral(
        "prefs.lowpass_filter_override.lowpass_frequency_hz lowpass_frequency_override_hz");
    text += QStringLiteral(" from %1 LEFT JOIN prefs.units_override on %1.base_id = "
                           "prefs.units_override.channel_base_id "
                           "LEFT JOIN prefs.lowpass_filter_override on %1.base_id = "
                           "prefs.lowpass_filter_override.channel_base_id");
    text += QStringLiteral(" LEFT JOIN prefs.decimal_places_override on %1.base_id = "
                           "prefs.decimal_places_override.channel_base_id");
    // The language code is always one of the fixed codes of languageCodeFor.
    if (translations)
        text
            += QStringLiteral(" where %1.language_code = '") + m_languageCode + QStringLiteral("'");
    text.replace(QStringLiteral("%1"),
                 translations ? m_viewPrefix + QStringLiteral("base_tr") : baseViewName());

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text) || !query.exec()) {
        qCInfo(lcCatalogue).noquote() << text;
        qCInfo(lcCatalogue) << query.lastError();
        return {};
    }

    const QSqlRecord columns = query.record();
    const auto col = [&columns](const char *name) { return columns.indexOf(QLatin1String(name)); };
    const int cQualifiedId = col("qualified_id");
    const int cTypeId = col("type_id");
    const int cTypeName = col("type_name");
    const int cName = col("name");
    const int cAbbreviation = col("abbreviation");
    const int cUnits = col("units");
    const int cUnitsId = col("units_id");
    const int cDecPlaces = col("dec_places");
    const int cInterpolate = col("interpolate");
    const int cLowpass = col("lowpass_frequency_hz");
    const int cIsEvent = col("is_event");
    const int cIsString = col("is_string");
    const int cIsRuntime = col("is_runtime");
    const int cDisplayMin = col("display_min");
    const int cDisplayMax = col("display_max");
    const int cWarningMin = col("warning_min");
    const int cWarningMax = col("warning_max");
    const int cNeverStale = hasNeverStale ? col("never_stale") : -1;
    const int cCategory = col("category");
    const int cQuantity = col("quantity");
    const int cVariableName = col("variable_name");
    const int cEnumerationText = col("enumeration_text");
    const int cOverrideUnitsId = col("override_units_id");
    const int cDecPlacesOffset = col("dec_places_offset");
    const int cAccessLevel = col("access_level");
    const int cLowpassOverride = col("lowpass_frequency_override_hz");

    QList<ChannelRecord> records;
    ChannelRecord unassigned;
    unassigned.name = QStringLiteral("UNASSIGNED");
    unassigned.abbreviation = QStringLiteral("UNASSIGNED");
    records.append(unassigned);

    while (query.next()) {
        ChannelRecord r;
        r.id = uint32_t(query.value(cQualifiedId).toLongLong());
        if (r.id == 0)
            continue;
        r.name = query.value(cName).toString().trimmed();
        r.abbreviation = query.value(cAbbreviation).toString().trimmed();
        r.baseUnitsId = query.value(cUnitsId).toUInt();
        r.overrideUnitsId = query.value(cOverrideUnitsId).toUInt();
        r.baseUnits = query.value(cUnits).toString().trimmed();
        r.quantity = query.value(cQuantity).toString().trimmed();
        r.isEvent = query.value(cIsEvent).toBool();
        r.isString = query.value(cIsString).toBool();
        r.isRuntime = query.value(cIsRuntime).toBool();
        r.typeId = query.value(cTypeId).toInt();
        r.typeName = query.value(cTypeName).toString().trimmed();
        r.category = query.value(cCategory).toString().trimmed();
        r.baseDecPlaces = query.value(cDecPlaces).toInt();
        r.decPlacesOffset = query.value(cDecPlacesOffset).toInt();
        r.displayMin = query.value(cDisplayMin).toDouble();
        r.displayMax = query.value(cDisplayMax).toDouble();
        r.warningMin = query.value(cWarningMin).toDouble();
        r.warningMax = query.value(cWarningMax).toDouble();
        r.neverStale = cNeverStale >= 0 && query.value(cNeverStale).toBool();
        r.interpolate = query.value(cInterpolate).toBool();
        r.lowpassHz = query.value(cLowpass).toDouble();
        r.lowpassOverrideHz = query.value(cLowpassOverride).toDouble();
        r.variableName = query.value(cVariableName).toString().trimmed();
        r.accessLevel = query.value(cAccessLevel).toInt();

        r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
        r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);

        const QString enumText = query.value(cEnumerationText).toString().trimmed();
        if (!enumText.isEmpty())
            r.enumValues = parseEnumerationText(enumText);
        if (r.enumValues.isEmpty())
            r.enumValues = legacyEnumFallback(r.id);

        records.append(std::move(r));
    }

    qCInfo(lcCatalogue) << "Loaded New Database in" << timer.elapsed() << "number of channels"
                        << records.size();
    return records;
}

void ChannelManager::applyUnitPreferences(QList<ChannelRecord> &records) const
{
    for (ChannelRecord &r : records) {
        if (r.baseUnitsId == 0 && !r.baseUnits.isEmpty()) {
            const int id = m_conversion.unitId(r.baseUnits);
            if (id > 0)
                r.baseUnitsId = uint32_t(id);
        }
        resolveRecordUnits(r, m_conversion);
    }
}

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
    if (file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcCatalogue) << "Cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ChannelManager::loadFixedChannelsFromDatabaseData(const QByteArray &fileData)
{
    if (fileData.isEmpty()) {
        qCInfo(lcCatalogue) << "Ignoring empty channel database payload";
        return false;
    }
    if (!fileData.startsWith(sqliteHeader)) {
        qCWarning(lcCatalogue) << "Ignoring channel database payload that is not an SQLite database"
                               << "(" << fileData.size() << "bytes)";
        return false;
    }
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
    m_fixedEnumNames.clear();
    m_fixedEnumValues.clear();
    m_fixedEnumShortNames.clear();
    const QSqlDatabase db = QSqlDatabase::database();

    QSqlQuery check(db);
    if (!check.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='enums'"))) {
        qCInfo(lcCatalogue) << "Failed to check for enums table:" << check.lastError();
        return;
    }
    if (!check.next()) {
        qCInfo(lcCatalogue) << "Enums table does not exist in database";
        return;
    }
    qCInfo(lcCatalogue) << "Enums table found, querying data...";

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, name, definition FROM enums"))) {
        qCInfo(lcCatalogue) << "Failed to load enums from database:" << query.lastError();
        return;
    }
    int count = 0;
    while (query.next()) {
        const uint32_t id = query.value(0).toUInt();
        QString name = query.value(1).toString().trimmed();
        const QString definition = query.value(2).toString().trimmed();
        if (id == 0 || definition.isEmpty()) {
            qCInfo(lcCatalogue) << "Skipping enum with ID" << id << "(empty definition)";
            continue;
        }
        EnumValueMap values;
        EnumValueMap shortNames;
        for (const EnumEntry &entry : EnumParser::parse(definition)) {
            values.insert(entry.value, entry.name);
            if (!entry.shortName.isEmpty())
                shortNames.insert(entry.value, entry.shortName);
        }
        const uint32_t key = id & ZelkorEnum::EnumIdMask;
        m_fixedEnumValues.insert(key, values);
        if (!shortNames.isEmpty())
            m_fixedEnumShortNames.insert(key, shortNames);
        if (name.isEmpty())
            name = QStringLiteral("Enum %1").arg(id);
        m_fixedEnumNames.insert(key, name);
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "fixed enums from database";
    m_fixedEnums->setEnums(m_fixedEnumValues, m_fixedEnumNames, m_fixedEnumShortNames);
    qCInfo(lcCatalogue) << "Fixed enums model updated with" << m_fixedEnums->rowCount() << "items";
}

void ChannelManager::loadLegacyEnumFallbacks()
{
    m_legacyEnumValues.clear();
    const QSqlDatabase db = QSqlDatabase::database();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT u.parameter_id, u.instance_id, lp.enumeration_text FROM legacy_id_upgrade u "
            "INNER JOIN legacy_parameters lp ON lp.id = u.legacy_id WHERE lp.enumeration_text IS "
            "NOT NULL AND trim(lp.enumeration_text) != ''"))) {
        qCInfo(lcCatalogue) << "Failed to load legacy enum fallback map:" << query.lastError();
        return;
    }
    int count = 0;
    while (query.next()) {
        const uint32_t id
            = legacyChannelId(query.value(0).toULongLong(), query.value(1).toULongLong());
        const EnumValueMap map = parseEnumerationText(query.value(2).toString().trimmed());
        if (map.isEmpty())
            continue;
        m_legacyEnumValues.insert(id, map);
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "legacy enum fallbacks from upgrade table";
}

ChannelManager::EnumValueMap ChannelManager::legacyEnumFallback(uint32_t channelId) const
{
    return m_legacyEnumValues.value(channelId);
}

void ChannelManager::loadLegacyIdMap()
{
    m_legacyIdMap.clear();
    const QSqlDatabase db = QSqlDatabase::database();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT legacy_id, parameter_id, instance_id FROM legacy_id_upgrade")))
        return;
    while (query.next()) {
        m_legacyIdMap.insert(
            query.value(0).toUInt(),
            legacyChannelId(query.value(1).toULongLong(), query.value(2).toULongLong()));
    }
}

// ---------------------------------------------------------------------------------------------
// Preferences database

bool ChannelManager::execPreference(const QString &statement, const QVariantMap &values,
                                    const char *failureText, uint32_t channelId)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    if (query.prepare(statement)) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(it.key(), it.value());
        if (query.exec())
            return true;
    }
    if (failureText)
        qCInfo(lcCatalogue) << failureText << channelId << query.lastError();
    else
        qCInfo(lcCatalogue) << query.lastError();
    return false;
}

void ChannelManager::setUnitsOverride(uint16_t baseId, const QString &unitName)
{
    execPreference(QStringLiteral("INSERT INTO prefs.units_override (channel_base_id, units_id) "
                                  "SELECT :channel_base_id, id FROM units WHERE symbol=:unit_name "
                                  "ON CONFLICT(channel_base_id) DO UPDATE SET units_id=(SELECT id "
                                  "FROM units WHERE symbol=:unit_name)"),
                   { { QStringLiteral(":channel_base_id"), uint(baseId) },
                     { QStringLiteral(":unit_name"), unitName } });

    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    query.setForwardOnly(true);
    const QString text
        = QStringLiteral("SELECT %1.qualified_id, prefs.units_override.units_id "
                         "override_units_id from %1 LEFT JOIN prefs.units_override on "
                         "%1.base_id = prefs.units_override.channel_base_id WHERE %1.base_id "
                         "= :channel_base_id")
              .arg(baseViewName());
    if (!query.prepare(text)) {
        qCInfo(lcCatalogue) << query.lastError();
        return;
    }
    query.bindValue(QStringLiteral(":channel_base_id"), uint(baseId));
    if (!query.exec()) {
        qCInfo(lcCatalogue) << query.lastError();
        return;
    }
    QHash<uint32_t, uint32_t> overrides;
    while (query.next())
        overrides.insert(query.value(0).toUInt(), query.value(1).toUInt());

    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = overrides.constFind(r.id);
        if (it == overrides.cend())
            continue;
        const uint32_t previous = r.overrideUnitsId;
        r.overrideUnitsId = *it;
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
        if (r.units == fromUnit)
            setUnitsOverride(uint16_t(r.id & 0xFFFFu), toUnit);
    }
}

void ChannelManager::setDecimalPlacesOverride(uint16_t baseId, int places)
{
    int current = 0;
    for (const ChannelRecord &r : std::as_const(m_fixedChannelList)) {
        if ((r.id & 0xFFFFu) == baseId) {
            current = r.decPlaces;
            break;
        }
    }
    if (execPreference(QStringLiteral("INSERT INTO prefs.decimal_places_override "
                                      "(channel_base_id, dec_places_offset) SELECT "
                                      ":channel_base_id, :dec_places_offset ON "
                                      "CONFLICT(channel_base_id) DO UPDATE SET "
                                      "dec_places_offset=:dec_places_offset"),
                       { { QStringLiteral(":channel_base_id"), uint(baseId) },
                         { QStringLiteral(":dec_places_offset"), places - current } }))
        reloadDecimalPlacesOverrides();
}

void ChannelManager::clearDecimalPlacesOverride(uint16_t baseId)
{
    if (execPreference(QStringLiteral("DELETE FROM prefs.decimal_places_override WHERE "
                                      "channel_base_id=:channel_base_id"),
                       { { QStringLiteral(":channel_base_id"), uint(baseId) } }))
        reloadDecimalPlacesOverrides();
}

void ChannelManager::reloadDecimalPlacesOverrides()
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1.qualified_id, "
                                   "prefs.decimal_places_override.dec_places_offset "
                                   "dec_places_offset from %1 LEFT JOIN "
                                   "prefs.decimal_places_override on %1.base_id = "
                                   "prefs.decimal_places_override.channel_base_id")
                        .arg(baseViewName()))) {
        qCInfo(lcCatalogue) << query.lastError();
        return;
    }
    QHash<uint32_t, int> offsets;
    while (query.next())
        offsets.insert(query.value(0).toUInt(), query.value(1).toInt());
    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = offsets.constFind(r.id);
        if (it == offsets.cend())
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
    if (execPreference(QStringLiteral("INSERT INTO prefs.lowpass_filter_override "
                                      "(channel_base_id, lowpass_frequency_hz) SELECT "
                                      ":channel_base_id, :lowpass_frequency_hz ON "
                                      "CONFLICT(channel_base_id) DO UPDATE SET "
                                      "lowpass_frequency_hz=:lowpass_frequency_hz"),
                       { { QStringLiteral(":channel_base_id"), uint(baseId) },
                         { QStringLiteral(":lowpass_frequency_hz"), hz } }))
        reloadLowpassFilterOverrides();
}

void ChannelManager::clearLowpassFilterOverride(uint16_t baseId)
{
    if (execPreference(QStringLiteral("DELETE FROM prefs.lowpass_filter_override WHERE "
                                      "channel_base_id=:channel_base_id"),
                       { { QStringLiteral(":channel_base_id"), uint(baseId) } }))
        reloadLowpassFilterOverrides();
}

void ChannelManager::clearAllLowpassFilterOverrides()
{
    if (execPreference(QStringLiteral("DELETE FROM prefs.lowpass_filter_override"), {}))
        reloadLowpassFilterOverrides();
}

void ChannelManager::reloadLowpassFilterOverrides()
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1.qualified_id, "
                                   "prefs.lowpass_filter_override.lowpass_frequency_hz "
                                   "lowpass_frequency_override_hz from %1 LEFT JOIN "
                                   "prefs.lowpass_filter_override on %1.base_id = "
                                   "prefs.lowpass_filter_override.channel_base_id")
                        .arg(baseViewName()))) {
        qCInfo(lcCatalogue) << query.lastError();
        return;
    }
    // NaN marks an absent override (a NULL column).
    QHash<uint32_t, double> overrides;
    while (query.next()) {
        const QVariant v = query.value(1);
        overrides.insert(query.value(0).toUInt(),
                         v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble());
    }
    for (int k = 0; k < m_fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_fixedChannelList[k];
        const auto it = overrides.constFind(r.id);
        if (it == overrides.cend())
            continue;
        const bool absent = std::isnan(*it);
        const double v = absent ? 0.0 : *it;
        const double previous = r.lowpassOverrideHz;
        r.lowpassOverrideHz = v;
        r.effectiveLowpassHz = absent ? r.lowpassHz : v;
        r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (!(v == previous))
            Q_EMIT channelLowpassFilterChanged(ZelkorId(r.id));
    }
}

void ChannelManager::setExportEnabled(uint32_t channelId, bool enabled)
{
    const QString statement = enabled
        ? QStringLiteral("INSERT OR IGNORE INTO prefs.export_enabled (channel_id) VALUES (:id)")
        : QStringLiteral("DELETE FROM prefs.export_enabled WHERE channel_id = :id");
    if (!execPreference(statement, { { QStringLiteral(":id"), uint(channelId) } },
                        "Failed to set export enabled for channel", channelId))
        return;
    loadExportSet();
    Q_EMIT channelExportedChanged(ZelkorId(channelId));
    Q_EMIT channelPropertiesChanged();
}

void ChannelManager::loadExportSet()
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT channel_id FROM prefs.export_enabled"))) {
        qCInfo(lcCatalogue) << "Failed to get exported channels" << query.lastError();
        return;
    }
    m_exportEnabledSet.clear();
    while (query.next())
        m_exportEnabledSet.insert(query.value(0).toUInt());
}

double ChannelManager::lowpassFilterHz(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    return r ? r->effectiveLowpassHz : 0.0;
}

double ChannelManager::lowpassFilterParameters(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    return r ? r->lowpassTimeConstant : 0.0;
}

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
    if (!data.isEmpty() && !data.startsWith(sqliteHeader)) {
        qCWarning(lcCatalogue) << "Ignoring preferences payload that is not an SQLite database"
                               << "(" << data.size() << "bytes)";
        return false;
    }
    closeDatabase();
    // As with the channel database: the old file stays whole and is loaded again.
    const bool written = writeDatabaseFile(m_preferencesDatabasePath, data);
    loadFixedChannelsFromDatabaseFile();
    return written;
}

// ---------------------------------------------------------------------------------------------
// User channels, user enumerations and maths channels

ChannelRecord ChannelManager::recordFromProtobuf(const api::ChannelProperties &m)
{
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
    r.isEvent = r.id & ZelkorId::EventBit;
    r.isString = r.id & ZelkorId::StringBit;
    r.isRuntime = true;
    if (m.type() != 0)
        r.typeId = int32_t(m.type());
    r.baseDecPlaces = int32_t(m.decplaces());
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
    r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
    r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
    const QString enumText = QString::fromStdString(m.enumerationtext()).trimmed();
    if (!enumText.isEmpty())
        r.enumValues = parseEnumerationText(enumText);
    return r;
}

void ChannelManager::setUserChannelsFromProtobuf(std::shared_ptr<api::Channels> channels)
{
    m_userChannelIndex.clear();
    QList<ChannelRecord> list;
    if (channels) {
        list.reserve(channels->channels_size() + channels->events_size());
        for (const api::ChannelProperties &m : channels->channels())
            list.append(recordFromProtobuf(m));
        for (const api::ChannelProperties &m : channels->events())
            list.append(recordFromProtobuf(m));
    }
    m_userChannelList = std::move(list);
    for (int i = 0; i < m_userChannelList.size(); ++i)
        m_userChannelIndex.insert(m_userChannelList.at(i).id, i);
    applyUnitPreferences(m_userChannelList);
    m_userChannelsAndEvents->setChannels(&m_userChannelList);
    qCInfo(lcCatalogue) << "Loaded" << m_userChannelList.size() << "user channels.";
    Q_EMIT channelPropertiesChanged();
}

void ChannelManager::addChannelProperties(const ChannelIdToProperties &properties)
{
    bool added = false;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const uint32_t id = it.key().raw();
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
        r.baseUnits = p.units();
        r.units = p.units();
        r.color = p.color().name(QColor::HexRgb);
        r.baseDecPlaces = p.decPlaces();
        r.decPlaces = p.decPlaces();
        r.isEvent = id & ZelkorId::EventBit;
        m_fixedChannelList.append(r);
        m_fixedChannelIndex.insert(id, int(m_fixedChannelList.size() - 1));
        added = true;
    }
    if (!added)
        return;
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
        m_userEnums->setEnums(m_userEnumValues, m_userEnumNames, m_userEnumShortNames);
        return;
    }
    for (const api::UserEnum &e : userEnums->enums()) {
        if (e.id() == 0 || e.values_size() == 0)
            continue;
        EnumValueMap values;
        EnumValueMap shortNames;
        for (const api::EnumValue &v : e.values()) {
            values.insert(v.value(), QString::fromStdString(v.name()));
            if (!v.shortname().empty())
                shortNames.insert(v.value(), QString::fromStdString(v.shortname()));
        }
        const uint32_t key = ZelkorEnum(e.id(), true).raw();
        m_userEnumValues.insert(key, values);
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
    const ChannelSnapshotBuilder builder(m_conversion, m_legacyEnumValues,
                                         [this](uint32_t id) { return findChannel(id); });
    return builder.build(
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
}
