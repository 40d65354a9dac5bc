/*
 * Mirrors a message's singular scalar fields into a QML property map and writes QML edits back.
 * setMessage fills the map, and valueChanged brings later edits to modifyProtobufObject, which
 * updates the shared message and then announces it.
 */
#include "protobufmapmodel.h"

#include "configlog.h"
#include "protobufreflection.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

ProtobufMapModel::ProtobufMapModel(QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    // valueChanged fires for changes made from QML, not for insert(), so filling the map in
    // setMessage does not write back.
    connect(this, &QQmlPropertyMap::valueChanged, this, &ProtobufMapModel::modifyProtobufObject);
}

ProtobufMapModel::~ProtobufMapModel() = default;

bool ProtobufMapModel::set_data(QQmlPropertyMap *data)
{
    if (m_data == data)
        return false;
    m_data = data;
    emit dataChanged(data);
    return true;
}

void ProtobufMapModel::publishValid(bool valid)
{
    if (m_valid == valid)
        return;
    m_valid = valid;
    emit validChanged(m_valid);
}

void ProtobufMapModel::setMessage(std::shared_ptr<google::protobuf::Message> message)
{
    m_message = std::move(message);
    // Without a message, later QML edits are dropped by modifyProtobufObject.
    if (!m_message) {
        publishValid(false);
        return;
    }
    const Descriptor *type = m_message->GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor *field = type->field(i);
        if (field->is_repeated() || field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        insert(QString::fromStdString(field->name()), fieldValue(m_message.get(), field));
    }
    // Comes after the inserts so that validChanged listeners find the new values in place.
    publishValid(true);
}

void ProtobufMapModel::modifyProtobufObject(const QString &key, const QVariant &value)
{
    if (!m_message)
        return;
    const FieldDescriptor *field = m_message->GetDescriptor()->FindFieldByName(key.toStdString());
    if (!field) {
        qCWarning(lcConfig).noquote() << QStringLiteral("Could not find field: ") + key;
        return;
    }
    setFieldValue(m_message.get(), field, value);
    emit userEdited(m_message);
}
