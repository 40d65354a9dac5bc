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
// object.
namespace ConfigurationCommandForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ConfigurationCommand)
QML_NAMED_ELEMENT(ConfigurationCommand)
} // namespace ConfigurationCommandForeign
