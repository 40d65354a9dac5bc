/*
 * Stores the edited colour and signals a change just when the value really differs.
 */
#include "colorpickerbackend.h"

ColorPickerBackend::ColorPickerBackend(QObject *parent)
    : QObject(parent)
{
}

void ColorPickerBackend::setCurrentColor(const QColor &color)
{
    if (color == m_currentColor)
        return;
    m_currentColor = color;
    emit colorChanged();
}
