#pragma once

#include <QMetaType>
#include <QObject>
#include <QtQml/qqml.h>

// The edit commands of the configuration presenter, as a gadget so QML can pass them to
// `modify` (ConfigurationCommand.Edit, ...). The numbers are what QML and stored undo entries use.
class ConfigurationCommand
{
    Q_GADGET

public:
    enum Cmd {
        None = 0,
        Append = 1,
        Remove = 2,
        Edit = 3,
        Resize = 4,
        Copy = 5,
        Paste = 6,
        Duplicate = 7,
        Move = 8,
        TableResize = 9,
        TableSortColumns = 10,
        TableSortRows = 11,
        // The misspelling is the name QML uses; keep it.
        RecursizeOverwrite = 12,
        FileLoad = 13,
        FileSave = 14,
        DBCExport = 15,
        DBCImport = 16,
    };
    Q_ENUM(Cmd)

    // The enumerator's name ("Edit"), or the number as text for values outside the enum.
    static QString name(Cmd cmd);
};

Q_DECLARE_METATYPE(ConfigurationCommand)

// QML reaches the numbers as ConfigurationCommand.Edit, ...: the enumerations only, never an
// object. A namespace of its own rather than the gadget itself, since the QML tools take a gadget
// for a value type and do not look up its enumerations; every enumerator is the gadget's.
namespace ConfigurationCommandForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(ConfigurationCommand)
enum Cmd {
    None = ConfigurationCommand::None,
    Append = ConfigurationCommand::Append,
    Remove = ConfigurationCommand::Remove,
    Edit = ConfigurationCommand::Edit,
    Resize = ConfigurationCommand::Resize,
    Copy = ConfigurationCommand::Copy,
    Paste = ConfigurationCommand::Paste,
    Duplicate = ConfigurationCommand::Duplicate,
    Move = ConfigurationCommand::Move,
    TableResize = ConfigurationCommand::TableResize,
    TableSortColumns = ConfigurationCommand::TableSortColumns,
    TableSortRows = ConfigurationCommand::TableSortRows,
    RecursizeOverwrite = ConfigurationCommand::RecursizeOverwrite,
    FileLoad = ConfigurationCommand::FileLoad,
    FileSave = ConfigurationCommand::FileSave,
    DBCExport = ConfigurationCommand::DBCExport,
    DBCImport = ConfigurationCommand::DBCImport,
};
Q_ENUM_NS(Cmd)
} // namespace ConfigurationCommandForeign
