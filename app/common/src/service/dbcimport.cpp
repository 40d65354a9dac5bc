/*
 * Reads a DBC file and turns it into transmit groups, receive groups or user enumerations. Each
 * entry point parses the file afresh through readDbcForImport, logs a parse error and otherwise
 * converts message by message. Signals of both directions share one path, which drops those the
 * configuration cannot hold, converts the start bit and looks for a channel. A signal tied to a
 * channel gives up its file name and units, an untied one keeps them. Nothing is kept between
 * calls apart from the compiled tag pattern.
 */
#include "dbcimport.h"

#include "channellookup.h"
#include "dbccodec.h"
#include "dbcreader.h"
#include "localfilepath.h"
#include "messages.pb.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>
#include <google/protobuf/arena.h>
#include <limits>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

// The default category, through its enabled check: a filtered-out info line then costs no
// formatting, which matters at one line or more per signal.
const QLoggingCategory &defaultLog()
{
    return *QLoggingCategory::defaultCategory();
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

QString groupNameFor(const QString &path, const QString &groupName)
{
    if (!groupName.isEmpty())
        return groupName;
    // The path is used as it stands when localFilePath gives nothing for it. baseName() stops at
    // the first dot, so engine.v2.dbc names the group engine.
    const QString file = localFilePath(path);
    return QFileInfo(file.isEmpty() ? path : file).baseName();
}

void warnCannotParse(const QString &path, const DbcParseError &error)
{
    qCWarning(defaultLog) << "Cannot parse DBC file:" << path << "line:" << error.line
                          << "error:" << text(error.message);
}

} // namespace

std::optional<DbcDatabase> readDbcForImport(const QString &pathOrUrl, DbcParseError &error)
{
    return loadDbcFile(localFilePath(pathOrUrl).toUtf8().toStdString(), &error);
}

// The configuration holds the least significant bit. A little-endian signal already starts there;
// a big-endian one starts at its top bit, so start 7 with length 16 gives 8. signalImportable
// checks the length before it calls this.
int signalConfigStartBit(const DbcSignal &signal)
{
    if (signal.byteOrder == DbcByteOrder::LittleEndian)
        return int(signal.startBit);
    return int(motorolaLsbFromMsb(signal.startBit, signal.length));
}

uint zelkorIdFromComment(const QByteArray &comment)
{
    if (comment.isEmpty()) {
        qCInfo(defaultLog) << "No comment found for signal, cannot parse zelkor_id";
        return 0;
    }
    // Static, so that the pattern is compiled once and not for each signal. Case and spaces around
    // the equals sign do not matter: "ZELKOR_ID = 42" gives 42. With several tags in one comment
    // the first one counts.
    static const QRegularExpression tag(QStringLiteral("zelkor_id\\s*=\\s*(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString s = QString::fromUtf8(comment);
    const QRegularExpressionMatch match = tag.match(s);
    if (!match.hasMatch()) {
        qCInfo(defaultLog) << "No zelkor_id tag found in comment via regex:" << s;
        return 0;
    }
    // A number too long for 64 bits clears ok; 4294967296 still parses but lies one past the
    // 32-bit limit. Both give 0, which resolveSignalChannelId treats like a missing tag.
    bool ok = false;
    const qulonglong value = match.captured(1).toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFull ? uint(value) : 0;
}

// The tag wins over the name: a signal whose name matches one channel but whose tag resolves to
// another goes to the tagged one. A tag that resolves to nothing falls through to the name, just
// as a missing one does. The result 0 means that no channel was found.
ZelkorId::Raw resolveSignalChannelId(const DbcSignal &signal, ChannelManagerCommon *channels)
{
    qCInfo(defaultLog) << "Resolver";
    const auto *manager = qobject_cast<const ChannelLookup *>(channels);
    if (!manager)
        return 0;
    const QString name = text(signal.name);
    const uint tag = zelkorIdFromComment(QByteArray::fromStdString(signal.comment));
    if (tag != 0) {
        const ZelkorId::Raw id = manager->resolveChannelIdFromDbcTag(tag);
        if (id != 0) {
            qCInfo(defaultLog) << "Resolved channel ID for signal" << name << "from DBC tag" << tag
                               << "to" << id;
            return id;
        }
        qCInfo(defaultLog) << "Failed to resolve channel ID for signal" << name << "from DBC tag"
                           << tag;
    } else {
        qCInfo(defaultLog) << "No zelkor_id tag found in comment for signal" << name;
    }
    return manager->findChannelIdByVariableName(name);
}

// Expects a fresh entry: the multiplexing flags are only ever switched on here, so an entry used
// before would keep its old ones. The signal should have passed signalImportable, since its start
// bit and length are cast to int without a check.
void signalConfigFromDbcSignal(api::SignalConfig &config, const DbcSignal &signal,
                               ChannelManagerCommon *channels)
{
    config.set_bitstart(signalConfigStartBit(signal));
    config.set_length(int(signal.length));
    config.set_endianness(signal.byteOrder == DbcByteOrder::LittleEndian ? api::LittleEndian
                                                                         : api::BigEndian);
    config.set_issigned(signal.isSigned);
    config.set_factor(signal.factor);
    config.set_offset(signal.offset);
    if (signal.multiplexing == DbcMultiplexing::Multiplexor) {
        config.set_multiplexor(true);
    } else if (signal.multiplexing == DbcMultiplexing::Multiplexed) {
        config.set_multiplexed(true);
        config.set_multiplexing(int(signal.multiplexerValue));
    }
    if (signal.isFloat) {
        config.set_length(32);
        config.set_issigned(false);
        config.set_datatype(api::Float32Data);
    } else {
        config.set_datatype(api::IntegerData);
    }
    // On export, dbcSignalFromSignalConfig asks the catalogue for the name and units of a tied
    // channel first, so only an untied signal has to carry its own.
    const ZelkorId::Raw id = resolveSignalChannelId(signal, channels);
    if (id != 0) {
        config.set_channelid(id);
        config.set_dbcsignalname(std::string());
    } else {
        config.set_dbcsignalname(signal.name);
        config.set_dbcunits(signal.unit);
    }
}

bool signalImportable(const DbcSignal &signal)
{
    constexpr auto intMax = std::uint32_t(std::numeric_limits<int>::max());
    // Both are tested before signalConfigStartBit is called, which counts on them. The least
    // significant bit of a big-endian signal can have a higher number than its start bit, so the
    // result is tested as well: past the int range it comes back negative, and the cast to
    // unsigned makes it larger than intMax.
    if (signal.length < 1 || signal.length > 64 || signal.startBit > intMax)
        return false;
    // From a start bit within int range, 63 steps towards the least significant bit cannot wrap
    // 32 bits, but may pass the largest int.
    return std::uint32_t(signalConfigStartBit(signal)) <= intMax;
}

namespace {

// Leaves out a signal that cannot be held and goes on with the next, unlike the export, where one
// such signal fails the whole group. The others keep their file order.
void appendSignalConfigs(google::protobuf::RepeatedPtrField<api::SignalConfig> &configs,
                         const DbcMessage &message, ChannelManagerCommon *channels)
{
    configs.Reserve(configs.size() + int(message.signals.size()));
    for (const DbcSignal &s : message.signals) {
        // A signal beyond the declared data length is kept: files declare DLC 0, or 8 for a
        // longer frame, and the configuration holds the signal whatever the frame says.
        if (!signalImportable(s)) {
            qCWarning(defaultLog)
                << "Skipping signal with a length outside 1 to 64 or a start bit out of range:"
                << text(s.name) << "in" << text(message.name) << "start" << s.startBit << "length"
                << s.length;
            continue;
        }
        // The entry is added only after the check, so a skipped signal leaves no empty one behind.
        signalConfigFromDbcSignal(*configs.Add(), s, channels);
    }
}

} // namespace

api::CanTxConfig canTxConfigFromDbcMessage(const DbcMessage &message,
                                           ChannelManagerCommon *channels)
{
    api::CanTxConfig config;
    // The id keeps its bit pattern in the signed field; dbcMessageFromTx casts it back to
    // unsigned.
    config.set_canid(std::int32_t(message.id));
    config.set_name(message.name);
    config.set_length(message.dlc);
    config.set_extendedid(message.extended);
    config.set_hasmultiplexor(message.hasMultiplexor());
    // Nothing read from the message sets a trigger, so an imported entry starts out periodic.
    config.set_triggertype(api::Periodic50Hz);
    appendSignalConfigs(*config.mutable_signalconfigs(), message, channels);
    return config;
}

// An empty list stands for a file that could not be read as well as for one without messages;
// importDbcTxGroup returns null for both.
QList<api::CanTxConfig> dbcFileToCanConfigs(const QString &path, ChannelManagerCommon *channels)
{
    DbcParseError error;
    const std::optional<DbcDatabase> db = readDbcForImport(path, error);
    if (!db) {
        warnCannotParse(path, error);
        return {};
    }
    QList<api::CanTxConfig> configs;
    configs.reserve(qsizetype(db->messages.size()));
    for (const DbcMessage &m : db->messages)
        configs.append(canTxConfigFromDbcMessage(m, channels));
    return configs;
}

std::shared_ptr<api::CanTxMessageGroup>
importDbcTxGroup(const QString &path, ChannelManagerCommon *channels, const QString &groupName)
{
    QList<api::CanTxConfig> configs = dbcFileToCanConfigs(path, channels);
    if (configs.isEmpty()) {
        qCWarning(defaultLog) << "Failed to parse DBC file:" << path;
        return nullptr;
    }
    auto group = std::make_shared<api::CanTxMessageGroup>();
    group->set_name(groupNameFor(path, groupName).toStdString());
    group->mutable_configs()->Reserve(int(configs.size()));
    for (api::CanTxConfig &c : configs) {
        api::CanTxConfig *added = group->add_configs();
        // Neither message lives on an arena, so Swap exchanges their contents without copying the
        // signals. The list's entry is empty afterwards, which is why the log line reads from
        // `added`.
        added->Swap(&c);
        qCInfo(defaultLog) << "Added TX config:" << text(added->name())
                           << "Length:" << added->length();
    }
    return group;
}

std::shared_ptr<api::CanRxMessageGroup>
importDbcRxGroup(const QString &path, ChannelManagerCommon *channels, const QString &groupName)
{
    DbcParseError error;
    const std::optional<DbcDatabase> db = readDbcForImport(path, error);
    if (!db)
        warnCannotParse(path, error);
    if (!db || db->messages.empty()) {
        qCWarning(defaultLog) << "Failed to parse DBC file:" << path;
        return nullptr;
    }
    // A file's group is tens of thousands of small messages and strings: on an arena of its own
    // they take a few large blocks instead of one allocation each, and go at once with the group.
    // Blocks stay below the allocator's mmap threshold, so that the heap reuses them.
    google::protobuf::ArenaOptions options;
    options.start_block_size = 16 * 1024;
    options.max_block_size = 64 * 1024;
    const auto arena = std::make_shared<google::protobuf::Arena>(options);
    // The arena owns the group, so it must never be deleted on its own. The entries added below
    // are placed on the same arena.
    auto *group = google::protobuf::Arena::CreateMessage<api::CanRxMessageGroup>(arena.get());
    group->set_name(groupNameFor(path, groupName).toStdString());
    group->mutable_configs()->Reserve(int(db->messages.size()));
    for (const DbcMessage &m : db->messages) {
        api::CanRxConfig *rx = group->add_configs();
        // A receive entry takes the id, name, multiplexor flag and signals; the declared data
        // length and the extended flag are not carried over.
        rx->set_canid(std::int32_t(m.id));
        rx->set_name(m.name);
        rx->set_hasmultiplexor(m.hasMultiplexor());
        appendSignalConfigs(*rx->mutable_signalconfigs(), m, channels);
    }
    // The group shares the arena's ownership: it lives exactly as long as the arena.
    return std::shared_ptr<api::CanRxMessageGroup>(arena, group);
}

// Works in two steps: the signals fill byName while `order` records each name once, then the
// enumerations are numbered along `order`. With firstId 100 and signals Gear, Mode and Gear again,
// the result is Gear as 100 with the values of its second appearance, and Mode as 101.
api::UserEnums importDbcUserEnums(const QString &path, int firstId)
{
    api::UserEnums enums;
    DbcParseError error;
    const std::optional<DbcDatabase> db = readDbcForImport(path, error);
    if (!db) {
        warnCannotParse(path, error);
        return enums;
    }
    // File order of each name's first appearance; a later signal of the same name replaces
    // the values.
    QList<QString> order;
    QHash<QString, api::UserEnum> byName;
    for (const DbcMessage &m : db->messages) {
        for (const DbcSignal &s : m.signals) {
            if (s.valueDescriptions.empty())
                continue;
            const QString name = text(s.name);
            api::UserEnum e;
            e.set_name(s.name);
            for (const DbcValueDescription &d : s.valueDescriptions) {
                // Values up to 2^32 - 1 keep their bit pattern; wider ones would wrap onto
                // another value.
                if (d.value < -2147483648ll || d.value > 4294967295ll) {
                    qCWarning(defaultLog) << "Skipping value description outside 32 bits:" << name
                                          << d.value << text(d.text);
                    continue;
                }
                api::EnumValue *v = e.add_values();
                // Going through unsigned cuts to 32 bits without changing them: 4294967295 and -1
                // are both stored as -1, while 2147483647 stays as it is.
                v->set_value(std::int32_t(std::uint32_t(std::uint64_t(d.value))));
                v->set_name(d.text);
            }
            // The test has to come before the insert below, or no name would ever reach `order`.
            if (!byName.contains(name))
                order.append(name);
            byName.insert(name, std::move(e));
        }
    }
    int id = firstId;
    for (const QString &name : order) {
        // An enumeration whose values were all skipped is still added and takes its number.
        api::UserEnum *e = enums.add_enums();
        *e = byName.value(name);
        e->set_id(uint32_t(id));
        qCInfo(defaultLog) << "Extracted enum:" << name << "with" << e->values_size()
                           << "values (ID:" << id << ")";
        ++id;
    }
    return enums;
}
