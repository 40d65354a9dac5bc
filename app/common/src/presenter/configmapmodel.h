/*
 * Declares a QML type that derives the state of one list element from a root, a path, a key field
 * and a key. Views write these inputs, each effective change sends its signal, and the private
 * resolve() and refresh() pass works out the outputs anew. The root is held by plain pointer and
 * not owned, so it has to stay alive for as long as it is set here.
 */
#pragma once

#include "configroot.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace google::protobuf {
class FieldDescriptor;
class Message;
class Reflection;
} // namespace google::protobuf

// A repeated message field seen as a keyed table: the first element whose `keyField` equals `key`,
// its plain fields offered as a property map. Only reads.
class ConfigMapModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QString keyField READ keyField WRITE set_keyField NOTIFY keyFieldChanged)
    Q_PROPERTY(QVariant key READ key WRITE set_key NOTIFY keyChanged)
    Q_PROPERTY(QQmlPropertyMap *data READ data WRITE set_data NOTIFY dataChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(QString dataPath READ dataPath NOTIFY dataPathChanged)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    Q_PROPERTY(bool missingKey READ missingKey NOTIFY missingKeyChanged)

public:
    explicit ConfigMapModel(QObject *parent = nullptr);
    ~ConfigMapModel() override;

    ConfigRoot *root() const { return m_root; }
    void setRoot(ConfigRoot *root);
    QString path() const { return m_path; }
    QString keyField() const { return m_keyField; }
    QVariant key() const { return m_key; }
    QQmlPropertyMap *data() const { return m_data; }
    bool valid() const { return m_valid; }
    QString dataPath() const { return m_dataPath; }
    int length() const { return m_length; }
    bool missingKey() const { return m_missingKey; }

public slots:
    // The set_ slots return true, and send their signal, only when the value differed, which keeps
    // two-way bindings from looping.
    bool set_path(const QString &path);
    bool set_keyField(const QString &keyField);
    bool set_key(const QVariant &key);
    // Replaces the published map until the next match publishes its own; that match also schedules
    // the map given here for deletion.
    bool set_data(QQmlPropertyMap *data);

signals:
    void pathChanged(QString path);
    void keyFieldChanged(QString keyField);
    void keyChanged(QVariant key);
    void dataChanged(QQmlPropertyMap *data);
    void validChanged(bool valid);
    void dataPathChanged(QString dataPath);
    void lengthChanged(int length);
    void missingKeyChanged(bool missingKey);
    void rootChanged(ConfigRoot *root);
    // Sent once the path has led to a field; refresh() answers it by searching the list.
    void pathResolved();

private slots:
    void rootEndInsertRows(const QString &path);
    void rootEndRemoveRows(const QString &path);
    void rootDataChanged(const QString &path);

private:
    void resolve();
    void refresh();
    void clear();
    void resolveWhenBelow(const QString &path);

    ConfigRoot *m_root = nullptr;
    QString m_path;
    QString m_keyField;
    QVariant m_key;
    QQmlPropertyMap *m_data = nullptr;
    // True from the first match until something fails to resolve; a missing key alone does not
    // reset it.
    bool m_valid = false;
    QString m_dataPath;
    int m_length = 0;
    bool m_missingKey = false;
    // The parent belongs to the root's document and a later edit may free it, so these three are
    // used only in the pass that found them.
    google::protobuf::Message *m_parent = nullptr;
    const google::protobuf::Reflection *m_reflection = nullptr;
    const google::protobuf::FieldDescriptor *m_field = nullptr;
    // True while the resolution's own pathResolved runs the refresh.
    bool m_resolving = false;
};
