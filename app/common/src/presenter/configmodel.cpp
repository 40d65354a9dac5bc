/*
 * Copies the message at one path of the root's document into a new property map when the path, the
 * root or the document around that path changes. locateAndRebuild() is the one route: locate()
 * walks the path to the message and its descriptor, then rebuild() reads the fields and publishes
 * the map. Change notifications are first weighed by comparePaths(), so that edits too deep or too
 * far away cause no rebuild. When nothing is found, invalidate() drops the pointers and turns
 * valid off.
 */
#include "configmodel.h"

#include "protobufreflection.h"

#include <QVariantList>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

ConfigModel::ConfigModel(QObject *parent)
    : QObject(parent)
{
    connect(this, &ConfigModel::pathChanged, this, &ConfigModel::locateAndRebuild);
}

ConfigModel::~ConfigModel() = default;

void ConfigModel::setRoot(ConfigRoot *root)
{
    if (root == m_root)
        return;
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (m_root) {
        connect(m_root, &ConfigRoot::messageChanged, this, &ConfigModel::locateAndRebuild);
        connect(m_root, &ConfigRoot::dataChanged, this, &ConfigModel::rootDataChanged);
        connect(m_root, &ConfigRoot::endInsertRows, this, &ConfigModel::rootEndInsertRows);
        connect(m_root, &ConfigRoot::endRemoveRows, this, &ConfigModel::rootEndRemoveRows);
    }
    emit rootChanged(m_root);
    locateAndRebuild();
}

bool ConfigModel::set_path(const QString &path)
{
    if (path == m_path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

bool ConfigModel::set_data(QQmlPropertyMap *data)
{
    if (data == m_data)
        return false;
    m_data = data;
    emit dataChanged(m_data);
    return true;
}

void ConfigModel::locateAndRebuild()
{
    // Looked up anew each time, because an edit may have freed the message found before and
    // rebuild() reads through that pointer. After a failed lookup rebuild() finds null pointers
    // and only invalidates.
    locate();
    rebuild();
}

void ConfigModel::locate()
{
    if (!m_root || !m_root->hasMessage()) {
        invalidate();
        return;
    }
    Message *document = m_root->message();
    // An empty path and "/" both stand for the whole document.
    Message *message = (m_path.isEmpty() || m_path == QLatin1String("/"))
        ? document
        : messageAtPath(document, m_path);
    if (!message) {
        invalidate();
        return;
    }
    m_message = message;
    m_descriptor = message->GetDescriptor();
}

void ConfigModel::rebuild()
{
    if (!m_message || !m_descriptor) {
        invalidate();
        return;
    }
    auto *map = new QQmlPropertyMap(this);
    for (int i = 0; i < m_descriptor->field_count(); ++i) {
        const FieldDescriptor *field = m_descriptor->field(i);
        const QString name = QString::fromStdString(field->name());
        // Lists of messages match neither branch and get no entry in the map.
        if (!isMessageField(field)) {
            // A whole list reads as a QVariantList of its elements.
            map->insert(name, fieldValue(m_message, field));
        } else if (!field->is_repeated()) {
            // Reaching the sub-message marks it present, as every path walk does.
            Message *sub = resolvePathPiece(m_message, name).first;
            if (!sub)
                continue;
            const Descriptor *type = sub->GetDescriptor();
            for (int j = 0; j < type->field_count(); ++j) {
                const FieldDescriptor *subField = type->field(j);
                if (subField->is_repeated())
                    continue;
                // A sub-message "limits" with a field "low" gives the entry "limits_low".
                map->insert(name + QLatin1Char('_') + QString::fromStdString(subField->name()),
                            fieldValue(sub, subField));
            }
        }
    }
    // deleteLater() leaves the replaced map alive while dataChanged moves the bindings over to the
    // new one.
    QQmlPropertyMap *old = m_data;
    m_data = map;
    if (old)
        old->deleteLater();
    emit dataChanged(m_data);
    if (!m_valid) {
        m_valid = true;
        emit validChanged(true);
    }
}

// Leaves the last map in data; only valid says that it no longer mirrors a message.
void ConfigModel::invalidate()
{
    m_message = nullptr;
    m_descriptor = nullptr;
    if (m_valid) {
        m_valid = false;
        emit validChanged(false);
    }
}

void ConfigModel::rootDataChanged(const QString &path)
{
    if (!m_root || !m_root->hasMessage() || m_path.isEmpty())
        return;
    // The relation says what the changed path is to this model's own. The map shows fields (Child)
    // and the fields of sub-messages (GrandChild), so anything deeper is ignored, while a change
    // above may have replaced the message itself.
    switch (comparePaths(normalizePath(m_root->message(), path), m_path)) {
    case PathRelation::Same:
    case PathRelation::Child:
    case PathRelation::GrandChild:
    case PathRelation::Parent:
    case PathRelation::GrandParent:
    case PathRelation::Ancestor:
        locateAndRebuild();
        break;
    case PathRelation::Sibling:
    case PathRelation::Descendant:
    case PathRelation::Unrelated:
        break;
    }
}

void ConfigModel::endRowChange(const QString &path)
{
    if (!m_root || !m_root->hasMessage() || m_path.isEmpty())
        return;
    // Rows added or removed at or above the path can shift what its indexes mean or free the
    // message it names: once element 0 is removed, index 1 means the former element 2.
    switch (comparePaths(normalizePath(m_root->message(), path), m_path)) {
    case PathRelation::Same:
    case PathRelation::Parent:
    case PathRelation::GrandParent:
    case PathRelation::Ancestor:
        locateAndRebuild();
        break;
    default:
        break;
    }
}

void ConfigModel::rootEndInsertRows(const QString &path)
{
    endRowChange(path);
}

void ConfigModel::rootEndRemoveRows(const QString &path)
{
    endRowChange(path);
}
