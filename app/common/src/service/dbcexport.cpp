/*
 * Turns one CAN message group into DBC text and puts it in a file. Each entry goes through its Rx
 * or Tx converter, which builds the frame and then its signals, and the finished database is
 * formatted and written in one go. Channel names, units and tags come from the channel catalogue
 * handed down through the calls; nothing is kept between calls. One signal that cannot be written
 * stops the export before the target is opened, so a half-converted group never reaches the disk.
 */
#include "dbcexport.h"

#include "channellookup.h"
#include "dbccodec.h"
#include "dbcwriter.h"
#include "localfilepath.h"
#include "messages.pb.h"
#include "safefilewrite.h"

#include <QDebug>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <unordered_set>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

// Stands in as the receiver of the signals built here and as the transmitter of a message without
// a name, so makeDbcDatabase has to list it among the nodes.
const std::string noNode = "Vector__XXX";

// The reader stops reading comments at a double quote inside one, which would drop every
// channel tag after the note; units are quoted the same way.
std::string withoutDoubleQuotes(std::string text)
{
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

// `taken` holds the names the message has so far. A repeated name gets the first free "_2",
// "_3" ... after it: comments, value types and value texts name their signal, and two signals
// of one name would hand one signal's tag or float marker to the other.
std::string uniqueSignalName(std::string name, std::unordered_set<std::string> &taken)
{
    // A first use keeps its name. Three signals called Speed become Speed, Speed_2 and Speed_3;
    // one that is really called Speed_2 and comes after them becomes Speed_2_2, since made-up
    // names are recorded in `taken` as well.
    if (taken.insert(name).second)
        return name;
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = name + '_' + std::to_string(n);
        if (taken.insert(candidate).second)
            return candidate;
    }
}

// False, with a warning, when a signal has a shape no DBC file can hold; the message is then
// incomplete and the export must not go ahead.
template<typename Config>
bool appendSignals(DbcMessage &message, const Config &config, ChannelManagerCommon *channels)
{
    message.signals.reserve(std::size_t(config.signalconfigs_size()));
    std::unordered_set<std::string> names;
    for (const api::SignalConfig &s : config.signalconfigs()) {
        if (!signalConfigWritable(s)) {
            qWarning() << "Cannot export a signal that no DBC file can hold:"
                       << QString::fromStdString(s.dbcsignalname()) << "in"
                       << QString::fromStdString(config.name()) << "start" << s.bitstart()
                       << "length" << s.length();
            return false;
        }
        // The reference holds only until the next emplace_back, so the name is settled here, after
        // the conversion has chosen it and before the next signal is compared with it.
        DbcSignal &added
            = message.signals.emplace_back(dbcSignalFromSignalConfig(s, config.canid(), channels));
        added.name = uniqueSignalName(std::move(added.name), names);
    }
    return true;
}

template<typename Group, typename Convert>
bool exportGroup(const Group &group, const QString &target, Convert convert)
{
    // Node names are collected in a first pass because the node list is built before the messages.
    // The set merges entries of one name, and blank names add no node.
    QSet<QString> nodes;
    for (const auto &config : group.configs()) {
        const QString name = QString::fromStdString(config.name()).trimmed();
        if (!name.isEmpty())
            nodes.insert(name);
    }
    DbcDatabase db = makeDbcDatabase(nodes);
    db.comment = withoutDoubleQuotes(group.note());
    db.messages.reserve(std::size_t(group.configs_size()));
    for (const auto &config : group.configs()) {
        std::optional<DbcMessage> message = convert(config);
        if (!message)
            return false;
        db.messages.push_back(std::move(*message));
    }
    return writeDbcFile(db, target);
}

} // namespace

bool signalConfigWritable(const api::SignalConfig &config)
{
    if (config.length() < 1 || config.length() > 64 || config.bitstart() < 0)
        return false;
    if (config.endianness() != api::BigEndian)
        return true;
    // Towards the most significant bit: a step from bit 7 of byte 0 would leave the frame.
    std::uint32_t p = std::uint32_t(config.bitstart());
    // Start 0 with length 8 walks from bit 0 to bit 7 and passes; length 9 needs one more step
    // from bit 7 and fails. Start 8 with length 16 runs through byte 1 into byte 0 and ends on bit
    // 7, which still fits.
    for (int i = 1; i < config.length(); ++i) {
        if (p == 7)
            return false;
        p = motorolaPreviousBit(p);
    }
    return true;
}

// The configuration counts from the least significant bit, a big-endian DBC signal from the most
// significant one: start 8 with length 16 gives 7. signalConfigStartBit does the reverse on
// import.
std::uint32_t dbcStartBitFromSignalConfig(const api::SignalConfig &config)
{
    const auto start = std::uint32_t(config.bitstart());
    if (config.endianness() != api::BigEndian || config.length() < 1 || config.length() > 64)
        return start;
    return motorolaMsbFromLsb(start, std::uint32_t(config.length()));
}

// The name is the channel's variable name, else the name stored with the entry, else one made from
// the id and start bit, such as SIG_256_8. It need not be unique yet; appendSignals sees to that.
DbcSignal dbcSignalFromSignalConfig(const api::SignalConfig &config, std::int32_t canId,
                                    ChannelManagerCommon *channels)
{
    DbcSignal s;
    const QString variable = channels->variableName(config.channelid());
    if (!variable.isEmpty())
        s.name = variable.toStdString();
    else if (!config.dbcsignalname().empty())
        s.name = config.dbcsignalname();
    else
        s.name = "SIG_" + std::to_string(std::uint32_t(canId)) + "_"
            + std::to_string(config.bitstart());

    // An entry with both flags set is written as the multiplexor, without its multiplexing value.
    if (config.multiplexor()) {
        s.multiplexing = DbcMultiplexing::Multiplexor;
    } else if (config.multiplexed()) {
        s.multiplexing = DbcMultiplexing::Multiplexed;
        s.multiplexerValue = std::uint32_t(config.multiplexing());
    }
    s.startBit = dbcStartBitFromSignalConfig(config);
    s.length = std::uint32_t(config.length());
    s.byteOrder = config.endianness() == api::BigEndian ? DbcByteOrder::BigEndian
                                                        : DbcByteOrder::LittleEndian;
    s.isSigned = config.issigned();
    s.factor = config.factor();
    s.offset = config.offset();
    // The catalogue's units win; those stored with the entry are used only when the catalogue has
    // none.
    const QString units = channels->units(config.channelid());
    s.unit = withoutDoubleQuotes(units.isEmpty() ? config.dbcunits() : units.toStdString());
    s.receivers = { noNode };
    if (config.channelid() != 0) {
        if (const auto *manager = qobject_cast<const ChannelLookup *>(channels))
            s.comment
                = "zelkor_id=" + std::to_string(manager->dbcZelkorIdForChannel(config.channelid()));
    }
    s.isFloat = config.datatype() == api::Float32Data || config.datatype() == api::Float64Data;
    return s;
}

std::optional<DbcMessage> dbcMessageFromRx(const api::CanRxConfig &config,
                                           ChannelManagerCommon *channels)
{
    DbcMessage m;
    m.id = std::uint32_t(config.canid());
    m.extended = false;
    m.name = config.name();
    // Fixed values: the receive entry's own data length is not consulted, and a signal beyond byte
    // 7 is still written.
    m.dlc = 8;
    m.transmitter = config.name().empty() ? noNode : config.name();
    if (!appendSignals(m, config, channels))
        return std::nullopt;
    return m;
}

std::optional<DbcMessage> dbcMessageFromTx(const api::CanTxConfig &config,
                                           ChannelManagerCommon *channels)
{
    DbcMessage m;
    m.id = std::uint32_t(config.canid());
    m.extended = config.extendedid();
    m.name = config.name();
    // The field is one byte wide, so only the low eight bits are kept: 8 stays 8, 256 would become
    // 0.
    m.dlc = std::uint8_t(config.length() & 0xFF);
    m.transmitter = config.name().empty() ? noNode : config.name();
    if (!appendSignals(m, config, channels))
        return std::nullopt;
    return m;
}

DbcDatabase makeDbcDatabase(const QSet<QString> &nodeNames)
{
    // A QSet has no fixed order; sorting gives the same node list for the same names each time.
    QStringList names(nodeNames.cbegin(), nodeNames.cend());
    // QString's ordering compares UTF-16 code units, not the locale.
    std::sort(names.begin(), names.end());
    DbcDatabase db;
    db.nodes.reserve(std::size_t(names.size()) + 1);
    for (const QString &n : names)
        db.nodes.push_back(n.toStdString());
    if (!nodeNames.contains(QString::fromStdString(noNode)))
        db.nodes.push_back(noNode);
    return db;
}

bool writeDbcFile(const DbcDatabase &database, const QString &target)
{
    const QString fileName = localFilePath(target);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so each early
    // return below leaves the old file in place.
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning() << "Failed to open file for writing:" << target << file.errorString();
        return false;
    }
    const std::string text = formatDbc(database);
    if (!writeFully(file, text.data(), qint64(text.size())) || !file.commit()) {
        qWarning() << "Failed to write DBC file:" << target << file.errorString();
        return false;
    }
    return true;
}

bool exportCanRxGroupToDbc(const api::CanRxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels)
{
    return exportGroup(group, target, [channels](const api::CanRxConfig &c) {
        return dbcMessageFromRx(c, channels);
    });
}

bool exportCanTxGroupToDbc(const api::CanTxMessageGroup &group, const QString &target,
                           ChannelManagerCommon *channels)
{
    return exportGroup(group, target, [channels](const api::CanTxConfig &c) {
        return dbcMessageFromTx(c, channels);
    });
}
