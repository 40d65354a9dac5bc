#pragma once

#include <QWindow>
#include <array>

// The last two visibilities of a window, oldest first. A window that was maximised, then
// minimised, comes back from the task bar as an ordinary window; the history is what tells that
// restore apart from the user choosing the windowed state.
class VisibilityHistory
{
public:
    static constexpr int Capacity = 2;

    void push(QWindow::Visibility visibility);
    int size() const { return m_size; }
    // Entry 0 is the older, entry `size() - 1` the newer.
    QWindow::Visibility at(int entry) const { return m_entries[entry]; }

    // Whether a change to `next` is the system restoring a minimised, formerly maximised window
    // as an ordinary one, which should be maximised again.
    bool restoresMaximized(QWindow::Visibility next) const;

private:
    std::array<QWindow::Visibility, Capacity> m_entries {};
    int m_size = 0;
};
