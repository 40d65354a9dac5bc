/*
 * Finds one element of a repeated message field by its key and copies its plain fields into a
 * fresh property map. Changes of path, key, key field, root or document lead to resolve(), which
 * looks up the list's parent message and field and emits pathResolved; that signal runs refresh(),
 * which searches the list and publishes the results. The pointers found by resolve() belong to the
 * root's document, so refresh() may use them only within the same pass. A path, document or key
 * field that cannot be resolved ends in clear().
 */
#include "configmapmodel.h"

#include "configlog.h"
#include "protobufreflection.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

bool isNumber(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Numbers compare by value whatever their types; anything else needs the same type and value.
// (QVariant's own equality would also compare a text with a number by its numeric value.)
bool keyEquals(const QVariant &value, const QVariant &key)
{
    if (value.metaType() == key.metaType())
        return value == key;
    // QML may pass a whole number as Int or Double, so an Int 3 and a Double 3.0 have to match,
    // while the text "3" and the number 3 do not.
    return isNumber(value.metaType()) && isNumber(key.metaType()) && value == key;
}

} // namespace

ConfigMapModel::ConfigMapModel(QObject *parent)
    : QObject(parent)
{
    connect(this, &ConfigMapModel::pathChanged, this, &ConfigMapModel::resolve);
    connect(this, &ConfigMapModel::keyChanged, this, &ConfigMapModel::resolve);
    connect(this, &ConfigMapModel::keyFieldChanged, this, &ConfigMapModel::resolve);
    // Has to run inside the emit: refresh() relies on m_resolving, which resolve() restores right
    // afterwards. A queued call would find it false, call resolve() again and never come to an
    // end.
    connect(this, &ConfigMapModel::pathResolved, this, &ConfigMapModel::refresh);
}

ConfigMapModel::~ConfigMapModel() = default;

void ConfigMapModel::setRoot(ConfigRoot *root)
{
    if (root == m_root)
        return;
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (m_root) {
        // The begin-row notifications change nothing here and are left unconnected.
        connect(m_root, &ConfigRoot::messageChanged, this, &ConfigMapModel::resolve);
        connect(m_root, &ConfigRoot::dataChanged, this, &ConfigMapModel::rootDataChanged);
        connect(m_root, &ConfigRoot::endInsertRows, this, &ConfigMapModel::rootEndInsertRows);
        connect(m_root, &ConfigRoot::endRemoveRows, this, &ConfigMapModel::rootEndRemoveRows);
    }
    emit rootChanged(m_root);
    resolve();
}

bool ConfigMapModel::set_path(const QString &path)
{
    if (path == m_path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

bool ConfigMapModel::set_keyField(const QString &keyField)
{
    if (keyField == m_keyField)
        return false;
    m_keyField = keyField;
    emit keyFieldChanged(m_keyField);
    return true;
}

bool ConfigMapModel::set_key(const QVariant &key)
{
    if (key == m_key)
        return false;
    m_key = key;
    emit keyChanged(m_key);
    return true;
}

bool ConfigMapModel::set_data(QQmlPropertyMap *data)
{
    if (data == m_data)
        return false;
    m_data = data;
    emit dataChanged(m_data);
    return true;
}

void ConfigMapModel::resolve()
{
    if (m_path.isEmpty() || !m_root || !m_root->hasMessage()) {
        clear();
        return;
    }
    // The list is not a message itself, so the walk stops at the message that owns it and the last
    // piece is looked up there as a field name.
    const auto [parentPath, last] = splitLastPiece(m_path);
    Message *parent = messageAtPath(m_root->message(), parentPath);
    const FieldDescriptor *field
        = parent ? parent->GetDescriptor()->FindFieldByName(last.toStdString()) : nullptr;
    if (!field) {
        clear();
        return;
    }
    m_parent = parent;
    m_reflection = parent->GetReflection();
    m_field = field;
    // Saved and restored rather than set to false, because a handler of a signal from refresh()
    // may change the key and nest another resolve(); the outer pass then still counts as
    // resolving.
    const bool wasResolving = m_resolving;
    m_resolving = true;
    emit pathResolved();
    m_resolving = wasResolving;
}

void ConfigMapModel::refresh()
{
    // pathResolved is a public signal that QML can also call. The list found by an earlier
    // resolution may since have been freed (an element above the path removed), so a refresh that
    // does not come straight from a resolution resolves first.
    if (!m_resolving) {
        resolve();
        return;
    }
    if (!m_parent) {
        clear();
        return;
    }
    if (!m_field->is_repeated()) {
        qCInfo(lcConfig) << "ConfigMapModel must point at a repeated field";
        clear();
        return;
    }
    // message_type() is null for fields that hold no message, hence the test before the lookup. An
    // empty or unknown key field gives null as well.
    const FieldDescriptor *keyField = isMessageField(m_field)
        ? m_field->message_type()->FindFieldByName(m_keyField.toStdString())
        : nullptr;
    if (!keyField) {
        qCInfo(lcConfig) << "Failed to get key field descriptor, invalid key name?";
        clear();
        return;
    }
    // Published before the search, so length is right even when no element has the key.
    const int n = m_reflection->FieldSize(*m_parent, m_field);
    if (n != m_length) {
        m_length = n;
        emit lengthChanged(n);
    }
    for (int i = 0; i < n; ++i) {
        const Message &element = m_reflection->GetRepeatedMessage(*m_parent, m_field, i);
        if (!keyEquals(fieldValue(&element, keyField), m_key))
            continue;
        // A new map for each match, so no field of the former element lingers. As a child of the
        // model it is freed with the model at the latest.
        auto *map = new QQmlPropertyMap(this);
        const Descriptor *type = element.GetDescriptor();
        for (int f = 0; f < type->field_count(); ++f) {
            const FieldDescriptor *field = type->field(f);
            if (field->is_repeated() || isMessageField(field))
                continue;
            map->insert(QString::fromStdString(field->name()), fieldValue(&element, field));
        }
        // deleteLater() keeps the replaced map alive for bindings that still read it while
        // dataChanged is delivered.
        QQmlPropertyMap *old = m_data;
        m_data = map;
        if (old)
            old->deleteLater();
        emit dataChanged(m_data);
        if (!m_valid) {
            m_valid = true;
            emit validChanged(true);
        }
        // The path of the element itself: the path "rows" with the match at i = 2 gives "rows[2]".
        const QString dataPath = QStringLiteral("%1[%2]").arg(m_path).arg(i);
        if (dataPath != m_dataPath) {
            m_dataPath = dataPath;
            emit dataPathChanged(m_dataPath);
        }
        if (m_missingKey) {
            m_missingKey = false;
            emit missingKeyChanged(false);
        }
        return;
    }
    // No element has the key. Only missingKey reports this; valid, data and dataPath keep what the
    // last match left.
    if (!m_missingKey) {
        m_missingKey = true;
        emit missingKeyChanged(true);
    }
}

// Sends each signal only when its value really changes, so repeated calls stay quiet. The map in
// data is left in place; valid turning false marks it as out of date.
void ConfigMapModel::clear()
{
    m_parent = nullptr;
    m_reflection = nullptr;
    m_field = nullptr;
    if (m_valid) {
        m_valid = false;
        emit validChanged(false);
    }
    if (!m_dataPath.isEmpty()) {
        m_dataPath.clear();
        emit dataPathChanged(m_dataPath);
    }
    if (m_missingKey) {
        m_missingKey = false;
        emit missingKeyChanged(false);
    }
    if (m_length != 0) {
        m_length = 0;
        emit lengthChanged(0);
    }
}

void ConfigMapModel::resolveWhenBelow(const QString &path)
{
    // A plain text test: for the path "rows", "rows[2]" passes, and so does a field whose name
    // merely starts the same, which costs one extra resolve.
    if (path.startsWith(m_path))
        resolve();
}

void ConfigMapModel::rootEndInsertRows(const QString &path)
{
    resolveWhenBelow(path);
}

void ConfigMapModel::rootEndRemoveRows(const QString &path)
{
    resolveWhenBelow(path);
}

void ConfigMapModel::rootDataChanged(const QString &path)
{
    resolveWhenBelow(path);
}
