// Built and tested, not constructed by the application (README.md says why).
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
#include <optional>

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

// True when the file was written completely, with every signal of the group. A signal that no
// DBC file can hold (see signalConfigWritable) fails the export with a warning. On any failure
// the old file stays as it was.
bool exportCanRxGroupToDbc(const api::CanRxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels);
bool exportCanTxGroupToDbc(const api::CanTxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels);

// target: a local-file URL or a plain path.
bool writeDbcFile(const zk::dbc::DbcDatabase &database, const QString &target);

zk::dbc::DbcDatabase makeDbcDatabase(const QSet<QString> &nodeNames);
// Every signal of the entry, whether or not it fits the frame's data length; a repeated signal
// name gets a suffix ("_2", "_3" ...) so that what the file attaches by name reaches the right
// signal. Nothing when a signal is not writable.
std::optional<zk::dbc::DbcMessage> dbcMessageFromRx(const api::CanRxConfig &config,
                                                    ChannelManagerCommon *channels);
std::optional<zk::dbc::DbcMessage> dbcMessageFromTx(const api::CanTxConfig &config,
                                                    ChannelManagerCommon *channels);
zk::dbc::DbcSignal dbcSignalFromSignalConfig(const api::SignalConfig &config, std::int32_t canId,
                                             ChannelManagerCommon *channels);
// The most significant bit of a big-endian signal; `bitStart` itself otherwise, and also for a
// length outside 1 to 64, which the export refuses anyway.
std::uint32_t dbcStartBitFromSignalConfig(const api::SignalConfig &config);
// Length 1 to 64, a start bit that is not negative and, for a big-endian signal, a most
// significant bit that does not lie before bit 7 of byte 0.
bool signalConfigWritable(const api::SignalConfig &config);
