#pragma once

#include "configroot.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace google::protobuf {
class Descriptor;
class Message;
} // namespace google::protobuf

// The message at one path of a configuration document as a property map, so that a view binds
// `model.data.<field>`; fields of singular sub-messages appear as "<field>_<sub-field>". Only
// reads: views edit through the presenter, and the root's notification rebuilds the map.
class ConfigModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QQmlPropertyMap *data READ data WRITE set_data NOTIFY dataChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)

public:
    explicit ConfigModel(QObject *parent = nullptr);
    ~ConfigModel() override;

    ConfigRoot *root() const { return m_root; }
    void setRoot(ConfigRoot *root);
    QString path() const { return m_path; }
    QQmlPropertyMap *data() const { return m_data; }
    bool valid() const { return m_valid; }

public slots:
    bool set_path(const QString &path);
    bool set_data(QQmlPropertyMap *data);

signals:
    void pathChanged(QString path);
    void dataChanged(QQmlPropertyMap *data);
    void validChanged(bool valid);
    void rootChanged(ConfigRoot *root);

private slots:
    void rootEndInsertRows(const QString &path);
    void rootEndRemoveRows(const QString &path);
    void rootDataChanged(const QString &path);

private:
    void locateAndRebuild();
    void locate();
    void rebuild();
    void invalidate();
    void endRowChange(const QString &path);

    ConfigRoot *m_root = nullptr;
    QString m_path;
    QQmlPropertyMap *m_data = nullptr;
    bool m_valid = false;
    google::protobuf::Message *m_message = nullptr;
    const google::protobuf::Descriptor *m_descriptor = nullptr;
};
