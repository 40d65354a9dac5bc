import QtQml

// The entries of a ZkMenu that makes them on demand (ZkMenu.entries): menu items, separators and
// submenus, in menu order.
QtObject {
    default property list<QtObject> entries
}
