#pragma once

#include <QAbstractListModel>
#include <QMap>
#include <memory>

namespace google::protobuf {
class FieldDescriptor;
class Message;
class Reflection;
} // namespace google::protobuf

// A repeated message field of a message handed over directly (no root, no path) as a list model:
// one role per singular field of the element type, from 256 in declaration order.
class ProtobufListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)

public:
    explicit ProtobufListModel(QObject *parent = nullptr);
    ~ProtobufListModel() override;

    int length() const { return m_length; }

    void setMessage(std::shared_ptr<google::protobuf::Message> message, const char *fieldName);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void lengthChanged(int length);

private:
    void publishLength(int length);
    void buildRoleFields() const;

    int m_length = 0;
    std::shared_ptr<google::protobuf::Message> m_message;
    const google::protobuf::FieldDescriptor *m_field = nullptr;
    const google::protobuf::Reflection *m_reflection = nullptr;
    mutable QMap<int, QString> m_roleFields;
};
