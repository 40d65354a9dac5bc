#pragma once

#include "property.h"

#include <QColor>
#include <QObject>

// A colour that QML holds and binds to, initially invalid; the colour edit field keeps its value
// in one.
class ColorValue : public QObject
{
    Q_OBJECT
    ZK_PROPERTY(QColor, value)

public:
    explicit ColorValue(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
