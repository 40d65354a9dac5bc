// Registers the generated FontIcons table as a singleton of "Zelkor.UIComponents" when the
// program starts. A QML singleton with thousands of properties cost every new engine tens of
// milliseconds; this type's meta-object is built at compile time.
#include "fonticons.h"

#include <QQmlEngine>

namespace {

void registerFontIcons()
{
    qmlRegisterSingletonType<FontIcons>(
        "Zelkor.UIComponents", 1, 0, "FontIcons",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new FontIcons; });
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerFontIcons)
