/*
 * Holds four configuration documents, told apart by type, and routes their mounting, reading,
 * editing and undo through one object. A modify call picks the root, runs the command, and then a
 * shared tail raises the iteration count, sends out configChanged and compares three sections
 * (user channels, user enums, enum associations) with the copies last announced. Undo and redo
 * replay recorded edits through the same dispatcher and tail, but record nothing new. Mounts and
 * commands meet in the stale flags: a mount that does not compare a section itself can leave that
 * work to the next command.
 */
#include "configurationpresenter.h"

#include "channellookup.h"
#include "configclipboard.h"
#include "configcommands.h"
#include "configlog.h"
#include "protobufreflection.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <google/protobuf/arena.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using Cmd = ConfigurationCommand::Cmd;

namespace {

std::shared_ptr<Message> deepCopy(const Message &message)
{
    // New() creates an empty message of the argument's own runtime type, so the copy works for
    // whatever document type the schema defines.
    std::shared_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    return copy;
}

// The deep copy a signal or hook hands out. A document is thousands of small messages and
// strings; on an arena of its own the copy takes a few large blocks instead of one allocation
// each, and it is freed at once when its last holder lets go. Receivers may keep and edit it like
// any message. Documents held by the roots stay off arenas: they are edited for a long time.
std::shared_ptr<Message> handedOutCopy(const Message &message)
{
    google::protobuf::ArenaOptions options;
    // Blocks below the allocator's mmap threshold are reused from the heap; larger ones would be
    // mapped and unmapped (and page-faulted in again) for every copy.
    options.start_block_size = 16 * 1024;
    options.max_block_size = 64 * 1024;
    auto *arena = new google::protobuf::Arena(options);
    Message *copy = message.New(arena);
    copy->CopyFrom(message);
    // The deleter ignores the message pointer and deletes the arena, which takes the message and
    // its sub-messages with it. A message allocated on an arena must not be deleted by itself, so
    // the default deleter would be wrong here.
    return std::shared_ptr<Message>(copy, [arena](Message *) { delete arena; });
}

const FieldDescriptor *iterationField(const Message &message)
{
    // Found by name because the document type is known only at run time. The type check matters:
    // the reflection calls GetUInt32 and SetUInt32 abort the program on a repeated field or one of
    // another type.
    const FieldDescriptor *field = message.GetDescriptor()->FindFieldByName("iteration");
    if (field && !field->is_repeated() && field->cpp_type() == FieldDescriptor::CPPTYPE_UINT32)
        return field;
    return nullptr;
}

// The flag separates two meanings of 0: a document whose count is 0 sets it to true, while a root
// with no document, or a document with no usable iteration field, leaves it false.
quint32 iterationCount(const ConfigRoot *root, bool *hasIterationCount)
{
    Q_ASSERT(hasIterationCount);
    *hasIterationCount = false;
    if (!root->hasMessage())
        return 0;
    const Message &message = *root->message();
    const FieldDescriptor *field = iterationField(message);
    if (!field)
        return 0;
    *hasIterationCount = true;
    return message.GetReflection()->GetUInt32(message, field);
}

const QString UserChannelsSection = QStringLiteral("userChannels");
const QString UserEnumsSection = QStringLiteral("userEnums");
const QString EnumAssociationsSection = QStringLiteral("enumAssociations");

} // namespace

// The three section snapshots start as empty messages rather than null, because compareSection
// dereferences them on its first run, before anything has been mounted.
ConfigurationPresenter::ConfigurationPresenter(ChannelLookup *catalogue, const QString &packageName,
                                               const google::protobuf::FileDescriptor *schema)
    : QObject(nullptr)
    , m_catalogue(catalogue)
    , m_userChannels(std::make_shared<api::Channels>())
    , m_userEnums(std::make_shared<api::UserEnums>())
    , m_enumAssociations(std::make_shared<api::EnumAssociations>())
{
    m_root = new ConfigRoot(Function, packageName, schema, this);
    emit rootChanged(m_root);
    m_volatileRoot = new ConfigRoot(Volatile, packageName, schema, this);
    emit volatileRootChanged(m_volatileRoot);
    m_deviceRoot = new ConfigRoot(Device, packageName, schema, this);
    emit deviceRootChanged(m_deviceRoot);
    m_clientRoot = new ConfigRoot(Client, packageName, schema, this);
    emit clientRootChanged(m_clientRoot);
}

ConfigurationPresenter::~ConfigurationPresenter() = default;

ConfigurationPresenter::MessagePtr ConfigurationPresenter::configuration() const
{
    return m_root->document();
}

ConfigurationPresenter::MessagePtr ConfigurationPresenter::volatileConfiguration() const
{
    return m_volatileRoot->document();
}

ConfigurationPresenter::MessagePtr ConfigurationPresenter::deviceConfiguration() const
{
    return m_deviceRoot->document();
}

ConfigurationPresenter::MessagePtr ConfigurationPresenter::clientConfiguration() const
{
    return m_clientRoot->document();
}

quint32 ConfigurationPresenter::configurationIterationCount(bool *hasIterationCount) const
{
    return iterationCount(m_root, hasIterationCount);
}

quint32 ConfigurationPresenter::volatileIterationCount(bool *hasIterationCount) const
{
    return iterationCount(m_volatileRoot, hasIterationCount);
}

quint32 ConfigurationPresenter::deviceIterationCount(bool *hasIterationCount) const
{
    return iterationCount(m_deviceRoot, hasIterationCount);
}

// Takes an int because undo entries bring their stored root type here too. A value outside the
// four types gives null, which callers have to check before use.
ConfigRoot *ConfigurationPresenter::rootFor(int type) const
{
    switch (type) {
    case Volatile:
        return m_volatileRoot;
    case Function:
        return m_root;
    case Device:
        return m_deviceRoot;
    case Client:
        return m_clientRoot;
    default:
        return nullptr;
    }
}

// Reached from modify only. The mount functions call their hook directly, and undo or redo steps
// make themselves known through configChanged without a hook call.
void ConfigurationPresenter::callHook(ConfigRoot *root, const MessagePtr &copy)
{
    switch (root->type()) {
    case Volatile:
        volatileConfigurationMounted(copy);
        break;
    case Function:
        configurationMounted(copy);
        break;
    case Device:
        deviceConfigurationMounted(copy);
        break;
    case Client:
        clientConfigurationMounted(copy);
        break;
    }
}

// The hooks do nothing by default. Their argument differs by route: modify and the function mount
// pass a separate copy, while the volatile, device and client mounts pass what the root's
// document() returns.
void ConfigurationPresenter::configurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::volatileConfigurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::deviceConfigurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::clientConfigurationMounted(std::shared_ptr<Message>) { }

Message *ConfigurationPresenter::findMessage(const QString &path)
{
    // The order sets precedence: a path that resolves in the function document is taken from
    // there, and the client document is asked only when the first has no message or no such path.
    // Volatile and device documents are not searched.
    for (ConfigRoot *root : { m_root, m_clientRoot }) {
        if (!root->hasMessage())
            continue;
        if (Message *found = messageAtPath(root->message(), path))
            return found;
    }
    qCInfo(lcConfig).noquote() << "Invalid path" << path;
    return nullptr;
}

void ConfigurationPresenter::setActive(bool active)
{
    // Emitted even when the value stays the same, unlike the filename setter below.
    m_active = active;
    emit activeChanged(m_active);
}

bool ConfigurationPresenter::set_currentFilename(const QString &currentFilename)
{
    if (m_currentFilename == currentFilename)
        return false;
    m_currentFilename = currentFilename;
    emit currentFilenameChanged(m_currentFilename);
    return true;
}

// --- Mounting --------------------------------------------------------------------------------

void ConfigurationPresenter::setBinaryConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    // Undo entries hold paths and earlier values of the outgoing document; replayed on the new one
    // they would write values that never belonged to it.
    clearUndoStack();
    QElapsedTimer timer;
    timer.start();
    // Works on the caller's object in place, before the mount, so fields outside the schema reach
    // neither the root nor the copies made from it.
    config->DiscardUnknownFields();
    // Receivers get the very object about to be mounted, so a change they make here becomes part
    // of the mounted document.
    emit justBeforeMountingConfig(config);
    m_root->setMessage(config);
    emit justAfterMountingConfig(m_root->document());
    // Taken after both mounting signals, so it includes what their receivers changed. The hook and
    // configChanged below share this one copy, so an edit made in the hook is visible to the
    // signal's receivers.
    const MessagePtr copy = handedOutCopy(*m_root->message());
    compareUserChannels();
    compareUserEnums();
    compareEnumAssociations();
    configurationMounted(copy);
    emit configChanged(copy);
    qCInfo(lcConfig) << "Set configuration took" << timer.elapsed() << "ms";
}

void ConfigurationPresenter::setBinaryVolatileConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    clearUndoStack();
    // Copied before the mount, so configChanged carries the content as delivered, whatever the
    // hook does to the mounted document.
    const MessagePtr copy = handedOutCopy(*config);
    m_volatileRoot->setMessage(config);
    // No comparison runs here; the flags make the next command's tail encode the sections even if
    // that command does not touch them.
    markSectionsStale();
    volatileConfigurationMounted(m_volatileRoot->document());
    emit configChanged(copy);
}

void ConfigurationPresenter::setBinaryDeviceConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    clearUndoStack();
    const MessagePtr copy = handedOutCopy(*config);
    m_deviceRoot->setMessage(config);
    markSectionsStale();
    deviceConfigurationMounted(m_deviceRoot->document());
    emit configChanged(copy);
}

void ConfigurationPresenter::setBinaryClientConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    clearUndoStack();
    markSectionsStale();
    // The root gets its own copy: the caller keeps an object nobody else edits.
    m_clientRoot->setMessage(deepCopy(*config));
    clientConfigurationMounted(m_clientRoot->document());
    // findMessage falls back to the client document, so this mount alone can change which user
    // channels are in effect. Enums and associations are left to the next command through their
    // stale flags.
    compareUserChannels();
    emit configChanged(handedOutCopy(*m_clientRoot->message()));
}

void ConfigurationPresenter::updateBinaryConfiguration(std::shared_ptr<Message> config)
{
    // A lighter replacement of the function document: the undo history is kept, and neither the
    // hook nor configChanged runs. Only the two mounting signals tell receivers about it.
    emit justBeforeMountingConfig(config);
    m_root->setMessage(config);
    emit justAfterMountingConfig(m_root->document());
    markSectionsStale();
}

void ConfigurationPresenter::close()
{
    m_active = false;
    emit activeChanged(false);
    // The client document stays mounted; just the other three are dropped. Section lookups can
    // therefore still succeed through the client root after closing.
    m_root->clear();
    m_volatileRoot->clear();
    m_deviceRoot->clear();
    markSectionsStale();
    set_currentFilename(QString());
    clearUndoStack();
}

// --- Comparisons -----------------------------------------------------------------------------
//
// They run after every applied command. A section that the command did not touch and that no
// mount replaced since it was last compared cannot differ from what was last seen, so it is not
// encoded again: with the large user channel list that encoding was a good part of every edit.

namespace {

// Copies `found` into `lastSeen` when they differ; true when it did. Equal encodings (the usual
// case) settle it without the reflection-driven differencer; only differing encodings are
// confirmed by it (-0.0 and 0.0 encode differently but compare equal).
bool updateLastSeen(Message *found, Message &lastSeen, std::string &lastSeenBytes)
{
    std::string bytes;
    found->SerializeToString(&bytes);
    if (bytes == lastSeenBytes)
        return false;
    if (google::protobuf::util::MessageDifferencer::Equals(*found, lastSeen)) {
        // The messages are equal although their encodings differ. Keeping the new bytes lets the
        // next comparison end at the cheap byte test instead of running the differencer again.
        lastSeenBytes = std::move(bytes);
        return false;
    }
    lastSeen.CopyFrom(*found);
    lastSeenBytes = std::move(bytes);
    return true;
}

} // namespace

void ConfigurationPresenter::markSectionsStale()
{
    m_userChannelsSeen.stale = m_userEnumsSeen.stale = m_enumAssociationsSeen.stale = true;
}

bool ConfigurationPresenter::compareSection(const QString &section, Message &lastSeen,
                                            SectionSeen &seen, bool touched)
{
    // Always looked up: the lookup's log line and the sub-message it creates are part of every
    // command's tail.
    Message *found = findMessage(section);
    // Copying or comparing messages of different types is a fatal error in protobuf, so a section
    // of another type is passed over. This return comes before the flag is cleared, so a missing
    // section stays stale until it can be compared.
    if (!found || found->GetDescriptor() != lastSeen.GetDescriptor())
        return false;
    // For example, after a mount an edit elsewhere gives touched = false and stale = true, so the
    // section is encoded once; a second such edit finds both false and stops here.
    if (!touched && !seen.stale)
        return false;
    seen.stale = false;
    return updateLastSeen(found, lastSeen, seen.bytes);
}

void ConfigurationPresenter::compareUserChannels(bool touched)
{
    // The signal carries the snapshot itself, not a copy. The next difference refills the same
    // object in place, so a receiver that keeps the pointer sees its content change.
    if (compareSection(UserChannelsSection, *m_userChannels, m_userChannelsSeen, touched))
        emit userChannelsChanged(m_userChannels);
}

void ConfigurationPresenter::compareUserEnums(bool touched)
{
    if (compareSection(UserEnumsSection, *m_userEnums, m_userEnumsSeen, touched))
        emit userEnumsChanged(m_userEnums);
}

void ConfigurationPresenter::compareEnumAssociations(bool touched)
{
    if (compareSection(EnumAssociationsSection, *m_enumAssociations, m_enumAssociationsSeen,
                       touched))
        emit enumAssociationsChanged(m_enumAssociations);
}

// --- Reading ---------------------------------------------------------------------------------

QVariant ConfigurationPresenter::readAt(ConfigRoot *root, const QString &path)
{
    if (!root) {
        qCInfo(lcConfig) << "No config";
        return QVariant();
    }
    return ConfigCommands::read(*root, path);
}

QVariant ConfigurationPresenter::read(const QString &path, ConfigType type)
{
    ConfigRoot *root = rootFor(type);
    if (!root)
        return QVariant();
    return ConfigCommands::read(*root, path);
}

int ConfigurationPresenter::size(const QString &path, ConfigType type)
{
    ConfigRoot *root = rootFor(type);
    if (!root)
        return 0;
    return ConfigCommands::size(*root, path);
}

std::string ConfigurationPresenter::getPartialConfigSerializedString(const QString &path)
{
    // Reads the function document only. An empty result is ambiguous: it stands for no document,
    // an invalid path or a failed encoding, but also for a valid message with no field set.
    if (!m_root->hasMessage())
        return std::string();
    const Message *message = messageAtPath(m_root->message(), path);
    if (!message) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return std::string();
    }
    std::string bytes;
    if (!message->SerializeToString(&bytes))
        return std::string();
    return bytes;
}

// --- Commands --------------------------------------------------------------------------------

void ConfigurationPresenter::modify(QQuickItem *context, Cmd cmd, const QString &path,
                                    const QVariant &value, ConfigType type)
{
    const QString tag = undoTagFor(context);
    ConfigRoot *root = rootFor(type);
    if (!root)
        return;
    // The command tail dereferences the root's message, so a root without a document has to stop
    // here.
    if (!root->hasMessage()) {
        qCInfo(lcConfig) << (type == Volatile ? "No rt config" : "No config");
        return;
    }
    // The hook comes after the tail, so configChanged receivers hear of the command first. The
    // fresh copy includes anything they changed in between. Commands that return false, such as
    // Copy, make no copy and call no hook.
    if (executeConfigurationCommand(root, tag, cmd, path, value, false))
        callHook(root, handedOutCopy(*root->message()));
}

void ConfigurationPresenter::modify(Cmd cmd, const QString &path, const QVariant &value,
                                    ConfigType type)
{
    modify(nullptr, cmd, path, value, type);
}

// Returns true exactly when the common tail ran. Only Edit and FileLoad have their result checked;
// the other commands that change or write something go on to the tail regardless.
bool ConfigurationPresenter::executeConfigurationCommand(ConfigRoot *root, const QString &undoTag,
                                                         Cmd cmd, const QString &path,
                                                         const QVariant &value, bool replaying)
{
    ConfigRoot &r = *root;
    switch (cmd) {
    case ConfigurationCommand::Edit: {
        QVariant before;
        if (!ConfigCommands::edit(r, path, value, true, &before))
            return false;
        // The inverse of an edit is another edit with the earlier value: changing 3 to 5 records
        // an Edit of the same path with 3. A replayed step must not record itself, or undoing
        // would keep adding entries to the history it is walking through.
        if (!replaying)
            m_history.record(undoTag,
                             { path, before, ConfigurationCommand::Edit, r.type(), false });
        break;
    }
    case ConfigurationCommand::Copy:
        ConfigCommands::copy(r, path, value, ConfigClipboard::system());
        // Skips the tail, so copying neither raises the iteration count nor emits configChanged.
        return false;
    case ConfigurationCommand::Append:
        ConfigCommands::append(r, path, value);
        break;
    case ConfigurationCommand::Remove:
        ConfigCommands::remove(r, path);
        break;
    case ConfigurationCommand::Resize:
        ConfigCommands::resize(r, path, value);
        break;
    case ConfigurationCommand::Duplicate:
        ConfigCommands::duplicate(r, path, value);
        break;
    case ConfigurationCommand::Move:
        ConfigCommands::move(r, path, value);
        break;
    case ConfigurationCommand::TableResize:
        ConfigCommands::tableResize(r, path, value);
        break;
    case ConfigurationCommand::TableSortColumns:
        ConfigCommands::tableSort(r, path, true);
        break;
    case ConfigurationCommand::TableSortRows:
        ConfigCommands::tableSort(r, path, false);
        break;
    case ConfigurationCommand::RecursizeOverwrite:
        ConfigCommands::recursizeOverwrite(r, path, value);
        break;
    case ConfigurationCommand::Paste:
        ConfigCommands::paste(r, path, ConfigClipboard::system());
        break;
    case ConfigurationCommand::FileLoad:
        if (!ConfigCommands::fileLoad(r, path, value))
            return false;
        break;
    case ConfigurationCommand::FileSave:
        // Saving shares the tail, so the iteration count goes up once this call has returned.
        ConfigCommands::fileSave(r, path, value);
        break;
    // Both run the common tail, whatever they achieved.
    case ConfigurationCommand::DBCExport:
        ConfigCommands::dbcExport(r, path, value, m_catalogue);
        break;
    case ConfigurationCommand::DBCImport:
        ConfigCommands::dbcImport(r, path, value, m_catalogue);
        break;
    case ConfigurationCommand::None:
    default:
        return false;
    }
    commandTail(root, cmd, path, value);
    return true;
}

void ConfigurationPresenter::commandTail(ConfigRoot *root, Cmd cmd, const QString &path,
                                         const QVariant &value)
{
    Message *document = root->message();
    // Raised before the copy below is made, so receivers see the new count: a document at 7 is
    // announced with 8. The unsigned addition wraps to 0 after 4294967295. Documents without the
    // field skip this step.
    if (const FieldDescriptor *field = iterationField(*document)) {
        const Reflection *r = document->GetReflection();
        r->SetUInt32(document, field, r->GetUInt32(*document, field) + 1);
    }
    // The document pointer must not be used after this signal, since a receiver may replace the
    // document. The comparisons below look their sections up afresh.
    emit configChanged(handedOutCopy(*document));
    // Receivers of configChanged may have mounted another document: that marks the sections
    // stale, so they are compared in full all the same.
    compareUserChannels(ConfigCommands::mayTouch(cmd, path, value, UserChannelsSection));
    compareUserEnums(ConfigCommands::mayTouch(cmd, path, value, UserEnumsSection));
    compareEnumAssociations(ConfigCommands::mayTouch(cmd, path, value, EnumAssociationsSection));
}

// --- Undo and redo ---------------------------------------------------------------------------

QString ConfigurationPresenter::undoTagFor(QQuickItem *item)
{
    // The nearest tag wins, starting with the item itself: a field without one inside a panel
    // tagged "fuel" gets "fuel". An empty but set tag also ends the search. A null item skips the
    // loop, so calls without a context share the empty tag.
    for (; item; item = item->parentItem()) {
        const QVariant tag = item->property("undoTag");
        if (tag.isValid())
            return tag.toString();
    }
    return QString();
}

void ConfigurationPresenter::undo(QQuickItem *context)
{
    undo(undoTagFor(context));
}

void ConfigurationPresenter::redo(QQuickItem *context)
{
    redo(undoTagFor(context));
}

void ConfigurationPresenter::startUndoGroup(QQuickItem *context)
{
    startUndoGroup(undoTagFor(context));
}

void ConfigurationPresenter::endUndoGroup(QQuickItem *context)
{
    endUndoGroup(undoTagFor(context));
}

void ConfigurationPresenter::undo(const QString &tag)
{
    replayUndo(tag, UndoHistory::Undo);
}

void ConfigurationPresenter::redo(const QString &tag)
{
    replayUndo(tag, UndoHistory::Redo);
}

void ConfigurationPresenter::startUndoGroup(const QString &tag)
{
    qCInfo(lcConfig).noquote() << "Start undo group" << tag;
    // Start and end add the same kind of marker; nothing in the call tells them apart.
    m_history.addGroupMarker(tag);
}

void ConfigurationPresenter::endUndoGroup(const QString &tag)
{
    qCInfo(lcConfig).noquote() << "End undo group" << tag;
    m_history.addGroupMarker(tag);
}

void ConfigurationPresenter::clearUndoStack()
{
    m_history.clear();
}

void ConfigurationPresenter::replayUndo(const QString &tag, UndoHistory::Direction direction)
{
    // The history drives the replay through two callbacks: the first reads the present value at an
    // entry's path, the second applies the entry as a command.
    m_history.step(
        tag, direction,
        [this](const UndoEntry &entry) { return readAt(rootFor(entry.rootType), entry.path); },
        [this](const UndoEntry &entry) {
            qCInfo(lcConfig).noquote() << "Undo/Redo" << ConfigurationCommand::name(entry.command)
                                       << entry.path << entry.value.toString();
            // Looked up again at replay time, because the entry stores only the root's type and
            // that root may hold no document by now. The replay runs the normal tail, so undo
            // raises the iteration count too: an edit takes it from 7 to 8, and undoing that edit
            // to 9.
            ConfigRoot *root = rootFor(entry.rootType);
            if (root && root->hasMessage())
                executeConfigurationCommand(root, QString(), entry.command, entry.path, entry.value,
                                            true);
        });
}

// --- Clipboard -------------------------------------------------------------------------------

void ConfigurationPresenter::putConfigOnClipboardAsJson()
{
    ConfigCommands::putJson(*m_root, ConfigClipboard::system());
}
