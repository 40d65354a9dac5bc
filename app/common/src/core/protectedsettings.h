#pragma once

#include "secretstore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The settings keys whose values live in the secret store instead of the settings file: the three
// live-link passwords, the saved credentials and the crash-report upload token. One entry per
// settings key.
//
// Reading moves a value that an earlier version left in clear in the settings file into the secret
// store; the clear copy is removed only once the store holds the value. Writing goes to the store
// only when the value differs from what the store is known to hold, because the settings store
// saves on every change (a splitter drag saves many times a second).
//
// A read that failed (vault locked, not answering) is not an empty value: the key is then frozen
// for the rest of the run, so that the next save cannot overwrite the credentials the vault still
// holds with the empty value the application was left with.
class ProtectedSettings
{
public:
    explicit ProtectedSettings(std::shared_ptr<SecretStore> store);

    // The process-wide instance over the desktop's vault, named after the organisation and
    // application names that are set when it is first used.
    static std::shared_ptr<ProtectedSettings> shared();

    static const QStringList &protectedKeys();
    static bool isProtectedKey(const QString &key);

    // The value held for the key: the stored secret, the clear value of an earlier version, or an
    // empty text when there is neither. No value when the vault could not be read and nothing is
    // known about the key.
    std::optional<QString> read(const QString &key);

    // Stores the value (an empty value removes the entry). Returns whether the store now holds
    // it; false for a key whose read failed during this run.
    bool write(const QString &key, const QString &value);

    bool isFrozen(const QString &key) const;

private:
    struct Entry
    {
        bool known = false;
        bool frozen = false;
        bool warned = false;
        QString value;
    };

    std::shared_ptr<SecretStore> m_store;
    QHash<QString, Entry> m_entries;
};
