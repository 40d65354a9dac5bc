/*
 * Presents a repeated field of a root's document as list rows and translates the root's change
 * signals into model signals. reload resolves the path to holder, field and reflection, rebuilds
 * the roles and publishes length and validity; value reads then go through those pointers into the
 * live document. Each signalled path is compared with the model's own: changes at or just below
 * the list become row or data signals, and changes above it lead to a new reload. For row changes
 * above, the target is dropped between the begin and end signals, with m_resetPending carrying the
 * open reset across.
 */
#include "configlistmodel.h"

#include "protobufreflection.h"

#include <QRegularExpression>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

bool isAbove(PathRelation relation)
{
    return relation == PathRelation::Parent || relation == PathRelation::GrandParent
        || relation == PathRelation::Ancestor;
}

constexpr int PathRole = Qt::UserRole;
constexpr int ModelDataRole = Qt::UserRole + 1;
// Field roles are numbered upwards from here in descriptor order, so the same number can mean
// another field once the path leads to another message type.
constexpr int FirstFieldRole = Qt::UserRole + 2;

} // namespace

ConfigListModel::ConfigListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &ConfigListModel::pathChanged, this, &ConfigListModel::reload);
}

ConfigListModel::~ConfigListModel() = default;

void ConfigListModel::setRoot(ConfigRoot *root)
{
    if (root == m_root)
        return;
    // Cuts off the old root's signals, which would otherwise go on changing this model.
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (m_root) {
        connect(m_root, &ConfigRoot::messageChanged, this, &ConfigListModel::reload);
        connect(m_root, &ConfigRoot::dataChanged, this, &ConfigListModel::rootDataChanged);
        connect(m_root, &ConfigRoot::beginInsertRows, this, &ConfigListModel::rootBeginInsertRows);
        connect(m_root, &ConfigRoot::endInsertRows, this, &ConfigListModel::rootEndInsertRows);
        connect(m_root, &ConfigRoot::beginRemoveRows, this, &ConfigListModel::rootBeginRemoveRows);
        connect(m_root, &ConfigRoot::endRemoveRows, this, &ConfigListModel::rootEndRemoveRows);
    }
    emit rootChanged(m_root);
    reload();
}

bool ConfigListModel::set_path(const QString &path)
{
    if (path == m_path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

int ConfigListModel::rowCount(const QModelIndex &) const
{
    if (!hasTarget())
        return 0;
    // Asks the message itself each time, so the count changes at the moment the document does,
    // between the begin and end signals.
    return m_reflection->FieldSize(*m_holder, m_field);
}

bool ConfigListModel::isMessageList() const
{
    return hasTarget() && isMessageField(m_field);
}

QVariant ConfigListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || index.model() != this || !hasTarget())
        return QVariant();
    const int row = index.row();
    // Answered before the upper range check, because the path is built from the row number alone:
    // row 2 of "rows" gives "rows[2]".
    if (role == PathRole)
        return QStringLiteral("%1[%2]").arg(m_path).arg(row);
    if (row >= rowCount())
        return QVariant();
    if (role == ModelDataRole)
        return repeatedFieldValue(m_holder, m_field, row);
    // Lists of plain values offer just the path and modelData roles.
    if (!isMessageList())
        return QVariant();
    // Relies on the table that buildRoleNames filled for the current target; a role whose name
    // could not be resolved is present there with a null field.
    const auto it = m_roleFields.constFind(role);
    if (it == m_roleFields.cend() || !it->field)
        return QVariant();
    Message *element = m_reflection->MutableRepeatedMessage(m_holder, m_field, row);
    // Reaching a sub-message marks it present in the document, as every path walk does.
    Message *message
        = it->sub ? element->GetReflection()->MutableMessage(element, it->sub) : element;
    // A repeated field inside an element is represented by its first entry.
    if (it->field->is_repeated())
        return repeatedFieldValue(message, it->field, 0);
    return fieldValue(message, it->field);
}

QHash<int, QByteArray> ConfigListModel::roleNames() const
{
    // Rebuilt on each call, which also refreshes the role table used by data.
    buildRoleNames();
    return m_roleNames;
}

QVariant ConfigListModel::value(const QString &role, int row) const
{
    if (!isMessageList() || row < 0 || row >= rowCount())
        return QVariant();
    // The name is looked up whole in the element type, unlike in data, so a combined role such as
    // "numericalConfig_channelId" is not taken apart here. The element is read as const, so this
    // lookup marks nothing present.
    const FieldDescriptor *field = m_field->message_type()->FindFieldByName(role.toStdString());
    if (!field)
        return QVariant();
    const Message &element = m_reflection->GetRepeatedMessage(*m_holder, m_field, row);
    if (field->is_repeated())
        return repeatedFieldValue(&element, field, 0);
    return fieldValue(&element, field);
}

void ConfigListModel::buildRoleNames() const
{
    m_roleNames.clear();
    m_roleFields.clear();
    // Without a target both tables stay empty, so even the path role disappears.
    if (!hasTarget())
        return;
    m_roleNames.insert(PathRole, QByteArrayLiteral("path"));
    m_roleNames.insert(ModelDataRole, QByteArrayLiteral("modelData"));
    if (!isMessageField(m_field))
        return;

    const Descriptor *type = m_field->message_type();
    // An element with "id" and a sub-message "numericalConfig" holding "channelId" and "gain" gets
    // FirstFieldRole for "id", then "numericalConfig_channelId" and "numericalConfig_gain" as the
    // next two.
    int role = FirstFieldRole;
    auto add = [&](const std::string &name) {
        const QByteArray roleName = QByteArray::fromStdString(name);
        m_roleNames.insert(role, roleName);
        // Resolved the way a value read takes it apart: at every "_". A field whose own name holds
        // "_" therefore never finds a value.
        RoleField where;
        // Names with more than two pieces match neither branch and keep an empty RoleField.
        const QList<QByteArray> pieces = roleName.split('_');
        if (pieces.size() == 1) {
            where.field = type->FindFieldByName(name);
        } else if (pieces.size() == 2) {
            const Descriptor *holder = type;
            bool found = true;
            if (!pieces[0].isEmpty()) {
                where.sub = type->FindFieldByName(pieces[0].toStdString());
                found = where.sub && !where.sub->is_repeated() && isMessageField(where.sub);
                holder = found ? where.sub->message_type() : nullptr;
            }
            if (found)
                where.field = holder->FindFieldByName(pieces[1].toStdString());
            // A name resolved only halfway is stored with both pointers null, as RoleField
            // promises for a role without a value.
            if (!where.field)
                where.sub = nullptr;
        }
        m_roleFields.insert(role, where);
        // Counted up even for a role without a value, so numbers keep following descriptor order.
        ++role;
    };
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor *field = type->field(i);
        if (!isMessageField(field)) {
            add(field->name());
        } else if (!field->is_repeated()) {
            // Sub-messages are opened one level deep only, and repeated message fields get no role
            // at all.
            const Descriptor *sub = field->message_type();
            for (int j = 0; j < sub->field_count(); ++j)
                add(field->name() + '_' + sub->field(j)->name());
        }
    }
}

void ConfigListModel::clearTarget()
{
    m_holder = nullptr;
    m_field = nullptr;
    m_reflection = nullptr;
}

// Drops the target and announces it, whereas clearTarget alone stays silent for use in the middle
// of a change.
void ConfigListModel::invalidate()
{
    clearTarget();
    publishValid(false);
    publishLength(0);
}

void ConfigListModel::publishLength(int length)
{
    if (length == m_length)
        return;
    // Stored before the signal goes out, so a handler that reads length gets the new value;
    // unchanged lengths raise no signal.
    m_length = length;
    emit lengthChanged(m_length);
}

void ConfigListModel::publishValid(bool valid)
{
    if (valid == m_valid)
        return;
    m_valid = valid;
    emit validChanged(m_valid);
}

void ConfigListModel::reload()
{
    // The old pointers may lead into a message that has since been replaced, so they are cleared
    // before anything is resolved.
    clearTarget();
    if (m_path.isEmpty() || !m_root || !m_root->hasMessage()) {
        invalidate();
    } else {
        const auto [parentPath, last] = splitLastPiece(m_path);
        Message *holder = messageAtPath(m_root->message(), parentPath);
        const FieldDescriptor *field
            = holder ? holder->GetDescriptor()->FindFieldByName(last.toStdString()) : nullptr;
        // Only a repeated field can back the list; a wrong name or a singular field leaves the
        // model invalid and empty.
        if (!field || !field->is_repeated()) {
            invalidate();
        } else {
            m_holder = holder;
            m_field = field;
            m_reflection = holder->GetReflection();
        }
    }
    // Has to come before endResetModel, so that views rereading the role names on the reset get
    // those of the new element type.
    buildRoleNames();
    // A reset begun by dropTargetForAncestorChange is only completed here, which keeps begin and
    // end calls paired.
    if (m_resetPending) {
        m_resetPending = false;
    } else {
        beginResetModel();
    }
    endResetModel();
    // Published after the reset, so receivers of a newly valid state or a new length can already
    // read the rows.
    publishLength(rowCount());
    publishValid(hasTarget());
}

PathRelation ConfigListModel::relationTo(const QString &signalledPath) const
{
    // Needs a root with a loaded message; callers check for that, or for a valid target,
    // beforehand.
    return comparePaths(normalizePath(m_root->message(), signalledPath), m_path);
}

// A row change in a list above the model's path can free the message the target points into
// (removing an element clears it, and clearing deletes its singular sub-messages) while other
// receivers of the same signal still read the model. So the reset begins before the document
// changes, and the target is resolved again only when the change is over.
void ConfigListModel::dropTargetForAncestorChange()
{
    if (!m_resetPending) {
        beginResetModel();
        m_resetPending = true;
    }
    clearTarget();
}

void ConfigListModel::rootBeginInsertRows(const QString &path, int first, int last)
{
    // Row signals name the list, never one of its elements, so the last piece of the path carries
    // no index.
    Q_ASSERT_X(!path.split('.').last().contains('['), "ConfigListModel::rootBeginInsertRows",
               "!path.split('.').last().contains('[')");
    // Nothing is begun without a target; endRowChange handles that case by trying to resolve the
    // path again.
    if (!m_valid || !hasTarget())
        return;
    const PathRelation relation = relationTo(path);
    if (relation == PathRelation::Same)
        beginInsertRows(QModelIndex(), first, last);
    else if (isAbove(relation))
        dropTargetForAncestorChange();
}

void ConfigListModel::rootBeginRemoveRows(const QString &path, int first, int last)
{
    Q_ASSERT_X(!path.split('.').last().contains('['), "ConfigListModel::rootBeginRemoveRows",
               "!path.split('.').last().contains('[')");
    if (!m_valid || !hasTarget())
        return;
    // Removing rows from this very list leaves its holder in place, so ordinary row signals are
    // enough; only a change above calls for dropping the target.
    const PathRelation relation = relationTo(path);
    if (relation == PathRelation::Same)
        beginRemoveRows(QModelIndex(), first, last);
    else if (isAbove(relation))
        dropTargetForAncestorChange();
}

void ConfigListModel::rootEndInsertRows(const QString &path)
{
    Q_ASSERT_X(!path.split('.').last().contains('['), "ConfigListModel::rootEndInsertRows",
               "!path.split('.').last().contains('[')");
    endRowChange(path, true);
}

void ConfigListModel::rootEndRemoveRows(const QString &path)
{
    Q_ASSERT_X(!path.split('.').last().contains('['), "ConfigListModel::rootEndRemoveRows",
               "!path.split('.').last().contains('[')");
    endRowChange(path, false);
}

// Counterpart of both begin handlers: it closes what they opened and uses the insert flag only to
// pick the matching end call.
void ConfigListModel::endRowChange(const QString &path, bool insert)
{
    if (m_resetPending) {
        // The begin saw a change above the model; finish that reset whatever the end says.
        reload();
        return;
    }
    if (!m_root || !m_root->hasMessage() || m_path.isEmpty())
        return;
    const PathRelation relation = relationTo(path);
    if (m_valid && hasTarget()) {
        if (relation == PathRelation::Same) {
            if (insert)
                endInsertRows();
            else
                endRemoveRows();
            // The rows behind the change now have other paths.
            const int rows = rowCount();
            if (rows > 0)
                emit dataChanged(index(0), index(rows - 1), { PathRole });
            publishLength(rows);
        } else if (isAbove(relation)) {
            reload();
        }
    } else if (relation == PathRelation::Same || isAbove(relation)) {
        reload();
    }
}

void ConfigListModel::rootDataChanged(const QString &path)
{
    if (!m_root || !m_root->hasMessage() || m_path.isEmpty())
        return;
    const QString normalized = normalizePath(m_root->message(), path);
    const PathRelation relation = comparePaths(normalized, m_path);
    if (!m_valid || !hasTarget()) {
        // Without a target, only a change at, above or directly below the path is taken as a
        // reason to resolve it again.
        if (relation != PathRelation::Sibling && relation != PathRelation::Descendant
            && relation != PathRelation::Unrelated)
            reload();
        return;
    }

    switch (relation) {
    case PathRelation::Same: {
        const int rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0), index(rows - 1));
        break;
    }
    case PathRelation::Child:
    case PathRelation::GrandChild: {
        QString rest = normalized;
        // For path "rows", a change at "rows[2].numericalConfig.channelId" leaves
        // "[2].numericalConfig.channelId". With 2 and "numericalConfig.channelId" as the captures,
        // row 2 is signalled for the role "numericalConfig_channelId".
        rest.remove(m_path);
        const QRegularExpressionMatch match = elementFieldPattern().match(rest);
        const int rows = rowCount();
        int row = match.hasMatch() ? match.captured(1).toInt() : 0;
        // A negative index counts from the end: with 3 rows, -1 means row 2, while -4 stays
        // negative and is ignored.
        if (row < 0)
            row += rows;
        if (row < 0)
            return;
        const QByteArray roleName
            = match.captured(2).replace(QLatin1Char('.'), QLatin1Char('_')).toUtf8();
        int role = -1;
        // The hash has no fixed order, so the lowest role number is chosen when several roles
        // share a name.
        for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
            if (it.value() == roleName && (role < 0 || it.key() < role))
                role = it.key();
        }
        // A row the list does not have (an empty list) has no index to signal.
        if (role < 0) {
            if (rows > 0)
                emit dataChanged(index(0), index(rows - 1));
        } else if (row < rows) {
            emit dataChanged(index(row), index(row), { role });
        }
        publishLength(rows);
        break;
    }
    case PathRelation::Parent:
    case PathRelation::GrandParent:
    case PathRelation::Ancestor:
        // The message above may have been replaced along with the holder, so the pointers cannot
        // be kept.
        reload();
        break;
    case PathRelation::Sibling:
    case PathRelation::Descendant:
    case PathRelation::Unrelated:
        break;
    }
}
