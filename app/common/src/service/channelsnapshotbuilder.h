#pragma once

#include "channelcatalogue.h"
#include "logchanneldatabasesnapshot.h"

class QSqlDatabase;

// The channel database as the data logger records it: every row of the base view with the
// catalogue's current units and decimal places, the legacy identifiers and parameters, and the
// unit symbols. Reads the database and the catalogue; changes neither.
class ChannelSnapshotBuilder
{
public:
    explicit ChannelSnapshotBuilder(const ChannelCatalogue &catalogue);

    // Empty when db is not open.
    LogChannelDatabaseSnapshot build(const QSqlDatabase &db) const;

private:
    const ChannelCatalogue &m_catalogue;
};
