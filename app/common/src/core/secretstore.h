#pragma once

#include <QString>

// A synchronous store of secrets, one text value per key. The application keeps the live-link
// passwords and the saved credentials here instead of the settings file.
class SecretStore
{
public:
    enum class Status { Found, NotFound, Failed };

    struct ReadResult
    {
        Status status = Status::Failed;
        QString value;
        // Why the read failed; never holds the secret itself.
        QString error;
    };

    virtual ~SecretStore() = default;

    virtual ReadResult read(const QString &key) = 0;
    virtual bool write(const QString &key, const QString &value, QString *error = nullptr) = 0;
    // Removing an entry that does not exist succeeds.
    virtual bool remove(const QString &key, QString *error = nullptr) = 0;
};
