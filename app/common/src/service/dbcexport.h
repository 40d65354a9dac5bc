#pragma once

// Qt's `signals` keyword would swallow the DbcMessage field of that name; Qt headers may come
// first in the including file.
#pragma push_macro("signals")
#undef signals
#include "dbcdatabase.h"
#pragma pop_macro("signals")

#include <QSet>
#include <QString>
#include <cstdint>

namespace api {
class CanRxConfig;
class CanRxMessageGroup;
class CanTxConfig;
class CanTxMessageGroup;
class SignalConfig;
} // namespace api

class ChannelManagerCommon;

// Writes one CAN message group of the configuration as a DBC file. Signals are named and tagged
// with their channel ("zelkor_id=" in the signal comment) through the catalogue, which must not
// be null; only the catalogue implementation over the channel database tags anything.

// True when the file was written completely. On any failure the old file stays as it was.
bool exportCanRxGroupToDbc(const api::CanRxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels);
bool exportCanTxGroupToDbc(const api::CanTxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels);

// target: a local-file URL or a plain path.
bool writeDbcFile(const zk::dbc::DbcDatabase &database, const QString &target);

zk::dbc::DbcDatabase makeDbcDatabase(const QSet<QString> &nodeNames);
// Signals that do not fit their frame (64 bytes for a receive entry, `length` bytes for a
// transmit entry) are left out with a warning.
zk::dbc::DbcMessage dbcMessageFromRx(const api::CanRxConfig &config,
                                     ChannelManagerCommon *channels);
zk::dbc::DbcMessage dbcMessageFromTx(const api::CanTxConfig &config,
                                     ChannelManagerCommon *channels);
zk::dbc::DbcSignal dbcSignalFromSignalConfig(const api::SignalConfig &config, std::int32_t canId,
                                             ChannelManagerCommon *channels);
// The most significant bit of a big-endian signal; `bitStart` itself otherwise, and also for a
// length outside 1 to 64, which the export leaves out anyway.
std::uint32_t dbcStartBitFromSignalConfig(const api::SignalConfig &config);
// Length 1 to 64 and every bit, walked in the signal's byte order, inside a frame of
// frameBytes bytes.
bool signalConfigFits(const api::SignalConfig &config, std::int64_t frameBytes);
