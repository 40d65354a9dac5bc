/*
 * Moves a fixed set of settings values between the settings file and a SecretStore, and remembers
 * per key what that store holds. read() asks the store first and falls back to the settings file,
 * moving a value it finds there. Its outcome goes into the key's entry in m_entries, which write()
 * consults to refuse a frozen key or skip an unchanged value. So read a key before writing it:
 * without that read, neither the freeze nor the skip has anything to go by.
 */
#include "protectedsettings.h"

#include "keychainsecretstore.h"
#include "settingslogging.h"

#include <QCoreApplication>
#include <QSettings>

ProtectedSettings::ProtectedSettings(std::shared_ptr<SecretStore> store)
    : m_store(std::move(store))
{
}

std::shared_ptr<ProtectedSettings> ProtectedSettings::shared()
{
    // The service name is built on the first call only; organisation or application names set
    // afterwards do not alter it.
    static std::shared_ptr<ProtectedSettings> instance;
    if (!instance) {
        const QString service = QCoreApplication::organizationName() + QLatin1Char('/')
            + QCoreApplication::applicationName();
        instance
            = std::make_shared<ProtectedSettings>(std::make_shared<KeychainSecretStore>(service));
    }
    return instance;
}

const QStringList &ProtectedSettings::protectedKeys()
{
    static const QStringList keys {
        QStringLiteral("settings/password"),       QStringLiteral("settings/voicePassword"),
        QStringLiteral("settings/textPassword"),   QStringLiteral("credentials/saved"),
        QStringLiteral("crashReport/uploadToken"),
    };
    return keys;
}

bool ProtectedSettings::isProtectedKey(const QString &key)
{
    // The full key must match exactly, including case and the group prefix.
    return protectedKeys().contains(key);
}

bool ProtectedSettings::isFrozen(const QString &key) const
{
    // value() gives a default Entry for a key not seen yet, so the query answers false and adds
    // nothing to the hash.
    return m_entries.value(key).frozen;
}

std::optional<QString> ProtectedSettings::read(const QString &key)
{
    Entry &entry = m_entries[key];
    QSettings settings;
    const SecretStore::ReadResult result = m_store->read(key);

    if (result.status == SecretStore::Status::Failed) {
        // Nothing resets this flag, so even a later successful read leaves write() refusing the
        // key.
        entry.frozen = true;
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Credential store could not be read for %1 (%2); it will not be "
                              "written during this run")
                   .arg(key, result.error);
        // A clear copy of an earlier version stays where it is until a later run can move it.
        if (settings.contains(key))
            return settings.value(key).toString();
        return std::nullopt;
    }

    if (result.status == SecretStore::Status::Found) {
        entry.known = true;
        entry.value = result.value;
        if (settings.contains(key)) {
            // The vault holds the value; a clear copy left behind by an interrupted move goes.
            settings.remove(key);
            settings.sync();
        }
        return result.value;
    }

    // Absent in both places counts as a known empty value, so a following write() of an empty text
    // does not touch the store.
    if (!settings.contains(key)) {
        entry.known = true;
        entry.value.clear();
        return QString();
    }

    const QString clear = settings.value(key).toString();
    QString error;
    // An empty text is represented by having no entry, hence remove() instead of write().
    const bool stored
        = clear.isEmpty() ? m_store->remove(key, &error) : m_store->write(key, clear, &error);
    // The clear copy stays and the key is not frozen, so a later read or write can try again.
    if (!stored) {
        qCWarning(lcSettings).noquote()
            << "Could not move" << key << "into the credential store:" << error;
        return clear;
    }
    entry.known = true;
    entry.value = clear;
    settings.remove(key);
    settings.sync();
    qCInfo(lcSettings).noquote() << "Moved" << key
                                 << "from the settings file into the credential store";
    return clear;
}

bool ProtectedSettings::write(const QString &key, const QString &value)
{
    Entry &entry = m_entries[key];
    // Checked before the comparison below, so a frozen key gives false even for an unchanged
    // value.
    if (entry.frozen) {
        // Saves run on every change; say it once.
        if (!entry.warned)
            qCWarning(lcSettings).noquote()
                << "Not saving" << key << "because the credential store could not be read";
        entry.warned = true;
        return false;
    }
    if (entry.known && entry.value == value)
        return true;
    QString error;
    const bool ok
        = value.isEmpty() ? m_store->remove(key, &error) : m_store->write(key, value, &error);
    // The entry keeps its old state, so saving the same value again makes a new attempt.
    if (!ok) {
        qCWarning(lcSettings).noquote()
            << "Could not save" << key << "in the credential store:" << error;
        return false;
    }
    entry.known = true;
    entry.value = value;
    QSettings settings;
    // A clear copy can still be here when an earlier move failed; it goes only after the store
    // accepted the new value.
    if (settings.contains(key)) {
        settings.remove(key);
        settings.sync();
    }
    return true;
}
