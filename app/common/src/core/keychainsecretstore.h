#pragma once

#include "secretstore.h"

// SecretStore over the desktop's credential vault (the Secret Service on Linux). Each call waits
// for the vault, running a local event loop, for at most the timeout; a vault that does not answer
// in time counts as a failed call, never as an empty value. Entries never fall back to a plain
// file when no vault is reachable.
class KeychainSecretStore : public SecretStore
{
public:
    static constexpr int DefaultTimeoutMs = 10000;

    explicit KeychainSecretStore(QString service, int timeoutMs = DefaultTimeoutMs);

    QString service() const { return m_service; }

    ReadResult read(const QString &key) override;
    bool write(const QString &key, const QString &value, QString *error = nullptr) override;
    bool remove(const QString &key, QString *error = nullptr) override;

private:
    QString m_service;
    int m_timeoutMs;
};
