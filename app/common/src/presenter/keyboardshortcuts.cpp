/*
 * Derives a map from shortcut name to key from the model's rows whenever they change, and signals
 * it only when its content differs from the last one.
 */
#include "keyboardshortcuts.h"

KeyboardShortcuts::KeyboardShortcuts(QObject *parent)
    : ListModel(parent)
{
    // A model reset is not followed: the map is rebuilt on the next row notification.
    connect(this, &QAbstractItemModel::dataChanged, this, &KeyboardShortcuts::updateShortcutMap);
    connect(this, &QAbstractItemModel::rowsInserted, this, &KeyboardShortcuts::updateShortcutMap);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &KeyboardShortcuts::updateShortcutMap);
    connect(this, &QAbstractItemModel::rowsMoved, this, &KeyboardShortcuts::updateShortcutMap);
}

void KeyboardShortcuts::updateShortcutMap()
{
    QVariantMap map;
    for (int row = 0; row < rowCount(); ++row) {
        const KeyboardShortcut *shortcut = at(row);
        // When two rows share a name, the later row's key replaces the earlier one.
        map.insert(shortcut->name(), QVariant::fromValue(shortcut->key()));
    }
    // An edited description or key name leaves the map equal, so it signals nothing.
    if (map == m_shortcuts)
        return;
    m_shortcuts = map;
    Q_EMIT shortcutsChanged(m_shortcuts);
}
