#pragma once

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

#include <QQmlEngine>

namespace zktest {

// The QML types the main window's views name, registered once per process as start-up does.
inline void registerMainViewTypes()
{
    static const bool done = [] {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        // Every test builds engines of its own, as every window of the application does.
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
