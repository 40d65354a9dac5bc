/*
 * Holds the channel catalogue in memory and keeps it in step with two SQLite files, one with the
 * channel definitions and one with the user's preferences. A reload reads units, enumerations and
 * channels into m_catalogue, then resets the list models that point into it; filters and
 * concatenated models follow from those two lists. Preference setters write to the store first,
 * read the result back, patch the affected records and signal the changes. User channels, user
 * enumerations and enum associations arrive as protobuf messages and replace their previous sets.
 * Lookups are answered from m_catalogue without touching the files.
 */
#include "channelmanager.h"

#include "cataloguelog.h"
#include "channelcatalogue.h"
#include "channeldatabasereader.h"
#include "channelpreferencesstore.h"
#include "channelsnapshotbuilder.h"
#include "enumparser.h"
#include "localfilepath.h"
#include "messages.pb.h"
#include "safefilewrite.h"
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

// The explicit length keeps the closing NUL, which belongs to the 16 byte file header; without it
// the array would end at the NUL and hold 15 bytes.
const QByteArray sqliteHeader("SQLite format 3\0", 16);

// The view names are spliced into SQL text, so the prefix may only hold identifier characters.
bool isSafeViewPrefix(const QString &prefix)
{
    // An empty prefix also passes and makes the base view simply "base".
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return re.match(prefix).hasMatch();
}

} // namespace

// Builds the models and paths but loads no channels: the catalogue stays empty and not ready until
// a load is requested. The models are children of the manager and are deleted with it.
ChannelManager::ChannelManager(const QString &viewPrefix, const QString &localeName,
                               QObject *parent)
    : ChannelLookup(parent)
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
    // Needs the final prefix, because the store is given the name of the base view.
    m_preferences = ChannelPreferencesStore(baseViewName());
    m_languageCode = languageCodeFor(localeName);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_channelsDatabasePath = dataDir + QStringLiteral("/device/channels.db");
    m_preferencesDatabasePath = dataDir + QStringLiteral("/channels-prefs.db");
    // mkpath also creates the parent directories, so the preferences file, which lies one level
    // up, gets its directory too.
    QDir().mkpath(dataDir + QStringLiteral("/device"));

    // Two record lists feed everything: the filters split each into channels and events, the
    // writable filters sit on top of the channel filters, and the concatenators join the fixed
    // part with the user part, fixed rows first. A reset of either base list therefore reaches all
    // the derived models.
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
// Lookups: the in-memory catalogue answers them

const ChannelRecord *ChannelManager::findChannel(ZelkorId::Raw id) const
{
    return m_catalogue.findChannel(id);
}

QString ChannelManager::name(ZelkorId::Raw id) const
{
    return m_catalogue.name(id);
}

QString ChannelManager::variableName(ZelkorId::Raw id) const
{
    return m_catalogue.variableName(id);
}

QString ChannelManager::units(ZelkorId::Raw id) const
{
    return m_catalogue.units(id);
}

int ChannelManager::decPlaces(ZelkorId::Raw id) const
{
    return m_catalogue.decPlaces(id);
}

AccessLevel::Level ChannelManager::accessLevel(ZelkorId::Raw id) const
{
    return m_catalogue.accessLevel(id);
}

bool ChannelManager::neverStale(ZelkorId id) const
{
    return m_catalogue.neverStale(id);
}

double ChannelManager::value(ZelkorId::Raw id, double rawValue) const
{
    return m_catalogue.value(id, rawValue);
}

double ChannelManager::rawValue(ZelkorId::Raw id, double value) const
{
    return m_catalogue.rawValue(id, value);
}

bool ChannelManager::exportEnabled(ZelkorId::Raw id) const
{
    return m_catalogue.exportEnabled(id);
}

ZelkorId::Raw ChannelManager::findChannelIdByVariableName(const QString &variableName) const
{
    return m_catalogue.findChannelIdByVariableName(variableName);
}

ZelkorId::Raw ChannelManager::resolveChannelIdFromDbcTag(uint zelkorId) const
{
    return m_catalogue.resolveChannelIdFromDbcTag(zelkorId);
}

uint ChannelManager::dbcZelkorIdForChannel(ZelkorId::Raw channelId) const
{
    return m_catalogue.dbcZelkorIdForChannel(channelId);
}

QString ChannelManager::displayValue(ZelkorId::Raw id, const QVariant &value,
                                     bool convertUnits) const
{
    return m_catalogue.displayValue(id, value, convertUnits);
}

QString ChannelManager::enumName(uint32_t enumId) const
{
    return m_catalogue.enumName(enumId);
}

QVariantList ChannelManager::enumValuesForChannel(ZelkorId::Raw channelId) const
{
    return m_catalogue.enumValuesForChannel(channelId);
}

bool ChannelManager::channelHasEnumValues(ZelkorId::Raw channelId) const
{
    return m_catalogue.channelHasEnumValues(channelId);
}

QStringList ChannelManager::availableUnits(ZelkorId::Raw id) const
{
    return m_catalogue.availableUnits(id);
}

int ChannelManager::unitsIdFromName(const QString &unitName) const
{
    return m_catalogue.unitsIdFromName(unitName);
}

QString ChannelManager::unitNameFromId(int unitsId) const
{
    return m_catalogue.unitNameFromId(unitsId);
}

double ChannelManager::convertFromPreferred(ZelkorId::Raw id, double preferredValue,
                                            int forceUnitsId) const
{
    return m_catalogue.convertFromPreferred(id, preferredValue, forceUnitsId);
}

QString ChannelManager::unitsForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    return m_catalogue.unitsForDisplay(id, forceUnitsId);
}

int ChannelManager::decPlacesForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    return m_catalogue.decPlacesForDisplay(id, forceUnitsId);
}

// Gives minimum and maximum in that order, or an empty list for an unknown channel; callers must
// check the length before indexing.
QVariantList ChannelManager::displayRange(ZelkorId::Raw id) const
{
    const ChannelRecord *r = m_catalogue.findChannel(id);
    if (!r)
        return {};
    return { r->displayMin, r->displayMax };
}

std::optional<ConversionFactors> ChannelManager::unitConversionTo(ZelkorId::Raw id,
                                                                  int unitsId) const
{
    return m_catalogue.unitConversionTo(id, unitsId);
}

std::optional<ConversionFactors> ChannelManager::unitConversion(ZelkorId::Raw id) const
{
    return m_catalogue.unitConversion(id);
}

// ---------------------------------------------------------------------------------------------
// Database files and the reload

void ChannelManager::setChannelsDatabaseFilePath(const QString &filePath)
{
    // Only stores the path; the file is opened by the next load.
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

// Looks for the code anywhere in the locale name, with case, and takes the first match in array
// order: "ja_JP" gives "ja". A locale without a listed code falls back to English.
QString ChannelManager::languageCodeFor(const QString &localeName)
{
    static const char *const codes[] = { "en", "ja", "es", "zh", "fr", "de" };
    for (const char *code : codes) {
        if (localeName.contains(QLatin1String(code)))
            return QString::fromLatin1(code);
    }
    return QStringLiteral("en");
}

// Compares language codes, not locale names, so going from en_US to en_GB does not reload. A new
// code needs a full reload because the channel texts are read from the database for one language.
void ChannelManager::setLanguage(const QString &localeName)
{
    const QString code = languageCodeFor(localeName);
    if (code == m_languageCode)
        return;
    m_languageCode = code;
    loadFixedChannelsFromDatabaseFile();
}

// Called before a database file is replaced; the reload that follows opens the connection again
// through setupDatabase.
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

// Rebuilds the fixed part of the catalogue from both files. If the databases cannot be set up, the
// user is told, the lists loaded before stay in place and ready remains false. User channels are
// kept, since they do not come from these files.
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
    // Without a channel file the conversion tables already in memory are kept.
    if (QFileInfo::exists(m_channelsDatabasePath))
        m_catalogue.conversion.load(db);
    m_allUnits->setStringList(m_catalogue.conversion.units().values());

    loadFixedEnums();
    // Must precede loadChannels, which passes these fallback values to the reader.
    loadLegacyEnumFallbacks();

    // The index maps an id to a position in the list, so it is worthless once the list is replaced
    // and is rebuilt from the new one.
    m_catalogue.fixedChannelIndex.clear();
    m_catalogue.fixedChannelList = loadChannels();
    m_catalogue.fixedChannelIndex.reserve(m_catalogue.fixedChannelList.size());
    for (int i = 0; i < m_catalogue.fixedChannelList.size(); ++i)
        m_catalogue.fixedChannelIndex.insert(m_catalogue.fixedChannelList.at(i).id, i);
    // Runs after the conversion tables are loaded and before the model reset, so views read the
    // records with their units already resolved.
    applyUnitPreferences(m_catalogue.fixedChannelList);
    m_fixedChannelsAndEvents->setChannels(&m_catalogue.fixedChannelList);

    loadExportSet();
    loadLegacyIdMap();
    // Where no transaction could be started, the queries have run on their own and there is
    // nothing to commit.
    if (inTransaction)
        db.commit();

    Q_EMIT channelPropertiesChanged();
    // Sent once with id 0 for the whole reload, whereas setUnitsOverride sends one signal per
    // changed channel.
    Q_EMIT channelUnitsChanged(ZelkorId(0));
    // Set last, so whoever waits for ready finds channels, units, enumerations and export marks in
    // place.
    set_ready(true);
}

QList<ChannelRecord> ChannelManager::loadChannels()
{
    return ChannelDatabaseReader::readChannels(m_viewPrefix, m_languageCode,
                                               m_catalogue.legacyEnumValues);
}

// Resolves the units of each record from its base unit, its override and the conversion tables. A
// record that names its base unit but has no id for it gets the id by name first; an unknown name
// leaves the id at 0.
void ChannelManager::applyUnitPreferences(QList<ChannelRecord> &records) const
{
    for (ChannelRecord &r : records) {
        if (r.baseUnitsId == 0 && !r.baseUnits.isEmpty()) {
            const int id = m_catalogue.conversion.unitId(r.baseUnits);
            // An unknown name gives -1, which would turn into 4294967295 in the unsigned field.
            if (id > 0)
                r.baseUnitsId = uint32_t(id);
        }
        resolveRecordUnits(r, m_catalogue.conversion);
    }
}

// A missing or unreadable file gives an empty array, just like an empty file. The comparison in
// loadFixedChannelsFromDatabaseData still works, as it has already refused an empty payload.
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
    // commit() performs the rename, so the target changes only after all the bytes were written
    // and the commit succeeded.
    if (!writeFully(file, data.constData(), data.size()) || !file.commit()) {
        qCWarning(lcCatalogue) << "Cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Takes a complete database file as bytes, stores it and reloads. Empty payloads and those without
// the SQLite header are refused before anything is closed or written. The result tells whether the
// file on disk holds the given bytes, not whether the reload worked; m_ready shows that.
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
    // A byte for byte comparison avoids closing the database and resetting all views when the same
    // file arrives again.
    if (readChannelsDatabaseFile() == fileData) {
        if (m_ready) {
            qCInfo(lcCatalogue) << "Channel database unchanged, skipping reload";
            return true;
        }
        qCInfo(lcCatalogue) << "Channel database on disk matches payload; loading into memory";
        // The bytes are already stored but the catalogue is not ready, for instance because no
        // load has run yet, so only the reading is needed.
        loadFixedChannelsFromDatabaseFile();
        return true;
    }
    qCInfo(lcCatalogue) << "Loading fixed channels from database (" << fileData.size() << "bytes)";
    set_ready(false);
    // The connection is closed before the file is replaced: an open one could go on reading the
    // old file, and some platforms refuse to replace a file in use.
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
    // Uses the default connection, the same one the reload reads from, so a reload or a close ends
    // the console's result.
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

// The maps are cleared first, so a failed read leaves them empty. The values, names and short
// names are moved in together because the model takes all three as one set.
void ChannelManager::loadFixedEnums()
{
    m_catalogue.fixedEnumNames.clear();
    m_catalogue.fixedEnumValues.clear();
    m_catalogue.fixedEnumShortNames.clear();
    std::optional<ChannelDatabaseReader::Enumerations> read
        = ChannelDatabaseReader::readEnumerations();
    if (!read)
        return;
    m_catalogue.fixedEnumValues = std::move(read->values);
    m_catalogue.fixedEnumNames = std::move(read->names);
    m_catalogue.fixedEnumShortNames = std::move(read->shortNames);
    m_fixedEnums->setEnums(m_catalogue.fixedEnumValues, m_catalogue.fixedEnumNames,
                           m_catalogue.fixedEnumShortNames);
    qCInfo(lcCatalogue) << "Fixed enums model updated with" << m_fixedEnums->rowCount() << "items";
}

void ChannelManager::loadLegacyEnumFallbacks()
{
    m_catalogue.legacyEnumValues = ChannelDatabaseReader::readLegacyEnumFallbacks();
}

// A channel without a fallback gets an empty map.
ChannelManager::EnumValueMap ChannelManager::legacyEnumFallback(uint32_t channelId) const
{
    return m_catalogue.legacyEnumValues.value(channelId);
}

void ChannelManager::loadLegacyIdMap()
{
    m_catalogue.legacyIdMap = ChannelDatabaseReader::readLegacyIdMap();
}

// ---------------------------------------------------------------------------------------------
// Preferences database

void ChannelManager::setUnitsOverride(uint16_t baseId, const QString &unitName)
{
    // The channels are reread even when the write failed, as they always were.
    m_preferences.setUnitsOverride(baseId, unitName);
    // The store answers with the unit override of each full id that belongs to the base id, so one
    // change can reach several instances. An unreadable answer leaves the records as they are.
    const std::optional<QHash<uint32_t, uint32_t>> overrides = m_preferences.unitsOverrides(baseId);
    if (!overrides)
        return;

    for (int k = 0; k < m_catalogue.fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_catalogue.fixedChannelList[k];
        const auto it = overrides->constFind(r.id);
        if (it == overrides->cend())
            continue;
        // Kept for the comparison below: the row is refreshed for each channel in the answer, but
        // channelUnitsChanged goes out only for those whose override id differs.
        const uint32_t previous = r.overrideUnitsId;
        r.overrideUnitsId = *it;
        if (!resolveRecordUnits(r, m_catalogue.conversion))
            qCInfo(lcCatalogue) << "No conversion from units" << r.baseUnitsId << "to"
                                << r.overrideUnitsId << "for channel" << r.id
                                << "- keeping its base units";
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (r.overrideUnitsId != previous)
            Q_EMIT channelUnitsChanged(ZelkorId(r.id));
    }
}

// Matches on the unit shown now, not on the base unit, so channels that already have an override
// to fromUnit are converted too. Once a call has changed several instances of a channel, the later
// ones no longer match and are not written again.
void ChannelManager::replaceUnitsOverride(const QString &fromUnit, const QString &toUnit)
{
    for (int k = 0; k < m_catalogue.fixedChannelList.size(); ++k) {
        // setUnitsOverride may change later records' units; read each one as it is now.
        const ChannelRecord &r = m_catalogue.fixedChannelList.at(k);
        if (r.units == fromUnit)
            setUnitsOverride(uint16_t(r.id & 0xFFFFu), toUnit);
    }
}

// The store keeps an offset, not a count, so the wanted count is turned into a difference from the
// record's decPlaces. With 2 places now, a request for 4 stores 2 and a request for 1 stores -1.
// The first record with the base id supplies the count; if there is none, it is taken as 0.
void ChannelManager::setDecimalPlacesOverride(uint16_t baseId, int places)
{
    int current = 0;
    for (const ChannelRecord &r : std::as_const(m_catalogue.fixedChannelList)) {
        if ((r.id & 0xFFFFu) == baseId) {
            current = r.decPlaces;
            break;
        }
    }
    // A count past what a display shows stores the largest one instead.
    if (m_preferences.setDecimalPlacesOffset(baseId, boundedDecimalPlaces(places) - current))
        reloadDecimalPlacesOverrides();
}

void ChannelManager::clearDecimalPlacesOverride(uint16_t baseId)
{
    if (m_preferences.clearDecimalPlacesOffset(baseId))
        reloadDecimalPlacesOverrides();
}

// Brings the records in line with the stored offsets after a write. Channels missing from the
// answer keep their offset, and a failed read changes nothing. The signal is limited to channels
// whose offset really changed, although each answered row is refreshed.
void ChannelManager::reloadDecimalPlacesOverrides()
{
    const std::optional<QHash<uint32_t, int>> offsets = m_preferences.decimalPlacesOffsets();
    if (!offsets)
        return;
    for (int k = 0; k < m_catalogue.fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_catalogue.fixedChannelList[k];
        const auto it = offsets->constFind(r.id);
        if (it == offsets->cend())
            continue;
        const int previous = r.decPlacesOffset;
        r.decPlacesOffset = *it;
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (r.decPlacesOffset != previous)
            Q_EMIT channelDecimalPlacesChanged(ZelkorId(r.id));
    }
}

// The records are reread only after a successful write, so a failed one leaves both memory and
// views on the old cutoff.
void ChannelManager::setLowpassFilterOverride(uint16_t baseId, double hz)
{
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

// Applies the stored cutoff overrides to the records, skipping channels missing from the answer.
void ChannelManager::reloadLowpassFilterOverrides()
{
    const std::optional<QHash<uint32_t, double>> overrides = m_preferences.lowpassOverrides();
    if (!overrides)
        return;
    for (int k = 0; k < m_catalogue.fixedChannelList.size(); ++k) {
        ChannelRecord &r = m_catalogue.fixedChannelList[k];
        const auto it = overrides->constFind(r.id);
        if (it == overrides->cend())
            continue;
        // NaN stands for no override, which keeps it apart from a stored number. With a channel
        // cutoff of 50 Hz, an override of 10 gives an effective 10 and NaN gives 50 again.
        const bool absent = std::isnan(*it);
        const double v = absent ? 0.0 : *it;
        const double previous = r.lowpassOverrideHz;
        r.lowpassOverrideHz = v;
        r.effectiveLowpassHz = absent ? r.lowpassHz : v;
        // Derived from the effective cutoff, so it must be recomputed whenever that changes;
        // lowpassFilterParameters hands it out without checking.
        r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
        m_fixedChannelsAndEvents->notifyRowChanged(k);
        if (!(v == previous))
            Q_EMIT channelLowpassFilterChanged(ZelkorId(r.id));
    }
}

// Marks one full channel id. After a successful write the whole set is read back, and only then
// are the signals sent, so listeners asking exportEnabled see the new mark.
void ChannelManager::setExportEnabled(uint32_t channelId, bool enabled)
{
    if (!m_preferences.setExportEnabled(channelId, enabled))
        return;
    loadExportSet();
    Q_EMIT channelExportedChanged(ZelkorId(channelId));
    Q_EMIT channelPropertiesChanged();
}

void ChannelManager::loadExportSet()
{
    // A failed read keeps the marks held so far.
    if (std::optional<QSet<uint32_t>> ids = m_preferences.exportEnabled())
        m_catalogue.exportEnabledSet = std::move(*ids);
}

// Gives the cutoff in effect, override included, and 0 for an unknown channel.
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

// Reads the file as it stands on disk. An unreadable file gives an empty array, which
// writePreferencesToFile takes as a failure.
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

// Only a file that cannot be opened fails here; the check of its content is left to
// setPreferencesDatabaseFromBytes.
bool ChannelManager::readPreferencesFromFile(const QUrl &filepath)
{
    QFile file(localFilePath(filepath));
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
                               << localFilePath(filepath);
        return false;
    }
    return writeDatabaseFile(localFilePath(filepath), bytes);
}

// Unlike the channel payload, empty data is accepted: it leaves a file of zero length, which
// SQLite opens as an empty database, so the stored preferences are gone. Other data must start
// with the SQLite header.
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
    // The whole catalogue is reloaded, since units, decimal places, cutoffs and export marks all
    // depend on the preferences. The result reports the write, not the reload.
    loadFixedChannelsFromDatabaseFile();
    return written;
}

// ---------------------------------------------------------------------------------------------
// User channels, user enumerations and maths channels

ChannelRecord ChannelManager::recordFromProtobuf(const api::ChannelProperties &m)
{
    // Fills the raw fields only. The displayed units are left for applyUnitPreferences, which
    // setUserChannelsFromProtobuf runs on the finished list.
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
    // Whether a channel is an event or a string is read from flag bits in its id, not from the
    // message's type field.
    r.isEvent = r.id & ZelkorId::EventBit;
    r.isString = r.id & ZelkorId::StringBit;
    r.isRuntime = true;
    // 0 is the value of an unset protobuf number, so the record keeps its default type.
    if (m.type() != 0)
        r.typeId = int32_t(m.type());
    r.baseDecPlaces = boundedDecimalPlaces(int64_t(m.decplaces()));
    // Both ends at 0 count as no range and keep the record's defaults. A range of 0 to 100 is
    // copied, because one end differs from 0.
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
    // An override of 0 means none here: 0 with a channel cutoff of 25 gives 25, while an override
    // of 5 gives 5.
    r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
    r.lowpassTimeConstant = lowpassTimeConstant(r.effectiveLowpassHz);
    const QString enumText = QString::fromStdString(m.enumerationtext()).trimmed();
    if (!enumText.isEmpty())
        r.enumValues = parseEnumerationText(enumText);
    return r;
}

// Replaces all user channels, and a null message removes them. Channels come before events in the
// one list, in message order. The index is rebuilt from positions and the units are resolved
// before the model is reset, so views do not read half-filled records.
void ChannelManager::setUserChannelsFromProtobuf(std::shared_ptr<api::Channels> channels)
{
    m_catalogue.userChannelIndex.clear();
    QList<ChannelRecord> list;
    if (channels) {
        list.reserve(channels->channels_size() + channels->events_size());
        for (const api::ChannelProperties &m : channels->channels())
            list.append(recordFromProtobuf(m));
        for (const api::ChannelProperties &m : channels->events())
            list.append(recordFromProtobuf(m));
    }
    m_catalogue.userChannelList = std::move(list);
    for (int i = 0; i < m_catalogue.userChannelList.size(); ++i)
        m_catalogue.userChannelIndex.insert(m_catalogue.userChannelList.at(i).id, i);
    applyUnitPreferences(m_catalogue.userChannelList);
    m_userChannelsAndEvents->setChannels(&m_catalogue.userChannelList);
    qCInfo(lcCatalogue) << "Loaded" << m_catalogue.userChannelList.size() << "user channels.";
    Q_EMIT channelPropertiesChanged();
}

// Adds channels that become known at run time to the end of the fixed list. They last until the
// next reload, which replaces that list. An id already present among the fixed or user channels is
// skipped, so database entries keep their properties.
void ChannelManager::addChannelProperties(const ChannelIdToProperties &properties)
{
    bool added = false;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const uint32_t id = it.key().raw();
        if (m_catalogue.fixedChannelIndex.contains(id) || m_catalogue.userChannelIndex.contains(id))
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
        // applyUnitPreferences is not run on these records, so the displayed units are set here
        // along with the base units; the decimal places below are set twice for the same reason.
        r.units = p.units();
        // Written as #rrggbb, which drops any transparency.
        r.color = p.color().name(QColor::HexRgb);
        r.baseDecPlaces = boundedDecimalPlaces(p.decPlaces());
        r.decPlaces = r.baseDecPlaces;
        r.isEvent = id & ZelkorId::EventBit;
        m_catalogue.fixedChannelList.append(r);
        // The position of the record just appended. Earlier entries stay valid because appending
        // does not move them to other positions.
        m_catalogue.fixedChannelIndex.insert(id, int(m_catalogue.fixedChannelList.size() - 1));
        added = true;
    }
    if (!added)
        return;
    // One reset after the loop covers the whole batch; if no channel was new, views are left
    // alone.
    m_fixedChannelsAndEvents->setChannels(&m_catalogue.fixedChannelList);
    Q_EMIT channelPropertiesChanged();
}

bool ChannelManager::hasChannel(ZelkorId::Raw id) const
{
    return m_catalogue.findChannel(id) != nullptr;
}

// Replaces all user enumerations. A null message clears them, and the model is then set to the
// empty maps so that views drop the old entries.
void ChannelManager::setUserEnumsFromProtobuf(std::shared_ptr<api::UserEnums> userEnums)
{
    m_catalogue.userEnumValues.clear();
    m_catalogue.userEnumNames.clear();
    m_catalogue.userEnumShortNames.clear();
    if (!userEnums) {
        qCInfo(lcCatalogue) << "User enums is null";
        m_userEnums->setEnums(m_catalogue.userEnumValues, m_catalogue.userEnumNames,
                              m_catalogue.userEnumShortNames);
        return;
    }
    for (const api::UserEnum &e : userEnums->enums()) {
        // An enumeration without an id or without values is left out of all three maps.
        if (e.id() == 0 || e.values_size() == 0)
            continue;
        EnumValueMap values;
        EnumValueMap shortNames;
        for (const api::EnumValue &v : e.values()) {
            values.insert(v.value(), QString::fromStdString(v.name()));
            // Short names are optional for each value, so this map can hold fewer entries than the
            // full names, or be missing for an enumeration altogether.
            if (!v.shortname().empty())
                shortNames.insert(v.value(), QString::fromStdString(v.shortname()));
        }
        // The raw form of ZelkorEnum, not the message's id, is the key in all three maps; a lookup
        // with the plain id could miss the entry.
        const uint32_t key = ZelkorEnum(e.id(), true).raw();
        m_catalogue.userEnumValues.insert(key, values);
        if (!shortNames.isEmpty())
            m_catalogue.userEnumShortNames.insert(key, shortNames);
        m_catalogue.userEnumNames.insert(key, QString::fromStdString(e.name()));
    }
    qCInfo(lcCatalogue) << "Loaded" << m_catalogue.userEnumValues.size()
                        << "user enums from protobuf";
    m_userEnums->setEnums(m_catalogue.userEnumValues, m_catalogue.userEnumNames,
                          m_catalogue.userEnumShortNames);
}

// Replaces the links from channel ids to enumeration ids as a whole; a null message leaves none.
// The ids are stored as received, without checking that the channel or the enumeration exists.
void ChannelManager::loadEnumAssociations(std::shared_ptr<api::EnumAssociations> associations)
{
    m_catalogue.enumAssociations.clear();
    if (!associations) {
        qCInfo(lcCatalogue) << "No enum associations to load";
        return;
    }
    for (const api::EnumAssociation &a : associations->associations())
        m_catalogue.enumAssociations.insert(a.channelid(), a.enumid());
    qCInfo(lcCatalogue) << "Loaded" << m_catalogue.enumAssociations.size()
                        << "channel-to-enum associations";
}

// Converts the user channels in list order. The ids are not set on the result, so a caller that
// needs them must match by position or variable name.
QList<ChannelProperties> ChannelManager::userChannelProperties() const
{
    QList<ChannelProperties> list;
    list.reserve(m_catalogue.userChannelList.size());
    for (const ChannelRecord &r : m_catalogue.userChannelList) {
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
        // Prefers the resolved units and falls back to the base units where none were resolved.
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
    // The builder works on the catalogue in memory and on the default connection. Passing false to
    // database() returns that connection as it is, without opening it when it is closed.
    const ChannelSnapshotBuilder builder(m_catalogue);
    return builder.build(
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
}
