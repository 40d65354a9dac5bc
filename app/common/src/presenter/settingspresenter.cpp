/*
 * Loads the user preferences from QSettings and the passwords from the credential store, and
 * writes them back after a change. Both directions walk the properties through the meta-object, so
 * a newly declared property is stored without further code here. Each stored property's notify
 * signal is chained to propertyChanged, which runs saveAllProperties(); m_loading and
 * m_saveDeferred hold that save back while values are being read in. Custom settings take another
 * path, written key by key and mirrored in m_custom. An import writes to the stores first and then
 * reloads, so its values reach the properties as at start-up.
 */
#include "settingspresenter.h"

#include "accesspresenter.h"
#include "localfilepath.h"
#include "protectedsettings.h"
#include "safefilewrite.h"
#include "settingslogging.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSaveFile>
#include <QSettings>
#include <QtEndian>

namespace {

// Decides which store a property goes to. A new password property must be named here too, or it is
// written to QSettings like an ordinary preference.
bool isPasswordProperty(QLatin1String name)
{
    return name == QLatin1String("password") || name == QLatin1String("voicePassword")
        || name == QLatin1String("textPassword");
}

// The property name is part of the stored key: windowCount is kept as "settings/windowCount".
// Renaming a property therefore leaves its stored value behind under the old key.
QString settingsKey(const QMetaProperty &property)
{
    return SettingsPresenter::SettingsPrefix + QLatin1String(property.name());
}

// Our own properties, in declaration order, without `custom`.
template<typename F> void forEachStoredProperty(F &&f)
{
    const QMetaObject &mo = SettingsPresenter::staticMetaObject;
    // Starting at propertyOffset() leaves out the properties of the base classes.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty property = mo.property(i);
        if (qstrcmp(property.name(), "custom") == 0)
            continue;
        f(property);
    }
}

// Translates one old window type into the layout, the first two panels and the key of the old
// split width. migrateLayoutKeys() compares `type` with the windowType properties.
struct WindowTypeRow
{
    const char *type;
    const char *layout;
    const char *panel0;
    const char *panel1;
    const char *splitKey; // %1 is the window index; nullptr when the layout has no split
};

// The "single" rows name a second panel as well, because the migration writes four panel keys for
// a window whatever its layout.
constexpr WindowTypeRow windowTypeRows[] = {
    { "track+grid", "vsplit", "track", "grid", "windowType%1TrackPlusGridLeftWidth" },
    { "plot+grid", "vsplit", "plots", "grid", "windowType%1PlotPlusGridLeftWidth" },
    { "plot+plot", "vsplit", "plots", "plots", "windowType%1PlotPlusPlotLeftWidth" },
    { "gauges", "single", "gauges", "plots", nullptr },
    { "track", "single", "track", "plots", nullptr },
    { "plots", "single", "plots", "plots", nullptr },
    { "grid", "single", "grid", "plots", nullptr },
};

} // namespace

// Uses the default PasswordReading::WithSettings, so the credential store is already read during
// construction.
SettingsPresenter::SettingsPresenter()
    : SettingsPresenter(ProtectedSettings::shared())
{
}

// The values set here are the defaults: a property with no stored value, or with one that does not
// convert to its type, keeps them. m_passwordsRead has to be set before the body runs, since
// loadAllProperties() looks at it to decide whether to touch the credential store.
SettingsPresenter::SettingsPresenter(std::shared_ptr<ProtectedSettings> protectedSettings,
                                     PasswordReading reading)
    : m_windowCount(1)
    , m_locale(QLatin1String(""))
    , m_useSSL(false)
    , m_voicePttKeyCode(Qt::Key_F1)
    , m_pushToTalkMode(true)
    , m_voiceUseSSL(true)
    , m_voicePriority(1)
    , m_textUseSSL(true)
    , m_liveDrawerClosed(false)
    , m_liveDrawerWidth(350.0)
    , m_liveValuesListHeight(400.0)
    , m_windowType0(QStringLiteral("grid"))
    , m_windowType1(QStringLiteral("plots"))
    , m_windowType2(QStringLiteral("plots"))
    , m_windowType3(QStringLiteral("plots"))
    , m_trackMapGeoJsonFilePath(QLatin1String(""))
    , m_gpxFilePath(QLatin1String(""))
    , m_connectGpxWaypoints(true)
    , m_mathGroupIndex(0)
    , m_mathExpressionIndex(0)
    , m_custom(nullptr)
    , m_protected(std::move(protectedSettings))
    , m_passwordsRead(reading == PasswordReading::WithSettings)
{
    loadAllProperties();
    // Connected after the first load, so that reading the stored values at start-up does not write
    // them straight back.
    connect(this, &SettingsPresenter::propertyChanged, this, &SettingsPresenter::saveAllProperties);
}

SettingsPresenter::~SettingsPresenter() = default;

void SettingsPresenter::readPasswords()
{
    if (m_passwordsRead)
        return;
    // Set before the final save below, which would otherwise skip the passwords.
    m_passwordsRead = true;
    // As in loadAllProperties: a save while reading would write the passwords not read yet.
    m_loading = true;
    m_saveDeferred = false;
    bool setBefore = false;
    forEachStoredProperty([&](const QMetaProperty &property) {
        if (!isPasswordProperty(QLatin1String(property.name())))
            return;
        // A password set before the read wins over the stored one; it was not saved yet.
        if (!property.read(this).toString().isEmpty()) {
            // saveAllProperties() left this password out while m_passwordsRead was false. Reading
            // it here changes nothing and so triggers no save, hence the flag that forces one at
            // the end.
            setBefore = true;
            return;
        }
        if (const std::optional<QString> value = m_protected->read(settingsKey(property)))
            property.write(this, *value);
    });
    m_loading = false;
    if (m_saveDeferred || setBefore) {
        m_saveDeferred = false;
        saveAllProperties();
    }
}

// Runs at construction and again after each import. Ordinary values come from QSettings and
// passwords from the credential store; then the custom map is filled and old window types are
// migrated. Keys missing from the store leave the current property values as they are.
void SettingsPresenter::loadAllProperties()
{
    // Saving while loading would write the properties not read yet back over their stored
    // values (an import would keep only the first imported property); save once afterwards.
    m_loading = true;
    m_saveDeferred = false;
    QSettings settings;
    const QMetaMethod changed = QMetaMethod::fromSignal(&SettingsPresenter::propertyChanged);
    forEachStoredProperty([&](const QMetaProperty &property) {
        const QString key = settingsKey(property);
        if (isPasswordProperty(QLatin1String(property.name()))) {
            // Unread until readPasswords() when their reading was left for later.
            if (m_passwordsRead) {
                if (const std::optional<QString> value = m_protected->read(key))
                    property.write(this, *value);
            }
        } else if (settings.contains(key)) {
            QVariant value = settings.value(key);
            // The store may hand back text where the property is a number or a boolean: "350"
            // becomes 350.0 for liveDrawerWidth, while "abc" fails to convert and is passed over.
            if (value.convert(property.metaType()))
                property.write(this, value);
        }
        // Made on the first load only, since a second connection would emit propertyChanged twice
        // for one change. On later loads the connections exist, so the writes above do call
        // saveAllProperties(), which m_loading turns into one deferred save.
        if (!m_loaded)
            connect(this, property.notifySignal(), this, changed);
    });
    m_loaded = true;
    m_loading = false;
    if (m_saveDeferred) {
        m_saveDeferred = false;
        saveAllProperties();
    }

    // A new map is filled before set_custom() announces it, so listeners to customChanged find the
    // stored entries in it. On a reload the existing map is updated in place and stays the same
    // object.
    QQmlPropertyMap *created = nullptr;
    if (!m_custom)
        created = new QQmlPropertyMap(this);
    QQmlPropertyMap *map = m_custom ? m_custom : created;

    // childKeys() lists top-level keys only, which keeps the "settings/" group out of this loop.
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        if (!key.startsWith(CustomPrefix))
            continue;
        const QString name = QString(key).remove(CustomPrefix);
        const QVariant value = settings.value(key);
        bool isNumber = false;
        const double number = value.typeId() == QMetaType::Bool ? 0.0 : value.toDouble(&isNumber);
        map->insert(name, isNumber ? QVariant(number) : value);
    }

    if (created)
        set_custom(created);

    // Has to come last: it needs m_custom to exist and to hold the stored layout keys, and it
    // reads the loaded windowType properties.
    migrateLayoutKeys();
}

// Writes the whole set on each change, not just the property that changed. During a load it only
// notes that a save is wanted, and the loader performs it once at the end.
void SettingsPresenter::saveAllProperties()
{
    if (m_loading) {
        m_saveDeferred = true;
        return;
    }
    QSettings settings;
    forEachStoredProperty([&](const QMetaProperty &property) {
        const QString key = settingsKey(property);
        if (isPasswordProperty(QLatin1String(property.name()))) {
            // Unread, the empty password would remove the stored one.
            if (m_passwordsRead)
                m_protected->write(key, property.read(this).toString());
        } else
            settings.setValue(key, property.read(this));
    });
}

// Derives the view layout keys from the older windowType properties. With windowType0 "track+grid"
// it stages viewLayout0 = vsplit and viewPanel0_0 to viewPanel0_3 = track, grid, track, gauges; a
// stored windowType0TrackPlusGridLeftWidth is copied to viewSplit0_vsplit.
void SettingsPresenter::migrateLayoutKeys()
{
    // Written together: each write() rewrites and syncs the whole settings file, some twenty
    // times on a first start otherwise.
    QList<std::pair<QString, QVariant>> written;
    const auto stage = [&written](const QString &key, const QVariant &value) {
        written.append({ key, value });
    };
    const QString types[] = { m_windowType0, m_windowType1, m_windowType2, m_windowType3 };
    for (int window = 0; window < 4; ++window) {
        const QString index = QString::number(window);
        // A window that already has a layout is left alone, so later loads do not overwrite what
        // has been chosen since.
        if (!m_custom->value(QStringLiteral("viewLayout") + index).toString().isEmpty())
            continue;

        // These defaults stand for a window type that matches no row: a single grid. The last two
        // panels are the same for all types, as the rows replace only the first two.
        QString layout = QStringLiteral("single");
        QStringList panels { QStringLiteral("grid"), QStringLiteral("plots"),
                             QStringLiteral("track"), QStringLiteral("gauges") };
        QString splitKey;
        for (const WindowTypeRow &row : windowTypeRows) {
            if (types[window] != QLatin1String(row.type))
                continue;
            layout = QLatin1String(row.layout);
            panels[0] = QLatin1String(row.panel0);
            panels[1] = QLatin1String(row.panel1);
            if (row.splitKey)
                splitKey = QLatin1String(row.splitKey).arg(index);
            break;
        }

        stage(QStringLiteral("viewLayout") + index, layout);
        for (int panel = 0; panel < panels.size(); ++panel)
            stage(QStringLiteral("viewPanel%1_%2").arg(index).arg(panel), panels[panel]);
        if (!splitKey.isEmpty()) {
            const QVariant split = m_custom->value(splitKey);
            if (split.isValid())
                stage(QStringLiteral("viewSplit%1_vsplit").arg(index), split);
        }
    }
    if (written.isEmpty())
        return;
    {
        QSettings settings;
        for (const auto &[key, value] : written)
            settings.setValue(CustomPrefix + key, value);
    }
    // Announced after all the values are stored, so a listener that reads another of the migrated
    // keys from the store already gets its new value.
    for (const auto &[key, value] : written) {
        m_custom->insert(key, value);
        Q_EMIT propertyWritten(key);
    }
}

// Asks the store, not the map. A key that was never written gives an invalid QVariant.
QVariant SettingsPresenter::read(QString key)
{
    QSettings settings;
    return settings.value(CustomPrefix + key);
}

// Stores the value first, then updates the map and emits propertyWritten, so a listener finds the
// new value in both places. propertyChanged is not emitted, and the other preferences are not
// saved again.
void SettingsPresenter::write(QString key, QVariant value)
{
    {
        QSettings settings;
        settings.setValue(CustomPrefix + key, value);
    }
    m_custom->insert(key, value);
    Q_EMIT propertyWritten(key);
}

void SettingsPresenter::writeFile(QUrl filename, QString data)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(). When writing
    // fails, commit() is not reached and an existing file keeps its content.
    QSaveFile file(localFilePath(filename));
    if (localFilePath(filename).isEmpty() || !file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "Failed to open file for writing:" << filename;
        return;
    }
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // This is the form readFile() parses by hand: "AB" is written as 00 00 00 04 00 41 00 42.
        // The two must change together.
        stream << data;
    }
    if (!writeFully(file, bytes.constData(), bytes.size()) || !file.commit())
        qCWarning(lcSettings) << "Failed to write file:" << filename << file.errorString();
}

// Returns a null string on failure, with the cause only in the log. A null string that was saved
// as such reads back the same way.
QString SettingsPresenter::readFile(QUrl filename)
{
    QFile file(localFilePath(filename));
    if (localFilePath(filename).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "Failed to open file for reading:" << filename;
        return QString();
    }
    // One string in data-stream form: a big-endian byte count (all bits set for a null string)
    // and then UTF-16 big-endian code units. The count is checked against the file before
    // anything is allocated for it.
    const QByteArray head = file.read(4);
    if (head.size() != 4) {
        qCWarning(lcSettings) << "File does not hold a saved text:" << filename;
        return QString();
    }
    const quint32 bytes = qFromBigEndian<quint32>(head.constData());
    if (bytes == 0xFFFFFFFFu)
        return QString();
    // UTF-16 units take two bytes, so an odd count cannot be valid. In a file of 8 bytes a count
    // of 4 passes, while 6 is refused because only 4 bytes follow the head.
    if (bytes % 2 != 0 || qint64(bytes) > file.size() - 4) {
        qCWarning(lcSettings) << "File does not hold a saved text:" << filename;
        return QString();
    }
    const QByteArray body = file.read(bytes);
    if (body.size() != qsizetype(bytes)) {
        qCWarning(lcSettings) << "File does not hold a saved text:" << filename;
        return QString();
    }
    QString text(body.size() / 2, Qt::Uninitialized);
    qFromBigEndian<char16_t>(body.constData(), text.size(), text.data());
    return text;
}

void SettingsPresenter::exportSettingsToFile(QUrl filename)
{
    QSaveFile file(localFilePath(filename));
    if (localFilePath(filename).isEmpty() || !file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "Failed to open file for writing:" << filename;
        return;
    }
    const QByteArray bytes = exportSettingsToString().toUtf8();
    if (!writeFully(file, bytes.constData(), bytes.size()) || !file.commit())
        qCWarning(lcSettings) << "Failed to write file:" << filename << file.errorString();
}

void SettingsPresenter::importSettingsFromFile(QUrl filename)
{
    QFile file(localFilePath(filename));
    if (localFilePath(filename).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "Failed to open file for reading:" << filename;
        return;
    }
    importSettingsFromString(QString::fromUtf8(file.readAll()));
}

// The full key is compared, so "settings/windowType0" is exported although its property name
// starts with "window"; only keys that themselves begin with that word are held back.
bool SettingsPresenter::exportable(const QString &key)
{
    // The window geometry belongs to this machine's screens. Secrets stay behind even when an
    // interrupted move left a clear copy in the file.
    return !key.startsWith(QLatin1String("window")) && !ProtectedSettings::isProtectedKey(key)
        && !AccessPresenter::isKeywordKey(key);
}

QString SettingsPresenter::exportSettingsToString()
{
    QSettings settings;
    const QString home = QDir::homePath();
    QJsonObject object;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        if (!exportable(key))
            continue;
        const QString text = settings.value(key).toString();
        // Paths below the home directory mean nothing on another machine and would reveal the
        // user's folder name, so such a value is left out entirely.
        if (text.contains(home))
            continue;
        object.insert(key, text);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void SettingsPresenter::importSettingsFromString(QString settingsText)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(settingsText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qCWarning(lcSettings).noquote()
            << "Settings import is not valid JSON:" << error.errorString();
    else if (!document.isObject())
        qCWarning(lcSettings) << "Settings import is not a JSON object";
    // After a parse error, or for a document that is not an object, this is empty: nothing is
    // written and the reload below just reads the current settings again.
    const QJsonObject object = document.object();

    {
        QSettings settings;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            const QString text = it.value().isString() ? it.value().toString() : QString();
            // Tested before exportable(), which refuses protected keys. A password in the imported
            // text goes to the credential store and not into the settings file.
            if (ProtectedSettings::isProtectedKey(key)) {
                m_protected->write(key, text);
                continue;
            }
            // Only what an export can hold: a hand-made file must not place windows or write
            // an access keyword in the clear.
            if (!exportable(key)) {
                qCInfo(lcSettings) << "Settings import skips" << key;
                continue;
            }
            // The export turned all values into text, so booleans are restored here. Numbers stay
            // text and are converted in loadAllProperties().
            if (text == QLatin1String("true"))
                settings.setValue(key, true);
            else if (text == QLatin1String("false"))
                settings.setValue(key, false);
            else
                settings.setValue(key, text);
        }
    }

    loadAllProperties();
}
