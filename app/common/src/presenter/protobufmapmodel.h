#pragma once

#include <QPointer>
#include <QQmlPropertyMap>
#include <memory>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// The singular scalar fields of one message handed over directly, as a QML property map keyed by
// field name; values QML assigns are written back into the message and reported by userEdited.
class ProtobufMapModel : public QQmlPropertyMap
{
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap *data READ data WRITE set_data NOTIFY dataChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)

public:
    explicit ProtobufMapModel(QObject *parent = nullptr);
    ~ProtobufMapModel() override;

    QQmlPropertyMap *data() const { return m_data; }
    bool valid() const { return m_valid; }
    std::shared_ptr<google::protobuf::Message> message() const { return m_message; }

    // Keys of an earlier message stay in the map.
    void setMessage(std::shared_ptr<google::protobuf::Message> message);

public slots:
    bool set_data(QQmlPropertyMap *data);

signals:
    void dataChanged(QQmlPropertyMap *data);
    void validChanged(bool valid);
    void userEdited(std::shared_ptr<google::protobuf::Message> message);

private slots:
    void modifyProtobufObject(const QString &key, const QVariant &value);

private:
    void publishValid(bool valid);

    QPointer<QQmlPropertyMap> m_data;
    bool m_valid = false;
    std::shared_ptr<google::protobuf::Message> m_message;
};
