#pragma once

#include "secretstore.h"

#include <QHash>
#include <QString>

namespace zktest {

// SecretStore held in memory, counting the calls, for tests of the logic above the vault.
// `failReads` / `failWrites` make the calls fail the way a locked or absent vault does.
class MemorySecretStore : public SecretStore
{
public:
    QHash<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
    int removes = 0;

    ReadResult read(const QString &key) override
    {
        ++reads;
        ReadResult result;
        if (failReads) {
            result.error = QStringLiteral("the vault is locked");
            return result;
        }
        const auto it = entries.constFind(key);
        result.status = it == entries.constEnd() ? Status::NotFound : Status::Found;
        if (it != entries.constEnd())
            result.value = *it;
        return result;
    }

    bool write(const QString &key, const QString &value, QString *error = nullptr) override
    {
        ++writes;
        if (failWrites) {
            if (error)
                *error = QStringLiteral("the vault refused the write");
            return false;
        }
        entries.insert(key, value);
        return true;
    }

    bool remove(const QString &key, QString *error = nullptr) override
    {
        ++removes;
        if (failWrites) {
            if (error)
                *error = QStringLiteral("the vault refused the removal");
            return false;
        }
        entries.remove(key);
        return true;
    }
};

} // namespace zktest
