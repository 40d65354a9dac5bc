#pragma once

#include <QObject>
#include <QPointF>

// Gives QML the mouse cursor's global position, which the frameless window's title bar needs to
// move the window while it is dragged (QML itself only sees positions inside its own window).
class CursorPositionProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QPointF cursorPos() const;
};
