#pragma once

#include <QObject>
#include <QString>
#include <google/protobuf/message.h>
#include <memory>

// Holds one document of the configuration presenter and relays its change notifications, by
// configuration path, to the models that show parts of it.
class ConfigRoot : public QObject
{
    Q_OBJECT
    Q_PROPERTY(google::protobuf::Message *message READ message NOTIFY messageChanged)

public:
    ConfigRoot(int type, const QString &packageName,
               const google::protobuf::FileDescriptor *schemaDescriptor, QObject *parent = nullptr);
    ~ConfigRoot() override;

    google::protobuf::Message *message() const { return m_message.get(); }

    // Takes `message` when it is another object than the one held; the old document is released
    // only after messageChanged, so receivers holding a reference still find it alive.
    void setMessage(std::shared_ptr<google::protobuf::Message> message);
    void clear();

    std::shared_ptr<google::protobuf::Message> document() const { return m_message; }
    google::protobuf::Message *requireMessage() const;
    bool hasMessage() const { return m_message != nullptr; }

    int type() const { return m_type; }
    QString packageName() const { return m_packageName; }
    const google::protobuf::FileDescriptor *schemaDescriptor() const { return m_schema; }

    void notifyElementInserted(const QString &elementPath);
    void notifyElementRemoved(const QString &elementPath);
    void notifyChanged(const QString &path);

signals:
    void messageChanged();
    void beginInsertRows(QString path, int first, int last);
    void endInsertRows(QString path);
    void beginRemoveRows(QString path, int first, int last);
    void endRemoveRows(QString path);
    void dataChanged(QString path);

private:
    const int m_type;
    const QString m_packageName;
    const google::protobuf::FileDescriptor *const m_schema;
    std::shared_ptr<google::protobuf::Message> m_message;
};
