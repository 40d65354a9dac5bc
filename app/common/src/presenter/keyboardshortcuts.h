// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include "listmodel.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One keyboard shortcut as a value record.
class KeyboardShortcut
{
    Q_GADGET
    Q_PROPERTY(QString name READ name WRITE set_name)
    Q_PROPERTY(QString description READ description WRITE set_description)
    Q_PROPERTY(uint key READ key WRITE set_key)
    Q_PROPERTY(QString keyName READ keyName WRITE set_keyName)

public:
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    uint key() const { return m_key; }
    QString keyName() const { return m_keyName; }

    Q_INVOKABLE void set_name(const QString &name) { m_name = name; }
    Q_INVOKABLE void set_description(const QString &description) { m_description = description; }
    Q_INVOKABLE void set_key(uint key) { m_key = key; }
    Q_INVOKABLE void set_keyName(const QString &keyName) { m_keyName = keyName; }

    bool operator==(const KeyboardShortcut &) const = default;

private:
    QString m_name;
    QString m_description;
    uint m_key = 0;
    QString m_keyName;
};
Q_DECLARE_METATYPE(KeyboardShortcut)

// The shortcuts as a list model and as a map from name to key code that follows the rows.
class KeyboardShortcuts : public ListModel<KeyboardShortcut, 1>
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap shortcuts READ shortcuts NOTIFY shortcutsChanged)

public:
    explicit KeyboardShortcuts(QObject *parent = nullptr);

    QVariantMap shortcuts() const { return m_shortcuts; }

Q_SIGNALS:
    void shortcutsChanged(QVariantMap shortcuts);

private Q_SLOTS:
    void updateShortcutMap();

private:
    QVariantMap m_shortcuts;
};
