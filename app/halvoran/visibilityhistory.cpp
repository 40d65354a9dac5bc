/*
 * Keeps a window's last two visibilities and recognises a restore by them. Ask restoresMaximized()
 * before push() records the new state, which would displace the maximised entry.
 */
#include "visibilityhistory.h"

void VisibilityHistory::push(QWindow::Visibility visibility)
{
    if (m_size == Capacity) {
        for (int i = 1; i < Capacity; ++i)
            m_entries[i - 1] = m_entries[i];
        m_entries[Capacity - 1] = visibility;
        return;
    }
    m_entries[m_size++] = visibility;
}

bool VisibilityHistory::restoresMaximized(QWindow::Visibility next) const
{
    return next == QWindow::Windowed && m_size == Capacity && m_entries[1] == QWindow::Minimized
        && m_entries[0] == QWindow::Maximized;
}
