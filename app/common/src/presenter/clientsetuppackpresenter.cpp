/*
 * Moves setup packs between files and the loaded client configuration. Both directions first need
 * a configuration with a document and a usable path, and both pass through an in-memory pack
 * message. Failures return early with a text, so the toast appears only after the last step has
 * succeeded.
 */
#include "clientsetuppackpresenter.h"

#include "configurationpresenter.h"
#include "constantsyamlpresenter.h"
#include "messages_marivane.pb.h"
#include "setuppack.h"
#include "toastmanager.h"

#include <memory>

ClientSetupPackPresenter::ClientSetupPackPresenter(ConfigurationPresenter *configuration,
                                                   QObject *parent)
    : QObject(parent)
    , m_configuration(configuration)
{
}

QString ClientSetupPackPresenter::exportSetupPack(const QString &urlOrPath)
{
    if (!m_configuration)
        return tr("No configuration loaded");
    const auto document = m_configuration->clientConfiguration();
    if (!document)
        return tr("No configuration loaded");
    const QString path = localFilePath(urlOrPath);
    if (path.isEmpty())
        return tr("Invalid path");
    api::MarivaneClientConfig pack;
    QString error;
    // The helper's own error text takes precedence; the general message covers a failure that left
    // it empty.
    if (!buildSetupPack(*document, &pack, &error))
        return error.isEmpty() ? tr("Failed to build setup pack") : error;
    if (!writeSetupPack(path, pack, &error))
        return error.isEmpty() ? tr("Failed to export setup pack") : error;
    ToastManager::instance().show(tr("Setup pack exported"), ToastManager::Success, 6000);
    return {};
}

QString ClientSetupPackPresenter::importSetupPack(const QVariant &urlOrPathOrList)
{
    if (!m_configuration)
        return tr("No configuration loaded");
    const auto document = m_configuration->clientConfiguration();
    if (!document)
        return tr("No configuration loaded");
    const QStringList paths = localFilePaths(urlOrPathOrList);
    if (paths.isEmpty())
        return tr("Invalid path");
    api::MarivaneClientConfig pack;
    // The files are all read into the one pack before the document is touched, so a single
    // unreadable file ends the import with the configuration as it was.
    for (const QString &path : paths) {
        QString error;
        if (!readSetupPack(path, &pack, &error))
            return error.isEmpty() ? tr("Failed to import %1").arg(path) : error;
    }
    QString error;
    const std::shared_ptr<google::protobuf::Message> changed
        = applySetupPack(*document, pack, &error);
    // A null result means failure, and the current document then stays installed.
    if (!changed)
        return error.isEmpty() ? tr("Failed to apply setup pack") : error;
    m_configuration->setBinaryClientConfiguration(changed);
    ToastManager::instance().show(tr("Setup pack imported"), ToastManager::Success, 6000);
    return {};
}
