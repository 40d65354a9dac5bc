#include "configurationpresenter.h"

#include "configpackage.h"
#include "protobufreflection.h"
#include "safefilewrite.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMap>
#include <QMimeData>
#include <QQuickItem>
#include <QSaveFile>
#include <QSize>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

Q_LOGGING_CATEGORY(lcConfig, "zelkor.config")

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using Cmd = ConfigurationCommand::Cmd;

namespace {

std::shared_ptr<Message> deepCopy(const Message &message)
{
    std::shared_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    return copy;
}

const FieldDescriptor *iterationField(const Message &message)
{
    const FieldDescriptor *field = message.GetDescriptor()->FindFieldByName("iteration");
    if (field && !field->is_repeated() && field->cpp_type() == FieldDescriptor::CPPTYPE_UINT32)
        return field;
    return nullptr;
}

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

// The parent message of a command's target, or null after logging "Invalid path". The path is
// checked without touching the document first, so a path that does not resolve leaves no empty
// sub-messages behind.
Message *resolveParent(Message *document, const QString &parentPath, const QString &path)
{
    if (!constMessageAtPath(document, parentPath)) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return nullptr;
    }
    return messageAtPath(document, parentPath);
}

// The message at `path` if it resolves, without creating anything on a failed walk.
Message *resolveMessage(Message *document, const QString &path)
{
    return constMessageAtPath(document, path) ? messageAtPath(document, path) : nullptr;
}

void swapAlong(Message *parent, const FieldDescriptor *field, int from, int to)
{
    const Reflection *r = parent->GetReflection();
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step)
        r->SwapElements(parent, field, i, i + step);
}

} // namespace

ConfigurationPresenter::ConfigurationPresenter(ChannelManager *catalogue,
                                               const QString &packageName,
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

void ConfigurationPresenter::configurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::volatileConfigurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::deviceConfigurationMounted(std::shared_ptr<Message>) { }
void ConfigurationPresenter::clientConfigurationMounted(std::shared_ptr<Message>) { }

Message *ConfigurationPresenter::findMessage(const QString &path)
{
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
    clearUndoStack();
    QElapsedTimer timer;
    timer.start();
    config->DiscardUnknownFields();
    emit justBeforeMountingConfig(config);
    m_root->setMessage(config);
    emit justAfterMountingConfig(m_root->document());
    const MessagePtr copy = deepCopy(*m_root->message());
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
    const MessagePtr copy = deepCopy(*config);
    m_volatileRoot->setMessage(config);
    volatileConfigurationMounted(m_volatileRoot->document());
    emit configChanged(copy);
}

void ConfigurationPresenter::setBinaryDeviceConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    clearUndoStack();
    const MessagePtr copy = deepCopy(*config);
    m_deviceRoot->setMessage(config);
    deviceConfigurationMounted(m_deviceRoot->document());
    emit configChanged(copy);
}

void ConfigurationPresenter::setBinaryClientConfiguration(std::shared_ptr<Message> config)
{
    if (!config)
        return;
    clearUndoStack();
    // The root gets its own copy: the caller keeps an object nobody else edits.
    m_clientRoot->setMessage(deepCopy(*config));
    clientConfigurationMounted(m_clientRoot->document());
    compareUserChannels();
    emit configChanged(deepCopy(*m_clientRoot->message()));
}

void ConfigurationPresenter::updateBinaryConfiguration(std::shared_ptr<Message> config)
{
    emit justBeforeMountingConfig(config);
    m_root->setMessage(config);
    emit justAfterMountingConfig(m_root->document());
}

void ConfigurationPresenter::close()
{
    m_active = false;
    emit activeChanged(false);
    m_root->clear();
    m_volatileRoot->clear();
    m_deviceRoot->clear();
    set_currentFilename(QString());
    clearUndoStack();
}

// --- Comparisons -----------------------------------------------------------------------------

namespace {

// Copies `found` into `lastSeen` when they differ; true when it did. This runs after every
// command, so equal encodings (the usual case) settle it without the reflection-driven
// differencer; only differing encodings are confirmed by it (-0.0 and 0.0 encode differently
// but compare equal).
bool updateLastSeen(Message *found, Message &lastSeen, std::string &lastSeenBytes)
{
    if (!found || found->GetDescriptor() != lastSeen.GetDescriptor())
        return false;
    std::string bytes;
    found->SerializeToString(&bytes);
    if (bytes == lastSeenBytes)
        return false;
    if (google::protobuf::util::MessageDifferencer::Equals(*found, lastSeen)) {
        lastSeenBytes = std::move(bytes);
        return false;
    }
    lastSeen.CopyFrom(*found);
    lastSeenBytes = std::move(bytes);
    return true;
}

} // namespace

void ConfigurationPresenter::compareUserChannels()
{
    if (updateLastSeen(findMessage(QStringLiteral("userChannels")), *m_userChannels,
                       m_userChannelsBytes))
        emit userChannelsChanged(m_userChannels);
}

void ConfigurationPresenter::compareUserEnums()
{
    if (updateLastSeen(findMessage(QStringLiteral("userEnums")), *m_userEnums, m_userEnumsBytes))
        emit userEnumsChanged(m_userEnums);
}

void ConfigurationPresenter::compareEnumAssociations()
{
    if (updateLastSeen(findMessage(QStringLiteral("enumAssociations")), *m_enumAssociations,
                       m_enumAssociationsBytes))
        emit enumAssociationsChanged(m_enumAssociations);
}

// --- Reading ---------------------------------------------------------------------------------

QVariant ConfigurationPresenter::readAt(ConfigRoot *root, const QString &path)
{
    if (!root || !root->hasMessage()) {
        qCInfo(lcConfig) << "No config";
        return QVariant();
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = messageAtPath(root->message(), parentPath);
    if (!parent) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return QVariant();
    }
    if (last.contains(QLatin1Char('['))) {
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated()) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return QVariant();
        }
        return repeatedFieldValue(parent, field, index);
    }
    const FieldDescriptor *field = findField(parent, last);
    if (!field) {
        qCInfo(lcConfig).noquote() << "Invalid field" << last;
        return QVariant();
    }
    return fieldValue(parent, field);
}

QVariant ConfigurationPresenter::read(const QString &path, ConfigType type)
{
    ConfigRoot *root = rootFor(type);
    if (!root)
        return QVariant();
    return readAt(root, path);
}

int ConfigurationPresenter::size(const QString &path, ConfigType type)
{
    ConfigRoot *root = rootFor(type);
    if (!root)
        return 0;
    if (!root->hasMessage()) {
        qCInfo(lcConfig) << "No config";
        return 0;
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = messageAtPath(root->message(), parentPath);
    if (!parent) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return 0;
    }
    const FieldDescriptor *field = findField(parent, last);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote() << "Invalid field or field not repeated" << last;
        return 0;
    }
    return fieldSize(parent, field);
}

std::string ConfigurationPresenter::getPartialConfigSerializedString(const QString &path)
{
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
    if (!root->hasMessage()) {
        qCInfo(lcConfig) << (type == Volatile ? "No rt config" : "No config");
        return;
    }
    if (executeConfigurationCommand(root, tag, cmd, path, value, false))
        callHook(root, deepCopy(*root->message()));
}

void ConfigurationPresenter::modify(Cmd cmd, const QString &path, const QVariant &value,
                                    ConfigType type)
{
    modify(nullptr, cmd, path, value, type);
}

bool ConfigurationPresenter::executeConfigurationCommand(ConfigRoot *root, const QString &undoTag,
                                                         Cmd cmd, const QString &path,
                                                         const QVariant &value, bool replaying)
{
    switch (cmd) {
    case ConfigurationCommand::Edit: {
        QVariant before;
        if (!edit(root, path, value, true, &before))
            return false;
        if (!replaying) {
            m_undoStacks[undoTag].append(
                { path, before, ConfigurationCommand::Edit, root->type(), false });
            m_redoStacks.remove(undoTag);
        }
        break;
    }
    case ConfigurationCommand::Copy:
        commandCopy(root, path, value);
        return false;
    case ConfigurationCommand::Append:
        commandAppend(root, path, value);
        break;
    case ConfigurationCommand::Remove:
        commandRemove(root, path);
        break;
    case ConfigurationCommand::Resize:
        commandResize(root, path, value);
        break;
    case ConfigurationCommand::Duplicate:
        commandDuplicate(root, path, value);
        break;
    case ConfigurationCommand::Move:
        commandMove(root, path, value);
        break;
    case ConfigurationCommand::TableResize:
        commandTableResize(root, path, value);
        break;
    case ConfigurationCommand::TableSortColumns:
        commandTableSort(root, path, true);
        break;
    case ConfigurationCommand::TableSortRows:
        commandTableSort(root, path, false);
        break;
    case ConfigurationCommand::RecursizeOverwrite:
        commandRecursizeOverwrite(root, path, value);
        break;
    case ConfigurationCommand::Paste:
        if (!commandPaste(root, path))
            return false;
        break;
    case ConfigurationCommand::FileLoad:
        if (!commandFileLoad(root, path, value))
            return false;
        break;
    case ConfigurationCommand::FileSave:
        if (!commandFileSave(root, path, value))
            return false;
        break;
    case ConfigurationCommand::DBCExport:
        if (!commandDbcExport(root, path, value))
            return false;
        break;
    case ConfigurationCommand::DBCImport:
        if (!commandDbcImport(root, path, value))
            return false;
        break;
    case ConfigurationCommand::None:
    default:
        return false;
    }
    commandTail(root);
    return true;
}

void ConfigurationPresenter::commandTail(ConfigRoot *root)
{
    Message *document = root->message();
    if (const FieldDescriptor *field = iterationField(*document)) {
        const Reflection *r = document->GetReflection();
        r->SetUInt32(document, field, r->GetUInt32(*document, field) + 1);
    }
    emit configChanged(deepCopy(*document));
    compareUserChannels();
    compareUserEnums();
    compareEnumAssociations();
}

bool ConfigurationPresenter::edit(ConfigRoot *root, const QString &path, const QVariant &value,
                                  bool signal, QVariant *before)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return false;

    QVariant old;
    QVariant now;
    if (last.contains(QLatin1Char('['))) {
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated()) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return false;
        }
        if (index < 0 || index >= fieldSize(parent, field) || isMessageField(field))
            return false;
        old = repeatedFieldValue(parent, field, index);
        setRepeatedFieldValue(parent, field, value, index);
        now = repeatedFieldValue(parent, field, index);
    } else {
        const FieldDescriptor *field = findField(parent, last);
        if (!field) {
            qCInfo(lcConfig).noquote() << "Invalid field" << last;
            return false;
        }
        // A whole list or a sub-message is never written by an edit.
        if (field->is_repeated() || isMessageField(field))
            return false;
        old = fieldValue(parent, field);
        setFieldValue(parent, field, value);
        now = fieldValue(parent, field);
    }
    if (old == now)
        return false;
    if (before)
        *before = old;
    if (signal)
        emit root->dataChanged(path);
    return true;
}

void ConfigurationPresenter::commandAppend(ConfigRoot *root, const QString &path,
                                           const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return;
    const FieldDescriptor *field = findField(parent, last);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal append on non-repeated field : ") + last;
        return;
    }
    const bool message = isMessageField(field);
    if (!message && field->cpp_type() != FieldDescriptor::CPPTYPE_DOUBLE
        && field->cpp_type() != FieldDescriptor::CPPTYPE_UINT32) {
        qCInfo(lcConfig) << "Unsupported field type for append" << int(field->type());
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int n = r->FieldSize(*parent, field);
    emit root->beginInsertRows(path, n, n);
    if (message) {
        r->AddMessage(parent, field);
        const QVariantMap entries = value.toMap(); // QMap: ascending key order
        const QString element = path + QLatin1Char('[') + QString::number(n) + QLatin1String("].");
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            edit(root, element + it.key(), it.value(), false);
    } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) {
        r->AddDouble(parent, field, value.toDouble());
    } else {
        r->AddUInt32(parent, field, value.toUInt());
    }
    emit root->endInsertRows(path);
}

void ConfigurationPresenter::commandRemove(ConfigRoot *root, const QString &path)
{
    const auto [parentPath, last] = splitLastPiece(path);
    if (!last.endsWith(QLatin1Char(']')))
        return;
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, index] = splitIndexedPiece(last);
    const QString list = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal remove on non-repeated field : ") + last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    if (index < 0 || index >= size)
        return;
    emit root->beginRemoveRows(list, index, index);
    swapAlong(parent, field, index, size - 1);
    r->RemoveLast(parent, field);
    emit root->endRemoveRows(list);
}

void ConfigurationPresenter::commandResize(ConfigRoot *root, const QString &path,
                                           const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return;
    const FieldDescriptor *field = findField(parent, last);
    if (!field)
        return;
    if (!field->is_repeated()) {
        qCInfo(lcConfig).noquote() << "Invalid field" << last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    const int count = value.toInt();
    if (count == size || count < 0)
        return;
    if (count > size) {
        const bool message = isMessageField(field);
        if (!message && field->cpp_type() != FieldDescriptor::CPPTYPE_DOUBLE)
            return;
        emit root->beginInsertRows(path, size, count - 1);
        for (int i = size; i < count; ++i) {
            if (message)
                r->AddMessage(parent, field);
            else
                r->AddDouble(parent, field, 0.0);
        }
        emit root->endInsertRows(path);
    } else {
        emit root->beginRemoveRows(path, count, size - 1);
        for (int i = count; i < size; ++i)
            r->RemoveLast(parent, field);
        emit root->endRemoveRows(path);
    }
}

void ConfigurationPresenter::commandDuplicate(ConfigRoot *root, const QString &path,
                                              const QVariant &value)
{
    const QString list = path.left(path.lastIndexOf(QLatin1Char('[')));
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, index] = splitIndexedPiece(last);
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal duplicate on non-repeated field : ") + last;
        return;
    }
    const Reflection *r = parent->GetReflection();
    const int n = r->FieldSize(*parent, field);
    if (!isMessageField(field) || index < 0 || index >= n)
        return;
    emit root->beginInsertRows(list, n, n);
    Message *copy = r->AddMessage(parent, field);
    copy->CopyFrom(r->GetRepeatedMessage(*parent, field, index));
    const QVariantMap overrides = value.toMap();
    const QString element = list + QLatin1Char('[') + QString::number(n) + QLatin1String("].");
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        edit(root, element + it.key(), it.value(), false);
    emit root->endInsertRows(list);
}

void ConfigurationPresenter::commandMove(ConfigRoot *root, const QString &path,
                                         const QVariant &value)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return;
    const auto [name, from] = splitIndexedPiece(last);
    const QString list = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated()) {
        qCInfo(lcConfig).noquote()
            << QStringLiteral("Illegal move on non-repeated field : ") + last;
        return;
    }
    bool ok = false;
    const int target = value.toInt(&ok);
    const int size = parent->GetReflection()->FieldSize(*parent, field);
    if (!ok || target == from || from < 0 || from >= size || target < 0 || target >= size)
        return;
    swapAlong(parent, field, from, target);
    emit root->dataChanged(list);
}

namespace {

// The api::Table named by the last piece of `path`, created when absent; null when the path
// does not name a singular table field.
api::Table *tableAt(Message *document, const QString &path)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(document, parentPath, path);
    if (!parent)
        return nullptr;
    const FieldDescriptor *field = findField(parent, last);
    if (!field || field->is_repeated() || !isMessageField(field)
        || field->message_type() != api::Table::descriptor())
        return nullptr;
    return dynamic_cast<api::Table *>(parent->GetReflection()->MutableMessage(parent, field));
}

} // namespace

void ConfigurationPresenter::commandTableResize(ConfigRoot *root, const QString &path,
                                                const QVariant &value)
{
    api::Table *table = tableAt(root->message(), path);
    if (!table)
        return;
    const QSize size = value.toSize();
    int columns = size.width() < 0 ? int(table->columncount()) : size.width();
    int rows = size.height() < 0 ? int(table->rowcount()) : size.height();
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);

    table->set_columncount(quint32(columns));
    table->set_rowcount(quint32(rows));
    auto *tableRows = table->mutable_rows();
    while (tableRows->size() > rows)
        tableRows->RemoveLast();
    while (tableRows->size() < rows)
        tableRows->Add();
    for (api::TableRow &row : *tableRows)
        row.mutable_columns()->Resize(columns, 0.0);
    table->mutable_columnheaders()->Resize(columns, 0.0);
    table->mutable_rowheaders()->Resize(rows, 0.0);
    emit root->dataChanged(path);
}

void ConfigurationPresenter::commandTableSort(ConfigRoot *root, const QString &path, bool columns)
{
    api::Table *table = tableAt(root->message(), path);
    if (!table)
        return;
    auto *headers = columns ? table->mutable_columnheaders() : table->mutable_rowheaders();
    // A header typed in as NaN has no place under a plain less-than, which std::sort needs to be
    // a strict weak order: NaN goes last.
    std::sort(headers->begin(), headers->end(), [](double a, double b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
    emit root->dataChanged(path);
}

void ConfigurationPresenter::commandRecursizeOverwrite(ConfigRoot *root, const QString &path,
                                                       const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QString>()) {
        qCInfo(lcConfig) << "Invalid destination path type" << value;
        return;
    }
    const QString destinationPath = value.toString();
    Message *document = root->message();
    Message *source = resolveMessage(document, path);
    Message *destination = source ? resolveMessage(document, destinationPath) : nullptr;
    if (!source || !destination || source->GetDescriptor() != destination->GetDescriptor())
        return;
    if (source != destination) {
        // Through a copy: one of the two may lie inside the other, and clearing the destination
        // would then free or change the source while it is being read.
        const std::unique_ptr<Message> content(source->New());
        content->CopyFrom(*source);
        destination->CopyFrom(*content);
    }
    emit root->dataChanged(destinationPath);
}

// --- Undo and redo ---------------------------------------------------------------------------

QString ConfigurationPresenter::undoTagFor(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        const QVariant tag = item->property("undoTag");
        if (tag.isValid())
            return tag.toString();
    }
    return QString();
}

void ConfigurationPresenter::undo(QQuickItem *context)
{
    replayUndo(context, m_undoStacks, m_redoStacks);
}

void ConfigurationPresenter::redo(QQuickItem *context)
{
    replayUndo(context, m_redoStacks, m_undoStacks);
}

void ConfigurationPresenter::replayUndo(QQuickItem *context, UndoStacks &from, UndoStacks &to)
{
    const QString tag = undoTagFor(context);
    if (from.value(tag).isEmpty())
        return;
    // The lists are looked up again after every applied entry: receivers of configChanged may
    // edit (and so change the stacks) while the replay runs.
    const bool grouped = from[tag].last().groupMarker;
    if (grouped)
        to[tag].append(from[tag].takeLast());
    while (!from.value(tag).isEmpty()) {
        const UndoEntry entry = from[tag].takeLast();
        if (grouped && entry.groupMarker) {
            to[tag].append(entry);
            break;
        }
        ConfigRoot *root = rootFor(entry.rootType);
        UndoEntry counter = entry;
        if (entry.command == ConfigurationCommand::Edit)
            counter.value = readAt(root, entry.path);
        to[tag].append(counter);
        qCInfo(lcConfig).noquote() << "Undo/Redo" << ConfigurationCommand::name(entry.command)
                                   << entry.path << entry.value.toString();
        if (root && root->hasMessage())
            executeConfigurationCommand(root, QString(), entry.command, entry.path, entry.value,
                                        true);
        if (!grouped)
            break;
    }
}

void ConfigurationPresenter::startUndoGroup(QQuickItem *context)
{
    const QString tag = undoTagFor(context);
    qCInfo(lcConfig).noquote() << "Start undo group" << tag;
    m_undoStacks[tag].append({ QString(), QVariant(), ConfigurationCommand::None, Function, true });
}

void ConfigurationPresenter::endUndoGroup(QQuickItem *context)
{
    const QString tag = undoTagFor(context);
    qCInfo(lcConfig).noquote() << "End undo group" << tag;
    m_undoStacks[tag].append({ QString(), QVariant(), ConfigurationCommand::None, Function, true });
}

void ConfigurationPresenter::clearUndoStack()
{
    m_undoStacks.clear();
    m_redoStacks.clear();
}

// --- Clipboard, file and DBC commands --------------------------------------------------------
//
// Clipboard and file payloads are sealed configuration packages. The clipboard carries one
// message under "application/<app>/<Type>" and every copied message, as a QDataStream list block,
// under "application/<app>/<Type>[]"; files carry "<package.Type> 1" as their header.

namespace {

QString mimeTypeFor(const std::string &shortTypeName, bool list)
{
    QString app = QCoreApplication::applicationName();
    app.remove(QLatin1Char(' '));
    QString mime = QLatin1String("application/") + app + QLatin1Char('/')
        + QString::fromStdString(shortTypeName);
    if (list)
        mime += QLatin1String("[]");
    return mime;
}

QString fileHeaderFor(const google::protobuf::Descriptor *type)
{
    return QString::fromStdString(type->full_name()) + QLatin1String(" 1");
}

// The local file a command's value names (a file URL as a file dialog gives it); a plain path
// without scheme gives no usable name, and the package writer then fails on it.
QString localFileName(const QVariant &value)
{
    return value.toUrl().toLocalFile();
}

// Parses into a scratch copy first, so a file that does not parse leaves the target as it was.
bool parseInto(Message *target, const QByteArray &bytes)
{
    std::unique_ptr<Message> scratch(target->New());
    if (!scratch->ParseFromArray(bytes.constData(), int(bytes.size()))) {
        qCInfo(lcConfig) << "Failed to parse load file contents";
        return false;
    }
    target->GetReflection()->Swap(target, scratch.get());
    return true;
}

} // namespace

void ConfigurationPresenter::commandCopy(ConfigRoot *root, const QString &path,
                                         const QVariant &value)
{
    QStringList paths;
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        paths = value.toStringList();
    } else if (value.canConvert<QVariantList>()) {
        for (const QVariant &entry : value.toList()) {
            const QString text = entry.toString();
            if (!text.isEmpty())
                paths << text;
        }
    }
    if (paths.isEmpty() && !path.isEmpty())
        paths << path;
    if (paths.isEmpty()) {
        qCInfo(lcConfig) << "Copy: no paths";
        return;
    }

    std::string typeName;
    QList<QByteArray> serialised;
    for (const QString &p : paths) {
        const Message *message = constMessageAtPath(root->message(), p);
        if (!message) {
            qCInfo(lcConfig).noquote() << "Invalid path" << p;
            continue;
        }
        const std::string &name = message->GetDescriptor()->name();
        if (typeName.empty()) {
            typeName = name;
        } else if (name != typeName) {
            qCInfo(lcConfig).noquote()
                << "Copy: skipping path of mixed type" << p << QString::fromStdString(name)
                << "expected" << QString::fromStdString(typeName);
            continue;
        }
        std::string bytes;
        if (!message->SerializeToString(&bytes)) {
            qCInfo(lcConfig).noquote() << "Copy: serialize failed" << p;
            continue;
        }
        serialised << QByteArray::fromStdString(bytes);
    }
    if (serialised.isEmpty())
        return;

    QByteArray listBlock;
    {
        QDataStream stream(&listBlock, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << qint32(serialised.size());
        for (const QByteArray &bytes : serialised)
            stream << bytes;
    }
    auto *mime = new QMimeData;
    mime->setData(mimeTypeFor(typeName, false), ConfigPackage::packageToString(serialised.first()));
    mime->setData(mimeTypeFor(typeName, true), ConfigPackage::packageToString(listBlock));
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool ConfigurationPresenter::commandPaste(ConfigRoot *root, const QString &path)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return true;

    QString name = last;
    QString listPath = path;
    int position = -1; // the end
    if (last.contains(QLatin1Char('['))) {
        const auto [fieldName, index] = splitIndexedPiece(last);
        name = fieldName;
        listPath = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
        position = std::max(index + 1, 0);
    }
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated() || !isMessageField(field))
        return true;
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    if (position < 0 || position > size)
        position = size;

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) {
        qCInfo(lcConfig) << "No mime data";
        return true;
    }
    const std::string &typeName = field->message_type()->name();
    QList<QByteArray> messages;
    const QString listFormat = mimeTypeFor(typeName, true);
    if (mime->hasFormat(listFormat)) {
        const QByteArray block = ConfigPackage::unpackFromString(mime->data(listFormat));
        QDataStream stream(block);
        stream.setVersion(QDataStream::Qt_6_0);
        qint32 count = 0;
        stream >> count;
        // The count only limits the loop; each array is read as far as the block holds it.
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QByteArray bytes;
            stream >> bytes;
            if (stream.status() != QDataStream::Ok)
                break;
            if (!bytes.isEmpty())
                messages << bytes;
        }
    }
    if (messages.isEmpty()) {
        const QByteArray single = mime->data(mimeTypeFor(typeName, false));
        if (single.isEmpty()) {
            qCInfo(lcConfig) << "Mime data empty";
            return true;
        }
        const QByteArray bytes = ConfigPackage::unpackFromString(single);
        if (bytes.isEmpty()) {
            qCInfo(lcConfig) << "DecodeMime data empty";
            return true;
        }
        messages << bytes;
    }

    const int k = int(messages.size());
    emit root->beginInsertRows(listPath, position, position + k - 1);
    for (int j = 0; j < k; ++j) {
        Message *element = r->AddMessage(parent, field);
        // A failed parse keeps what was read: the row is already announced.
        element->ParseFromArray(messages[j].constData(), int(messages[j].size()));
        for (int at = r->FieldSize(*parent, field) - 1; at > position + j; --at)
            r->SwapElements(parent, field, at, at - 1);
    }
    emit root->endInsertRows(listPath);
    return true;
}

bool ConfigurationPresenter::commandFileLoad(ConfigRoot *root, const QString &path,
                                             const QVariant &value)
{
    const ConfigPackage::UnpackedWithHeader file
        = ConfigPackage::unpackFromFileWithHeader(localFileName(value));
    if (!file.ok) {
        qCInfo(lcConfig) << "Failed to load file";
        return true;
    }
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = resolveParent(root->message(), parentPath, path);
    if (!parent)
        return true;

    // Loading into an existing message only notes a header of another type; files saved that
    // way still load. Appending to a list insists on the list's type.
    auto noteType = [&file](const Message *target) {
        if (fileHeaderFor(target->GetDescriptor()) != file.header)
            qCInfo(lcConfig) << "Incorrect message type";
    };

    if (last.isEmpty()) {
        noteType(parent);
        parseInto(parent, file.data);
        emit root->messageChanged();
        return true;
    }

    const Reflection *r = parent->GetReflection();
    if (last.contains(QLatin1Char('['))) {
        const auto [name, index] = splitIndexedPiece(last);
        const FieldDescriptor *field = findField(parent, name);
        if (!field || !field->is_repeated() || !isMessageField(field)) {
            qCInfo(lcConfig).noquote()
                << QStringLiteral("Illegal file load on non-repeated message field : ") + last;
            return true;
        }
        if (index < 0 || index >= r->FieldSize(*parent, field)) {
            qCInfo(lcConfig) << "Index out of bounds" << index;
            return true;
        }
        Message *element = r->MutableRepeatedMessage(parent, field, index);
        noteType(element);
        parseInto(element, file.data);
        emit root->dataChanged(path);
        return true;
    }

    const FieldDescriptor *field = findField(parent, last);
    if (!field || !isMessageField(field))
        return true;
    if (field->is_repeated()) {
        if (fileHeaderFor(field->message_type()) != file.header) {
            qCInfo(lcConfig) << "Incorrect message type";
            return true;
        }
        std::unique_ptr<Message> loaded(
            r->GetMessageFactory()->GetPrototype(field->message_type())->New());
        if (!parseInto(loaded.get(), file.data))
            return true;
        const int n = r->FieldSize(*parent, field);
        emit root->beginInsertRows(path, n, n);
        r->AddAllocatedMessage(parent, field, loaded.release());
        emit root->endInsertRows(path);
        return true;
    }
    parseInto(r->MutableMessage(parent, field), file.data);
    emit root->dataChanged(path);
    return true;
}

bool ConfigurationPresenter::commandFileSave(ConfigRoot *root, const QString &path,
                                             const QVariant &value)
{
    const QString fileName = localFileName(value);
    const Message *message = constMessageAtPath(root->message(), path);
    if (!message) {
        qCInfo(lcConfig).noquote() << "Invalid path" << path;
        return true;
    }
    std::string bytes;
    if (!message->SerializeToString(&bytes))
        return true;
    if (!ConfigPackage::packageToFileWithHeader(fileName, fileHeaderFor(message->GetDescriptor()),
                                                QByteArray::fromStdString(bytes)))
        qCWarning(lcConfig).noquote() << "Failed to save file" << fileName;
    return true;
}

// The CAN database tooling is not part of this build yet: both commands say so and count as not
// applied.
bool ConfigurationPresenter::commandDbcExport(ConfigRoot *, const QString &path, const QVariant &)
{
    qCWarning(lcConfig).noquote() << "DBC export is not available:" << path;
    return false;
}

bool ConfigurationPresenter::commandDbcImport(ConfigRoot *, const QString &path, const QVariant &)
{
    qCWarning(lcConfig).noquote() << "DBC import is not available:" << path;
    return false;
}

void ConfigurationPresenter::putConfigOnClipboardAsJson()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!m_root->hasMessage())
        return;
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string json;
    (void)google::protobuf::util::MessageToJsonString(*m_root->message(), &json, options);
    clipboard->setText(QString::fromStdString(json));
}

// --- Files -----------------------------------------------------------------------------------

bool saveMessageToFile(const QString &path, std::shared_ptr<Message> message)
{
    if (!message)
        return false;
    std::string bytes;
    if (!message->SerializeToString(&bytes)) {
        qCInfo(lcConfig).noquote() << "Failed to serialize message for" << path;
        return false;
    }
    const SafeFileWriteResult written = writeFileSafely(path, bytes.data(), qint64(bytes.size()));
    if (written.status == SafeFileWriteResult::OpenFailed)
        qCInfo(lcConfig).noquote() << "Failed to open file for writing" << path;
    else if (!written.ok())
        qCInfo(lcConfig).noquote() << "Failed to write file" << path << written.errorString;
    return written.ok();
}

bool loadMessageFromFile(const QString &path, std::shared_ptr<Message> target)
{
    if (!target)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Protobuf parses at most 2 GiB; anything larger cannot be a document of ours.
    if (file.size() > INT_MAX) {
        qCInfo(lcConfig).noquote() << "File too large to parse" << path;
        target->Clear();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (!target->ParseFromArray(bytes.constData(), int(bytes.size()))) {
        qCInfo(lcConfig).noquote() << "Failed to parse" << path;
        target->Clear();
        return false;
    }
    return true;
}
