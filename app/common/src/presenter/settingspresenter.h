#pragma once

#include "property.h"
#include "settingsinterface.h"

#include <QQmlPropertyMap>
#include <QVariant>
#include <memory>

class ProtectedSettings;

// Every user preference, kept in the platform settings store under "settings/<property>" and
// saved again whenever any of them changes. Custom settings of the views live under
// "customSetting-<name>" and are mirrored in the property map `custom`. The three live-link
// passwords are held in the credential store, never in the settings file.
class SettingsPresenter : public SettingsInterface
{
    Q_OBJECT

    // Declaration order is the order of loading and saving.
    ZK_PROPERTY(int, windowCount)
    ZK_PROPERTY(QString, locale)
    ZK_PROPERTY(QString, host)
    ZK_PROPERTY(QString, username)
    ZK_PROPERTY(QString, password)
    ZK_PROPERTY(QString, vehicleId)
    ZK_PROPERTY(bool, useSSL)
    ZK_PROPERTY(QString, voiceHost)
    ZK_PROPERTY(QString, voiceUsername)
    ZK_PROPERTY(QString, voicePassword)
    ZK_PROPERTY(int, voicePttKeyCode)
    ZK_PROPERTY(bool, pushToTalkMode)
    ZK_PROPERTY(bool, voiceUseSSL)
    ZK_PROPERTY(int, voicePriority)
    ZK_PROPERTY(QString, textHost)
    ZK_PROPERTY(QString, textDisplayName)
    ZK_PROPERTY(QString, textUsername)
    ZK_PROPERTY(QString, textPassword)
    ZK_PROPERTY(bool, textUseSSL)
    ZK_PROPERTY(bool, liveDrawerClosed)
    ZK_PROPERTY(double, liveDrawerWidth)
    ZK_PROPERTY(double, liveValuesListHeight)
    ZK_PROPERTY(QString, windowType0)
    ZK_PROPERTY(QString, windowType1)
    ZK_PROPERTY(QString, windowType2)
    ZK_PROPERTY(QString, windowType3)
    ZK_PROPERTY(QString, trackMapGeoJsonFilePath)
    ZK_PROPERTY(QString, gpxFilePath)
    ZK_PROPERTY(bool, connectGpxWaypoints)
    ZK_PROPERTY(int, mathGroupIndex)
    ZK_PROPERTY(int, mathExpressionIndex)
    // Written by hand: the macro's `const Type &` would make the map pointer const.
    Q_PROPERTY(QQmlPropertyMap *custom READ custom WRITE set_custom NOTIFY customChanged)

public:
    QQmlPropertyMap *custom() const { return m_custom; }
    Q_SLOT bool set_custom(QQmlPropertyMap *custom)
    {
        if (m_custom == custom)
            return false;
        m_custom = custom;
        Q_EMIT customChanged(m_custom);
        return true;
    }
    Q_SIGNAL void customChanged(QQmlPropertyMap *custom);

    static constexpr QLatin1String SettingsPrefix { "settings/" };
    static constexpr QLatin1String CustomPrefix { "customSetting-" };

    // When the three passwords are read from the credential store: with the other properties,
    // or only by readPasswords(). Start-up reads them after the first frame, since a read waits
    // for the desktop's vault (and, without a session bus, for the bus to be started).
    enum class PasswordReading { WithSettings, Later };

    // Over the desktop's credential store (ProtectedSettings::shared()).
    SettingsPresenter();
    explicit SettingsPresenter(std::shared_ptr<ProtectedSettings> protectedSettings,
                               PasswordReading reading = PasswordReading::WithSettings);
    ~SettingsPresenter() override;

    // Reads the passwords of PasswordReading::Later; once only, later calls do nothing. Until
    // then the passwords are empty and saving leaves the stored ones alone; a password set
    // before the read is kept and stored in place of the stored one.
    void readPasswords();
    bool passwordsRead() const { return m_passwordsRead; }

    void loadAllProperties();
    void saveAllProperties();
    void migrateLayoutKeys();

public Q_SLOTS:
    QVariant read(QString key);
    void write(QString key, QVariant value);
    void writeFile(QUrl filename, QString data);
    QString readFile(QUrl filename);

    void exportSettingsToFile(QUrl filename) override;
    void importSettingsFromFile(QUrl filename) override;
    QString exportSettingsToString() override;
    void importSettingsFromString(QString settings) override;

Q_SIGNALS:
    void propertyChanged();
    void propertyWritten(QString name);

private:
    // Whether the export carries the key, and so whether an import may write it.
    static bool exportable(const QString &key);

    QQmlPropertyMap *m_custom = nullptr;
    std::shared_ptr<ProtectedSettings> m_protected;
    bool m_loaded = false;
    bool m_passwordsRead = true;
    bool m_loading = false;
    bool m_saveDeferred = false;
};
