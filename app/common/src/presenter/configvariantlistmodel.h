#pragma once

#include "configroot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A repeated message field of a configuration document as one QVariantList, one QVariantMap of
// the element's singular scalar fields per element, for views that only read a short list.
class ConfigVariantListModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QVariantList list READ list NOTIFY listChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)

public:
    explicit ConfigVariantListModel(QObject *parent = nullptr);
    ~ConfigVariantListModel() override;

    ConfigRoot *root() const { return m_root; }
    QString path() const { return m_path; }
    QVariantList list() const { return m_list; }
    bool valid() const { return m_valid; }

public slots:
    bool set_root(ConfigRoot *root);
    bool set_path(const QString &path);

signals:
    void pathChanged(QString path);
    void listChanged(QVariantList list);
    void validChanged(bool valid);
    void rootChanged(ConfigRoot *root);

private slots:
    void rootEndInsertRows(const QString &path);
    void rootEndRemoveRows(const QString &path);
    void rootDataChanged(const QString &path);

private:
    void update();
    void makeInvalid();

    QPointer<ConfigRoot> m_root;
    QString m_path;
    QVariantList m_list;
    bool m_valid = false;
};
