/*
 * Makes the C++ classes that views create or name known to QML under one module and version. Two
 * small templates carry the choice between classes that QML may instantiate and classes it may
 * only refer to. Registration is process-wide, so one call serves the engines of all windows, but
 * it has to come before any of them loads a view that imports the module.
 */
#include "applicationqmltypes.h"

#include "channelalertpresenter.h"
#include "channelpreferencespresenter.h"
#include "configchannellistmodel.h"
#include "configenumlistmodel.h"
#include "configfieldlistmodel.h"
#include "configlistmodel.h"
#include "configmapmodel.h"
#include "configmodel.h"
#include "configtableaxismodel.h"
#include "configtablemodel.h"
#include "configurationcommand.h"
#include "configurationpresenter.h"
#include "configvariantlistmodel.h"
#include "dataloggerpresenter.h"
#include "helppresenter.h"
#include "plotdatasource.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "sessionbookmarkpresenter.h"
#include "textclient.h"
#include "toastmanager.h"
#include "viewqmltypes.h"
#include "voiceclient.h"
#include "workspacepresenter.h"
#include "zizudararuruvav.h"

#include <QQmlEngine>

namespace {

constexpr const char *Module = "Zelkor";
// QML reports this text as the error when a view tries to instantiate an uncreatable type.
const QString NotCreatable = QStringLiteral("Can not create this class");

// The class must derive from QObject and have a default constructor, because QML builds the
// instance itself. A class whose constructor needs arguments belongs in uncreatable().
template<typename T> void creatable(const char *name)
{
    qmlRegisterType<T>(Module, 1, 0, name);
}

// Views name these for their enumerations and as property types; the instances come from main.
template<typename T> void uncreatable(const char *name)
{
    qmlRegisterUncreatableType<T>(Module, 1, 0, name, NotCreatable);
}

} // namespace

void registerApplicationQmlTypes()
{
    // The names given as strings are what the QML files use, so renaming a class in C++ leaves
    // views working only while its string stays the same.
    creatable<ZizuDararUruvav>("ZizuDararUruvav");
    creatable<RealtimeChannelValueModel>("RealtimeChannelValueModel");
    creatable<ConfigTableAxisModel>("ConfigTableAxisModel");
    // A gadget of command numbers: its enumeration only.
    qmlRegisterUncreatableMetaObject(ConfigurationCommand::staticMetaObject, Module, 1, 0,
                                     "ConfigurationCommand", QString());
    uncreatable<DataLoggerPresenter>("DataLoggerPresenter");
    uncreatable<ChannelAlertPresenter>("ChannelAlertPresenter");
    uncreatable<SessionBookmarkPresenter>("SessionBookmarkPresenter");
    uncreatable<PlotDataSource>("PlotDataSource");
    uncreatable<VoiceClient>("VoiceClient");
    uncreatable<TextClient>("TextClient");
    uncreatable<ChannelPreferencesPresenter>("ChannelPreferencesPresenter");
    uncreatable<HelpPresenter>("HelpPresenter");
    // The plots, gauges, track reader and the channel property source.
    registerViewQmlTypes();
    // The engine calls this function when a view first uses the singleton, once per engine, and
    // not at registration.
    qmlRegisterSingletonType<ToastManager>(Module, 1, 0, "ToastManager",
                                           &ToastManager::createForQml);
    creatable<ConfigChannelListModel>("ConfigChannelListModel");
    creatable<ConfigEnumListModel>("ConfigEnumListModel");
    creatable<ConfigListModel>("ConfigListModel");
    creatable<ConfigMapModel>("ConfigMapModel");
    creatable<ConfigFieldListModel>("ConfigFieldListModel");
    creatable<ConfigModel>("ConfigModel");
    creatable<ConfigTableModel>("ConfigTableModel");
    creatable<ConfigVariantListModel>("ConfigVariantListModel");
    uncreatable<ConfigurationPresenter>("ConfigurationPresenter");
    uncreatable<WorkspacePresenter>("WorkspacePresenter");
}
