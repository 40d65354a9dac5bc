#pragma once

#include "configroot.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace google::protobuf {
class FieldDescriptor;
class Message;
class Reflection;
} // namespace google::protobuf

enum class PathRelation;

// List model over one repeated field of a configuration document: one row per element, with the
// element's path, its value and, for a list of messages, one role per scalar field and per field of
// each singular sub-message ("numericalConfig_channelId"). Follows the change signals of its root.
class ConfigListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)

public:
    explicit ConfigListModel(QObject *parent = nullptr);
    ~ConfigListModel() override;

    ConfigRoot *root() const { return m_root; }
    void setRoot(ConfigRoot *root);
    QString path() const { return m_path; }
    bool valid() const { return m_valid; }
    int length() const { return m_length; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    bool set_path(const QString &path);
    QVariant value(const QString &role, int row) const;

signals:
    void pathChanged(QString path);
    void validChanged(bool valid);
    void lengthChanged(int length);
    void rootChanged(ConfigRoot *root);

private slots:
    void rootBeginInsertRows(const QString &path, int first, int last);
    void rootEndInsertRows(const QString &path);
    void rootBeginRemoveRows(const QString &path, int first, int last);
    void rootEndRemoveRows(const QString &path);
    void rootDataChanged(const QString &path);

private:
    // Where a role's value lives inside an element: `field` of the element itself (`sub` null) or
    // of its singular sub-message `sub`. `field` null: the role never has a value.
    struct RoleField
    {
        const google::protobuf::FieldDescriptor *sub = nullptr;
        const google::protobuf::FieldDescriptor *field = nullptr;
    };

    bool hasTarget() const { return m_holder != nullptr; }
    bool isMessageList() const;
    PathRelation relationTo(const QString &signalledPath) const;
    void dropTargetForAncestorChange();
    void endRowChange(const QString &path, bool insert);
    void reload();
    void invalidate();
    void clearTarget();
    void buildRoleNames() const;
    void publishLength(int length);
    void publishValid(bool valid);

    ConfigRoot *m_root = nullptr;
    QString m_path;
    bool m_valid = false;
    int m_length = 0;
    google::protobuf::Message *m_holder = nullptr;
    const google::protobuf::FieldDescriptor *m_field = nullptr;
    const google::protobuf::Reflection *m_reflection = nullptr;
    // True between the begin and the end of a row change above the model's path: the reset has
    // begun and the target is dropped, because the change may free the message it points into.
    bool m_resetPending = false;
    mutable QHash<int, QByteArray> m_roleNames;
    mutable QHash<int, RoleField> m_roleFields;
};
