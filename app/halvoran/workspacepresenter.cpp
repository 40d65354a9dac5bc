/*
 * Moves a whole working set between the mounted client document and a file. Loading parses into a
 * new message of the mounted type, hands the embedded settings and channel preferences to their
 * owners, announces the document and then mounts it. Saving goes the other way: it gathers both
 * into the document's fields and writes the message out. Either direction needs a mounted
 * document, and failures to read or write end in an error toast.
 */
#include "workspacepresenter.h"

#include "channelmanagercommon.h"
#include "configurationpresenter.h"
#include "localfilepath.h"
#include "messagefile.h"
#include "settingsinterface.h"
#include "toastmanager.h"

#include <QLoggingCategory>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

Q_LOGGING_CATEGORY(lcWorkspace, "zelkor.workspace")

namespace {

// Looks a field up by name at run time, because the document's type is known only through its
// descriptor. Returns null unless it is a single string or bytes field, both of which have this
// C++ type; reflection's GetString and SetString abort the program on any other kind, so callers
// must test the result.
const google::protobuf::FieldDescriptor *field(const google::protobuf::Message &message,
                                               const char *name)
{
    const google::protobuf::FieldDescriptor *found = message.GetDescriptor()->FindFieldByName(name);
    if (!found || found->is_repeated()
        || found->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING)
        return nullptr;
    return found;
}

// "Failed to save configuration. Permission denied"
QString reasoned(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QLatin1Char(' ') + reason;
}

} // namespace

WorkspacePresenter::WorkspacePresenter(ConfigurationPresenter *configuration,
                                       SettingsInterface *settings, ChannelManagerCommon *catalogue)
    : m_configuration(configuration)
    , m_settings(settings)
    , m_catalogue(catalogue)
{
}

void WorkspacePresenter::loadFromFile(QUrl path)
{
    const auto mounted = m_configuration->clientConfiguration();
    if (!mounted) {
        qCWarning(lcWorkspace) << "Cannot load configuration: no client configuration is mounted";
        return;
    }
    // New() makes an empty message of the same concrete type as the mounted one. The file is read
    // into it, so a failed read returns below without the mounted document having been touched.
    std::shared_ptr<google::protobuf::Message> document(mounted->New());
    const QString localPath = localFilePath(path);
    QString error;
    if (localPath.isEmpty())
        error = tr("No file chosen");
    // An error already set, as for an empty path, short-circuits the read, and its text becomes
    // the reason in the toast.
    if (!error.isEmpty() || !loadMessageFromFile(localPath, document, &error)) {
        qCWarning(lcWorkspace) << "Failed to load configuration from" << localPath << error;
        ToastManager::instance().show(reasoned(tr("Failed to load configuration."), error),
                                      ToastManager::Error, ToastManager::DefaultDurationMs);
        return;
    }
    const auto *reflection = document->GetReflection();
    if (const auto *preferences = field(*document, "preferences"); preferences && m_settings)
        m_settings->importSettingsFromString(
            QString::fromStdString(reflection->GetString(*document, preferences)));
    if (const auto *database = field(*document, "channelPreferencesDb"); database && m_catalogue)
        m_catalogue->setPreferencesDatabaseFromBytes(
            QByteArray::fromStdString(reflection->GetString(*document, database)));
    // Handlers receive the same shared message that is mounted on the next line, so changes they
    // make during a direct connection are part of what gets mounted.
    emit aboutToApply(document);
    m_configuration->setBinaryClientConfiguration(document);
}

void WorkspacePresenter::saveToFile(QUrl path)
{
    const auto mounted = m_configuration->clientConfiguration();
    const QString exported = m_settings ? m_settings->exportSettingsToString() : QString();
    if (!mounted)
        return;
    const auto *reflection = mounted->GetReflection();
    // The current settings are written into the message that is about to be saved; document types
    // without this field are saved without them.
    if (const auto *preferences = field(*mounted, "preferences"))
        reflection->SetString(mounted.get(), preferences, exported.toStdString());
    if (const auto *database = field(*mounted, "channelPreferencesDb"); database && m_catalogue)
        reflection->SetString(mounted.get(), database,
                              m_catalogue->getPreferencesDatabaseAsBytes().toStdString());
    // A failed write leaves the previous file whole; the user must hear that nothing was saved,
    // and why.
    const QString localPath = localFilePath(path);
    QString error;
    if (localPath.isEmpty())
        error = tr("No file chosen");
    if (!error.isEmpty() || !saveMessageToFile(localPath, mounted, &error)) {
        qCWarning(lcWorkspace) << "Failed to save configuration to" << localPath << error;
        ToastManager::instance().show(reasoned(tr("Failed to save configuration."), error),
                                      ToastManager::Error, ToastManager::DefaultDurationMs);
        return;
    }
    ToastManager::instance().show(tr("Configuration saved to %1").arg(localPath),
                                  ToastManager::Success, ToastManager::DefaultDurationMs);
}
