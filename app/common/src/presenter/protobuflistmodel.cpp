/*
 * Shows the elements of one repeated message field as rows, reading them live through protobuf
 * reflection rather than copying them. setMessage picks the field and rebuilds the role table
 * inside a model reset; data then turns a role into a field name and a row into an element, and
 * leaves the conversion to fieldValue. The descriptor and reflection pointers are replaced
 * together with the message they came from.
 */
#include "protobuflistmodel.h"

#include "configlog.h"
#include "protobufreflection.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

ProtobufListModel::ProtobufListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ProtobufListModel::~ProtobufListModel() = default;

// A null message, or a field that is missing or unsuitable, leaves an empty model with length 0;
// the old message is let go either way.
void ProtobufListModel::setMessage(std::shared_ptr<Message> message, const char *fieldName)
{
    beginResetModel();
    m_message = std::move(message);
    m_field = nullptr;
    m_reflection = nullptr;
    m_roleFields.clear();
    if (m_message) {
        m_reflection = m_message->GetReflection();
        const FieldDescriptor *field
            = fieldName ? m_message->GetDescriptor()->FindFieldByName(fieldName) : nullptr;
        // Only a list of messages can be shown; any other kind counts as not found.
        if (field && field->is_repeated() && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE
            && field->type() != FieldDescriptor::TYPE_GROUP)
            m_field = field;
        else
            qCWarning(lcConfig).noquote() << "Could not find repeated field:"
                                          << QString::fromUtf8(fieldName ? fieldName : "");
    }
    // Must run before the reset ends, since views ask for role names again then and data() relies
    // on this table.
    buildRoleFields();
    endResetModel();
    publishLength(rowCount());
}

void ProtobufListModel::clear()
{
    beginResetModel();
    m_message.reset();
    m_field = nullptr;
    m_reflection = nullptr;
    m_roleFields.clear();
    publishLength(0);
    endResetModel();
}

// Compares first, so swapping one message for another with as many elements emits nothing.
void ProtobufListModel::publishLength(int length)
{
    if (m_length == length)
        return;
    m_length = length;
    emit lengthChanged(m_length);
}

int ProtobufListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_message || !m_field || !m_reflection)
        return 0;
    return m_reflection->FieldSize(*m_message, m_field);
}

void ProtobufListModel::buildRoleFields() const
{
    m_roleFields.clear();
    if (!m_message || !m_field)
        return;
    const Descriptor *element = m_field->message_type();
    // Numbers advance only for singular fields: id, repeated tags, name gives 256 for id and 257
    // for name.
    int role = Qt::UserRole;
    for (int i = 0; i < element->field_count(); ++i) {
        const FieldDescriptor *field = element->field(i);
        if (!field->is_repeated())
            m_roleFields.insert(role++, QString::fromStdString(field->name()));
    }
}

QHash<int, QByteArray> ProtobufListModel::roleNames() const
{
    buildRoleFields();
    QHash<int, QByteArray> names;
    for (auto it = m_roleFields.cbegin(); it != m_roleFields.cend(); ++it)
        names.insert(it.key(), it.value().toUtf8());
    return names;
}

QVariant ProtobufListModel::data(const QModelIndex &index, int role) const
{
    if (index.model() != this || index.row() < 0 || index.column() < 0 || !m_message || !m_field
        || !m_reflection || index.row() >= m_reflection->FieldSize(*m_message, m_field))
        return QVariant();
    // Roles outside the table, such as Qt::DisplayRole, give an empty name and so an invalid
    // QVariant.
    const QString name = m_roleFields.value(role);
    if (name.isEmpty())
        return QVariant();
    const Message &element = m_reflection->GetRepeatedMessage(*m_message, m_field, index.row());
    const FieldDescriptor *field = element.GetDescriptor()->FindFieldByName(name.toStdString());
    if (!field)
        return QVariant();
    return fieldValue(&element, field);
}
