/*
 * Binds the picker's C++ classes to the names QML uses; this must run before an engine loads QML
 * that imports them.
 */
#include "registercolorpickertypes.h"

#include "colorhistorymodel.h"
#include "colorpickerbackend.h"
#include "colorwheel.h"
#include "textfielddoublevalidator.h"

#include <QQmlEngine>

void registerColorPickerTypes()
{
    const char *uri = "ColorPicker";
    qmlRegisterType<ColorPickerBackend>(uri, 1, 0, "ColorPickerBackend");
    qmlRegisterType<ColorWheel>(uri, 1, 0, "ColorWheel");
    qmlRegisterType<TextFieldDoubleValidator>(uri, 1, 0, "TextFieldDoubleValidator");
    // QML calls create() on first use of the singleton, not here.
    qmlRegisterSingletonType<ColorHistoryModel>(uri, 1, 0, "ColorHistoryModel",
                                                &ColorHistoryModel::create);
}
