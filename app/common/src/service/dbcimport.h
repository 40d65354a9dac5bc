// Built and tested, not constructed by the application (README.md says why).
#pragma once

// Qt's `signals` keyword would swallow the DbcMessage field of that name; Qt headers may come
// first in the including file.
#pragma push_macro("signals")
#undef signals
#include "dbcdatabase.h"
#pragma pop_macro("signals")
#include "zelkorid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace api {
class CanRxMessageGroup;
class CanTxConfig;
class CanTxMessageGroup;
class SignalConfig;
class UserEnums;
} // namespace api

class ChannelManagerCommon;

// Turns a DBC file into configuration pieces. Signals are tied to channels through the
// "zelkor_id=" tag of their comment, falling back to the channel whose variable name equals the
// signal name; that needs the catalogue implementation over the channel database, and any other
// catalogue, or null, ties nothing. A bad file adds nothing and logs why.

// Null when the file cannot be read or holds no message. An empty group name takes the file's
// base name up to its first dot.
std::shared_ptr<api::CanRxMessageGroup>
importDbcRxGroup(const QString &path, ChannelManagerCommon *channels, const QString &groupName);
std::shared_ptr<api::CanTxMessageGroup>
importDbcTxGroup(const QString &path, ChannelManagerCommon *channels, const QString &groupName);
// One enumeration per signal name with value descriptions (the last such signal's values),
// numbered from firstId in the order the names first appear in the file.
api::UserEnums importDbcUserEnums(const QString &path, int firstId);

QList<api::CanTxConfig> dbcFileToCanConfigs(const QString &path, ChannelManagerCommon *channels);
// pathOrUrl: a "file" URL or a path.
std::optional<zk::dbc::DbcDatabase> readDbcForImport(const QString &pathOrUrl,
                                                     zk::dbc::DbcParseError &error);
// Every signal that signalImportable accepts, also one beyond the message's data length; the
// others are left out with a warning.
api::CanTxConfig canTxConfigFromDbcMessage(const zk::dbc::DbcMessage &message,
                                           ChannelManagerCommon *channels);
void signalConfigFromDbcSignal(api::SignalConfig &config, const zk::dbc::DbcSignal &signal,
                               ChannelManagerCommon *channels);
int signalConfigStartBit(const zk::dbc::DbcSignal &signal);
// Length 1 to 64 and a least significant bit that fits a non-negative int (`bitStart`).
bool signalImportable(const zk::dbc::DbcSignal &signal);
// 0 when the comment has no tag or its number does not fit 32 bits.
uint zelkorIdFromComment(const QByteArray &comment);
ZelkorId::Raw resolveSignalChannelId(const zk::dbc::DbcSignal &signal,
                                     ChannelManagerCommon *channels);
