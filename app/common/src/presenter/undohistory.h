#pragma once

#include "undoentry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// Undo and redo histories of configuration edits, one pair of stacks per undo tag (the text that
// names an editing context). The end of a list is its top; a tag without a list has empty stacks.
class UndoHistory
{
public:
    enum Direction { Undo, Redo };

    QList<UndoEntry> undoStack(const QString &tag) const { return m_stacks[Undo].value(tag); }
    QList<UndoEntry> redoStack(const QString &tag) const { return m_stacks[Redo].value(tag); }

    // A new edit: onto the tag's undo stack, and the tag's redo stack is void.
    void record(const QString &tag, UndoEntry entry);
    // Start and end markers are the same entry; they never touch the redo stack.
    void addGroupMarker(const QString &tag);
    void clear();

    // Takes one step of `tag` in `direction`: a single entry, or everything down to the next
    // marker when a marker is on top. For every entry, `counterValue` gives the value the
    // counter-entry on the other stack holds and `apply` then writes the entry. Both may change
    // this history (an apply emits signals whose receivers may edit); the stacks are looked up
    // again after each entry.
    void step(const QString &tag, Direction direction,
              const std::function<QVariant(const UndoEntry &)> &counterValue,
              const std::function<void(const UndoEntry &)> &apply);

private:
    QHash<QString, QList<UndoEntry>> m_stacks[2];
};
