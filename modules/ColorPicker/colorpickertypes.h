#pragma once

#include "colorpicker/colorhistorymodel.h"
#include "colorpicker/colorpickerbackend.h"
#include "colorpicker/colorwheel.h"
#include "colorpicker/textfielddoublevalidator.h"

#include <QObject>
#include <QtQml/qqml.h>

// The native types of the colour picker live in the view library; the module ColorPicker
// declares them beside its QML parts.

struct ColorPickerBackendForeign
{
    Q_GADGET
    QML_FOREIGN(ColorPickerBackend)
    QML_NAMED_ELEMENT(ColorPickerBackend)
};

struct ColorWheelForeign
{
    Q_GADGET
    QML_FOREIGN(ColorWheel)
    QML_NAMED_ELEMENT(ColorWheel)
};

struct TextFieldDoubleValidatorForeign
{
    Q_GADGET
    QML_FOREIGN(TextFieldDoubleValidator)
    QML_NAMED_ELEMENT(TextFieldDoubleValidator)
};

// One history for the whole process, shared by every engine.
struct ColorHistoryModelForeign
{
    Q_GADGET
    QML_FOREIGN(ColorHistoryModel)
    QML_NAMED_ELEMENT(ColorHistoryModel)
    QML_SINGLETON

public:
    static ColorHistoryModel *create(QQmlEngine *engine, QJSEngine *scriptEngine)
    {
        return static_cast<ColorHistoryModel *>(ColorHistoryModel::create(engine, scriptEngine));
    }
};
