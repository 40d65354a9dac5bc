#pragma once

#include "secretstore.h"

// The settings store's passwords go nowhere in a benchmark: reads find nothing, writes succeed.
class NoSecrets : public SecretStore
{
public:
    ReadResult read(const QString &) override
    {
        ReadResult result;
        result.status = Status::NotFound;
        return result;
    }
    bool write(const QString &, const QString &, QString *) override { return true; }
    bool remove(const QString &, QString *) override { return true; }
};
