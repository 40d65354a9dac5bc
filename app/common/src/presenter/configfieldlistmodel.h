#pragma once

#include "configroot.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace google::protobuf {
class FieldDescriptor;
class Message;
class Reflection;
} // namespace google::protobuf

// Lean list model over one repeated field of plain values (the header values of a table): one row
// per element, its value under the display role.
class ConfigFieldListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)

public:
    explicit ConfigFieldListModel(QObject *parent = nullptr);
    ~ConfigFieldListModel() override;

    ConfigRoot *root() const { return m_root; }
    void setRoot(ConfigRoot *root);
    QString path() const { return m_path; }
    bool valid() const { return m_valid; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

public slots:
    bool set_path(const QString &path);

signals:
    void pathChanged(QString path);
    void validChanged(bool valid);
    void rootChanged(ConfigRoot *root);

private slots:
    void rootBeginInsertRows(const QString &path, int first, int last);
    void rootEndInsertRows(const QString &path);
    void rootBeginRemoveRows(const QString &path, int first, int last);
    void rootEndRemoveRows(const QString &path);
    void rootDataChanged(const QString &path);

private:
    bool hasTarget() const { return m_holder != nullptr; }
    bool isAboveModel(const QString &signalledPath) const;
    void beginAncestorRowChange(const QString &path);
    bool endAncestorRowChange(const QString &path);
    void reload();
    void invalidate();

    QString m_path;
    bool m_valid = false;
    google::protobuf::Message *m_holder = nullptr;
    const google::protobuf::FieldDescriptor *m_field = nullptr;
    const google::protobuf::Reflection *m_reflection = nullptr;
    ConfigRoot *m_root = nullptr;
    // See ConfigListModel: set while a row change above the path is under way.
    bool m_resetPending = false;
};
