#pragma once

#include "configroot.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace google::protobuf {
class EnumDescriptor;
} // namespace google::protobuf

// The values of one enum type of a root's schema, for combo boxes: one row per value in
// declaration order (aliases included) with its number and a readable text ("Log10Hz" shows as
// "Log 10 Hz"). The root's document need not be loaded; only its schema is searched.
class ConfigEnumListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(ConfigRoot *root READ root WRITE set_root NOTIFY rootChanged)

public:
    enum Roles {
        NumberRole = Qt::UserRole,
        TextRole,
    };
    Q_ENUM(Roles)

    explicit ConfigEnumListModel(QObject *parent = nullptr);
    ~ConfigEnumListModel() override;

    QString name() const { return m_name; }
    ConfigRoot *root() const { return m_root; }
    const google::protobuf::EnumDescriptor *enumDescriptor() const { return m_enum; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "GreaterThanOrEqualTo" -> "Greater Than Or Equal To", "ADCInt1Ext5V" -> "ADCInt 1 Ext 5 V".
    static QString displayText(const QString &valueName);

public slots:
    bool set_name(const QString &name);
    bool set_root(ConfigRoot *root);
    QString numberToText(int number) const;
    // Spaces are dropped first, so both a display text and a plain value name convert back.
    int textToNumber(const QString &text) const;

signals:
    void nameChanged(QString name);
    void rootChanged(ConfigRoot *root);

private:
    void reload();

    QString m_name;
    QPointer<ConfigRoot> m_root;
    const google::protobuf::EnumDescriptor *m_enum = nullptr;
};
