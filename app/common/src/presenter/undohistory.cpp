/*
 * Moves entries between a tag's two stacks, turning edits into counter-entries on the way, so that
 * a step in one direction can be taken back by a step in the other.
 */
#include "undohistory.h"

void UndoHistory::record(const QString &tag, UndoEntry entry)
{
    m_stacks[Undo][tag].append(std::move(entry));
    m_stacks[Redo].remove(tag);
}

void UndoHistory::addGroupMarker(const QString &tag)
{
    m_stacks[Undo][tag].append({ QString(), QVariant(), ConfigurationCommand::None, 1, true });
}

void UndoHistory::clear()
{
    m_stacks[Undo].clear();
    m_stacks[Redo].clear();
}

void UndoHistory::step(const QString &tag, Direction direction,
                       const std::function<QVariant(const UndoEntry &)> &counterValue,
                       const std::function<void(const UndoEntry &)> &apply)
{
    QHash<QString, QList<UndoEntry>> &from = m_stacks[direction];
    QHash<QString, QList<UndoEntry>> &to = m_stacks[direction == Undo ? Redo : Undo];
    if (from.value(tag).isEmpty())
        return;
    const bool grouped = from[tag].last().groupMarker;
    // The opening marker crosses first and the closing one last, so the group stays bracketed:
    // undoing M a b M leaves M b a M for redo.
    if (grouped)
        to[tag].append(from[tag].takeLast());
    while (!from.value(tag).isEmpty()) {
        const UndoEntry entry = from[tag].takeLast();
        if (grouped && entry.groupMarker) {
            to[tag].append(entry);
            break;
        }
        UndoEntry counter = entry;
        // The counter value has to be fetched before apply overwrites it.
        if (entry.command == ConfigurationCommand::Edit)
            counter.value = counterValue(entry);
        to[tag].append(counter);
        apply(entry);
        if (!grouped)
            break;
    }
}
