#pragma once

#include "colorpicker/registercolorpickertypes.h"
#include "colorvalue.h"
#include "configlistmodel.h"
#include "configmodel.h"
#include "configurationcommand.h"
#include "configurationpresenter.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "timestampms.h"
#include "toastmanager.h"
#include "viewfixture.h"
#include "viewqmltypes.h"

#include <QQmlEngine>

namespace zktest {

// The QML types the main window's views name, registered once per process as start-up does.
inline void registerMainViewTypes()
{
    static const bool done = [] {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        registerViewQmlTypes();
        registerColorPickerTypes();
        qmlRegisterType<ColorValue>("Zelkor", 1, 0, "ColorValue");
        qmlRegisterType<ConfigListModel>("Zelkor", 1, 0, "ConfigListModel");
        qmlRegisterType<ConfigModel>("Zelkor", 1, 0, "ConfigModel");
        qmlRegisterType<RealtimeChannelValueModel>("Zelkor", 1, 0, "RealtimeChannelValueModel");
        qmlRegisterUncreatableType<ConfigurationPresenter>(
            "Zelkor", 1, 0, "ConfigurationPresenter", QStringLiteral("Can not create this class"));
        qmlRegisterUncreatableMetaObject(ConfigurationCommand::staticMetaObject, "Zelkor", 1, 0,
                                         "ConfigurationCommand", QString());
        // Every test builds engines of its own, as every window of the application does.
        qmlRegisterSingletonType<ToastManager>("Zelkor", 1, 0, "ToastManager",
                                               &ToastManager::createForQml);
        return true;
    }();
    (void)done;
}

// The client document of the fixture's configuration presenter.
inline api::HalvoranClientConfig *clientDocument(ViewFixture &ui)
{
    return static_cast<api::HalvoranClientConfig *>(ui.presenter->clientRoot()->message());
}

} // namespace zktest
