#pragma once

#include "configurationcommand.h"

#include <QString>
#include <QVariant>

// One step of an editor's undo or redo history. Group markers bracket edits that one undo takes
// back together; start and end markers are identical, their position tells them apart.
struct UndoEntry
{
    QString path;
    QVariant value;
    ConfigurationCommand::Cmd command = ConfigurationCommand::None;
    int rootType = 1; // ConfigurationPresenter::Function
    bool groupMarker = false;
};
