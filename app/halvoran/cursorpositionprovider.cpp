/*
 * Asks Qt for the cursor position anew on each call.
 */
#include "cursorpositionprovider.h"

#include <QCursor>

QPointF CursorPositionProvider::cursorPos() const
{
    return QPointF(QCursor::pos());
}
