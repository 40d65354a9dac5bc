/*
 * Brings together channels read from a database file, channels and enumerations delivered as
 * protobuf messages, computed channels handed over as properties, and the user's overrides, and
 * answers questions about them by channel id. Control starts at the slots: a file path is set or
 * bytes are passed in, the load steps build records, and unit preferences are applied to those
 * records. Two members held by value, the catalogue and the preferences store, are the state that
 * loading, overrides and lookups have in common. Fixed and user entries have separate list models,
 * with filtering and concatenating models beside them, and QML learns of a replaced model through
 * its notify signal.
 */
#pragma once

#include "channelcatalogue.h"
#include "channellistmodel.h"
#include "channellookup.h"
#include "channelmanagercommon.h"
#include "channelonlyfilter.h"
#include "channelpreferencesstore.h"
#include "channelproperties.h"
#include "channelpropertiessink.h"
#include "channelrecord.h"
#include "conversionfactors.h"
#include "enumlistmodel.h"
#include "eventonlyfilter.h"
#include "listmodelconcatenator.h"
#include "logchanneldatabasesnapshot.h"
#include "persistentfilter.h"
#include "property.h"
#include "unitconversion.h"
#include "writablechannelfilter.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QUrl>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>

namespace api {
// Forward declarations are enough here, because the header only names these types in references
// and in std::shared_ptr parameters. A source file that reads the messages needs their full
// definitions.
class Channels;
class ChannelProperties;
class EnumAssociations;
class UserEnums;
} // namespace api

// The channel catalogue over the SQLite channel database, with the user's preferences database
// attached to the same (default) connection as the schema "prefs". QML reads it as
// `channelManager`: the channel, event, unit and enumeration list models and the SQL console
// (`sqlQuery`, `queryResult`). The services and most presenters see it only through
// ChannelLookup and ChannelPropertiesSink; the data it answers from is ChannelCatalogue's.
class ChannelManager : public ChannelLookup, public ChannelPropertiesSink
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(bool, ready)
    Q_PROPERTY(ChannelListModel *fixedChannelsAndEvents READ fixedChannelsAndEvents NOTIFY
                   fixedChannelsAndEventsChanged)
    Q_PROPERTY(ChannelOnlyFilter *fixedChannels READ fixedChannels NOTIFY fixedChannelsChanged)
    Q_PROPERTY(EventOnlyFilter *fixedEvents READ fixedEvents NOTIFY fixedEventsChanged)
    Q_PROPERTY(PersistentFilter *persistentChannels READ persistentChannels NOTIFY
                   persistentChannelsChanged)
    Q_PROPERTY(ChannelListModel *userChannelsAndEvents READ userChannelsAndEvents NOTIFY
                   userChannelsAndEventsChanged)
    Q_PROPERTY(ChannelOnlyFilter *userChannels READ userChannels NOTIFY userChannelsChanged)
    Q_PROPERTY(EventOnlyFilter *userEvents READ userEvents NOTIFY userEventsChanged)
    Q_PROPERTY(ListModelConcatenator *allChannelsAndEvents READ allChannelsAndEvents NOTIFY
                   allChannelsAndEventsChanged)
    Q_PROPERTY(ListModelConcatenator *allChannels READ allChannels NOTIFY allChannelsChanged)
    Q_PROPERTY(ListModelConcatenator *allEvents READ allEvents NOTIFY allEventsChanged)
    Q_PROPERTY(WritableChannelFilter *fixedWritableChannels READ fixedWritableChannels NOTIFY
                   fixedWritableChannelsChanged)
    Q_PROPERTY(WritableChannelFilter *userWritableChannels READ userWritableChannels NOTIFY
                   userWritableChannelsChanged)
    Q_PROPERTY(ListModelConcatenator *writableChannels READ writableChannels NOTIFY
                   writableChannelsChanged)
    Q_PROPERTY(QStringListModel *allUnits READ allUnits NOTIFY allUnitsChanged)
    Q_PROPERTY(EnumListModel *fixedEnums READ fixedEnums NOTIFY fixedEnumsChanged)
    Q_PROPERTY(EnumListModel *userEnums READ userEnums NOTIFY userEnumsChanged)
    Q_PROPERTY(QSqlQueryModel *queryResult READ queryResult NOTIFY queryResultChanged)
    ZK_READONLY_PROPERTY(QString, sqlError)

public:
    using EnumValueMap = QMap<int, QString>;

    // Both arguments are required, so the parent is the only one a caller may leave out. The
    // second is a locale name, the same kind of input that setLanguage takes, and not a finished
    // language code.
    ChannelManager(const QString &viewPrefix, const QString &localeName, QObject *parent = nullptr);
    ~ChannelManager() override;

    // These accessors hand out the stored pointer itself, and a const manager still yields a model
    // that can be modified. The pointer is null for as long as the member behind it has not been
    // assigned.
    ChannelListModel *fixedChannelsAndEvents() const { return m_fixedChannelsAndEvents; }
    ChannelOnlyFilter *fixedChannels() const { return m_fixedChannels; }
    EventOnlyFilter *fixedEvents() const { return m_fixedEvents; }
    PersistentFilter *persistentChannels() const { return m_persistentChannels; }
    ChannelListModel *userChannelsAndEvents() const { return m_userChannelsAndEvents; }
    ChannelOnlyFilter *userChannels() const { return m_userChannels; }
    EventOnlyFilter *userEvents() const { return m_userEvents; }
    ListModelConcatenator *allChannelsAndEvents() const { return m_allChannelsAndEvents; }
    ListModelConcatenator *allChannels() const { return m_allChannels; }
    ListModelConcatenator *allEvents() const { return m_allEvents; }
    WritableChannelFilter *fixedWritableChannels() const { return m_fixedWritableChannels; }
    WritableChannelFilter *userWritableChannels() const { return m_userWritableChannels; }
    ListModelConcatenator *writableChannels() const { return m_writableChannels; }
    QStringListModel *allUnits() const { return m_allUnits; }
    EnumListModel *fixedEnums() const { return m_fixedEnums; }
    EnumListModel *userEnums() const { return m_userEnums; }
    QSqlQueryModel *queryResult() const { return m_queryResult; }

    // Lookups of ChannelManagerCommon.
    using ChannelManagerCommon::displayValue;
    QString name(ZelkorId::Raw id) const override;
    QString variableName(ZelkorId::Raw id) const override;
    // Declaring this overload would hide the other displayValue overloads of the base class from
    // name lookup. The using declaration above keeps them callable on a ChannelManager.
    QString displayValue(ZelkorId::Raw id, const QVariant &value, bool convertUnits) const override;
    QString units(ZelkorId::Raw id) const override;
    int decPlaces(ZelkorId::Raw id) const override;
    double value(ZelkorId::Raw id, double rawValue) const override;
    // Runs in the opposite direction to value(): it takes a converted value and gives back the raw
    // one. Both directions use plain double, so the compiler cannot catch a caller that mixes them
    // up.
    double rawValue(ZelkorId::Raw id, double value) const override;
    AccessLevel::Level accessLevel(ZelkorId::Raw id) const override;
    QByteArray getPreferencesDatabaseAsBytes() const override;
    bool setPreferencesDatabaseFromBytes(const QByteArray &data) override;
    bool exportEnabled(ZelkorId::Raw id) const override;

    Q_INVOKABLE QStringList availableUnits(ZelkorId::Raw id) const;
    Q_INVOKABLE int unitsIdFromName(const QString &unitName) const;
    Q_INVOKABLE QString unitNameFromId(int unitsId) const;
    Q_INVOKABLE QString enumName(uint32_t enumId) const;
    // Returns a QVariantList rather than an EnumValueMap, because QML receives a QVariantList as a
    // JavaScript array, whereas a QMap with int keys has no such direct form.
    Q_INVOKABLE QVariantList enumValuesForChannel(ZelkorId::Raw channelId) const;
    Q_INVOKABLE bool channelHasEnumValues(ZelkorId::Raw channelId) const;
    Q_INVOKABLE ZelkorId::Raw
    findChannelIdByVariableName(const QString &variableName) const override;
    Q_INVOKABLE ZelkorId::Raw resolveChannelIdFromDbcTag(uint zelkorId) const override;
    // The counterpart of resolveChannelIdFromDbcTag: the tag is a plain uint, while the channel id
    // is ZelkorId::Raw. Keep the two apart at call sites, since integer types convert into each
    // other without a warning by default.
    Q_INVOKABLE uint dbcZelkorIdForChannel(ZelkorId::Raw channelId) const override;
    Q_INVOKABLE double convertFromPreferred(ZelkorId::Raw id, double preferredValue,
                                            int forceUnitsId) const;
    Q_INVOKABLE QString unitsForDisplay(ZelkorId::Raw id, int forceUnitsId) const;
    Q_INVOKABLE int decPlacesForDisplay(ZelkorId::Raw id, int forceUnitsId) const;
    // The channel's display range [min, max] in the units of its values; empty for a channel
    // the catalogue does not hold.
    Q_INVOKABLE QVariantList displayRange(ZelkorId::Raw id) const;

    // For other components; not published to QML.
    const ChannelRecord *findChannel(ZelkorId::Raw id) const;
    bool neverStale(ZelkorId id) const override;
    // An empty optional is distinct from factors that leave a value unchanged, so test the result
    // before dereferencing it. The target unit is given by the caller here, while unitConversion
    // takes only the channel.
    std::optional<ConversionFactors> unitConversionTo(ZelkorId::Raw id, int unitsId) const;
    std::optional<ConversionFactors> unitConversion(ZelkorId::Raw id) const override;
    // Returns a reference into the catalogue, not a copy. It must not outlive the manager, and a
    // holder sees later changes to the tables.
    const UnitConversion &conversionTables() const { return m_catalogue.conversion; }

    // Loading (see loadFixedChannelsFromDatabaseFile).
    bool setupDatabase();
    QList<ChannelRecord> loadChannels();
    // Edits the caller's list in place, so it fits between loadChannels, which returns its records
    // by value, and whatever stores them. Records that skip this step keep the units they were
    // loaded with.
    void applyUnitPreferences(QList<ChannelRecord> &records) const;
    static QString languageCodeFor(const QString &localeName);
    // Expects a locale name, from which languageCodeFor can derive a code without an instance.
    // Text that depends on the language and is already loaded is a separate matter from the code
    // kept in m_languageCode.
    void setLanguage(const QString &localeName);
    QString languageCode() const { return m_languageCode; }
    QByteArray readChannelsDatabaseFile() const;
    void closeDatabase();

    void loadFixedEnums();
    void loadLegacyEnumFallbacks();
    EnumValueMap legacyEnumFallback(uint32_t channelId) const;
    void loadLegacyIdMap();
    // The result is a QMap, so it holds one text per number and iterates in ascending key order,
    // whatever the order in the text. Entries read as 2, 0, 1 come back as 0, 1, 2.
    static EnumValueMap parseEnumerationText(const QString &text);

    // Preferences, keyed by the 16-bit base identifier except the export mark.
    void setUnitsOverride(uint16_t baseId, const QString &unitName);
    // Works by unit name and takes no channel id, so unlike setUnitsOverride it is not confined to
    // one channel.
    void replaceUnitsOverride(const QString &fromUnit, const QString &toUnit);
    // The parameter is 16 bits wide, and a wider integer is narrowed silently: 0x12345 arrives as
    // 0x2345. Obtain the base identifier deliberately before calling this or the other override
    // setters.
    void setDecimalPlacesOverride(uint16_t baseId, int places);
    void clearDecimalPlacesOverride(uint16_t baseId);
    // Takes the cut-off in hertz, not a time constant. By the formula of lowpassTimeConstant, 10
    // Hz corresponds to about 0.0159 s, and 1 Hz to about 0.159 s, so a higher number means less
    // smoothing.
    void setLowpassFilterOverride(uint16_t baseId, double hz);
    void clearLowpassFilterOverride(uint16_t baseId);
    void clearAllLowpassFilterOverrides();
    // Takes a 32-bit id, so channels that share a base identifier can differ in their export mark
    // while sharing their units, decimal places and filter overrides.
    void setExportEnabled(uint32_t channelId, bool enabled);
    void reloadDecimalPlacesOverrides();
    void reloadLowpassFilterOverrides();
    void loadExportSet();
    double lowpassFilterHz(ZelkorId id) const;
    double lowpassFilterParameters(ZelkorId id) const override;

    // Maths and table channels of the maths evaluator; ids already known are left alone.
    void addChannelProperties(const ChannelIdToProperties &properties) override;
    bool hasChannel(ZelkorId::Raw id) const override;
    void loadEnumAssociations(std::shared_ptr<api::EnumAssociations> associations);
    // The element type is the ChannelProperties outside namespace api, not the protobuf message of
    // the same name. Keep the qualifier in mind when converting between the two.
    QList<ChannelProperties> userChannelProperties() const;

    LogChannelDatabaseSnapshot buildChannelDatabaseSnapshot() const;

    QString channelsDatabasePath() const { return m_channelsDatabasePath; }
    QString preferencesDatabasePath() const { return m_preferencesDatabasePath; }

    // Time constant in seconds of a low-pass cut-off in Hz, 1 / (2 pi fc); 0 for no filtering.
    static double lowpassTimeConstant(double cutoffHz);

public Q_SLOTS:
    void setChannelsDatabaseFilePath(const QString &filePath);
    void setPreferencesDatabaseFilePath(const QString &filePath);
    // These return false when the bytes were refused or could not be written; the files on disk
    // then stay as they were and the catalogue is loaded from them again.
    bool loadFixedChannelsFromDatabaseData(const QByteArray &fileData);
    bool loadPreferencesFromDatabaseData(const QByteArray &fileData);
    // Takes no path, so setChannelsDatabaseFilePath has to come first.
    void loadFixedChannelsFromDatabaseFile();
    // The message is passed by shared ownership. With a queued connection Qt stores a copy of the
    // argument, which keeps the message alive until the slot runs, even if the sender has dropped
    // its own pointer.
    void setUserChannelsFromProtobuf(std::shared_ptr<api::Channels> channels);
    void setUserEnumsFromProtobuf(std::shared_ptr<api::UserEnums> userEnums);
    bool readPreferencesFromFile(const QUrl &filepath);
    bool writePreferencesToFile(const QUrl &filepath);
    // Returns nothing; the caller reads the outcome from the queryResult and sqlError properties.
    void sqlQuery(const QString &query);

Q_SIGNALS:
    // Notify signals such as this one concern the pointer held by the property and make QML
    // bindings read it again. Changes to rows inside a model are announced by that model's own
    // signals.
    void fixedChannelsAndEventsChanged(ChannelListModel *fixedChannelsAndEvents);
    void fixedChannelsChanged(ChannelOnlyFilter *fixedChannels);
    void fixedEventsChanged(EventOnlyFilter *fixedEvents);
    void persistentChannelsChanged(PersistentFilter *persistentChannels);
    void userChannelsAndEventsChanged(ChannelListModel *userChannelsAndEvents);
    void userChannelsChanged(ChannelOnlyFilter *userChannels);
    void userEventsChanged(EventOnlyFilter *userEvents);
    void allChannelsAndEventsChanged(ListModelConcatenator *allChannelsAndEvents);
    void allChannelsChanged(ListModelConcatenator *allChannels);
    void allEventsChanged(ListModelConcatenator *allEvents);
    void fixedWritableChannelsChanged(WritableChannelFilter *fixedWritableChannels);
    void userWritableChannelsChanged(WritableChannelFilter *userWritableChannels);
    void writableChannelsChanged(ListModelConcatenator *writableChannels);
    void allUnitsChanged(QStringListModel *allUnits);
    void fixedEnumsChanged(EnumListModel *fixedEnums);
    void userEnumsChanged(EnumListModel *userEnums);
    void queryResultChanged(QSqlQueryModel *queryResult);
    // Belongs to no property, so the text exists only in the emission: a receiver that is not
    // connected at that moment cannot fetch it later.
    void userErrorMessage(const QString &error);

private:
    QString baseViewName() const;
    // Static, with the path passed in, so it depends on no manager state and can serve either
    // database file. The result has to be checked, as it is the only sign of failure in the
    // signature.
    static bool writeDatabaseFile(const QString &path, const QByteArray &data);
    static ChannelRecord recordFromProtobuf(const api::ChannelProperties &message);

    // The model members are raw pointers, so destroying the manager's members frees none of the
    // models. Their lifetime has to come from elsewhere, such as a QObject parent. The null
    // initialisers make an unassigned model detectable.
    ChannelListModel *m_fixedChannelsAndEvents = nullptr;
    ChannelOnlyFilter *m_fixedChannels = nullptr;
    EventOnlyFilter *m_fixedEvents = nullptr;
    PersistentFilter *m_persistentChannels = nullptr;
    ChannelListModel *m_userChannelsAndEvents = nullptr;
    ChannelOnlyFilter *m_userChannels = nullptr;
    EventOnlyFilter *m_userEvents = nullptr;
    ListModelConcatenator *m_allChannelsAndEvents = nullptr;
    ListModelConcatenator *m_allChannels = nullptr;
    ListModelConcatenator *m_allEvents = nullptr;
    WritableChannelFilter *m_fixedWritableChannels = nullptr;
    WritableChannelFilter *m_userWritableChannels = nullptr;
    ListModelConcatenator *m_writableChannels = nullptr;
    QStringListModel *m_allUnits = nullptr;
    EnumListModel *m_fixedEnums = nullptr;
    EnumListModel *m_userEnums = nullptr;
    QSqlQueryModel *m_queryResult = nullptr;

    QString m_viewPrefix;
    // Held by value, so both are destroyed before the QObject base deletes child objects. The
    // destructor of anything parented to the manager must therefore not reach into the store or
    // the catalogue.
    ChannelPreferencesStore m_preferences;
    ChannelCatalogue m_catalogue;

    QString m_channelsDatabasePath;
    QString m_preferencesDatabasePath;
    QString m_languageCode;
};
