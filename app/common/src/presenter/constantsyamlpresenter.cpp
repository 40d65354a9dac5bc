/*
 * Moves setup constants between the loaded client document and constants files. Each public method
 * follows the same path: get the document, turn the QML argument into a local path, convert
 * between protobuf and ConstantsFile, then write the file or install a changed document. A failed
 * check returns its message at once, before anything is installed, so the loaded document stays as
 * it was. The two importing methods work on a copy and hand it to the ConfigurationPresenter as
 * their last step before the toast.
 */
#include "constantsyamlpresenter.h"

#include "configurationpresenter.h"
#include "constantsfile.h"
#include "messages_halvoran.pb.h"
#include "toastmanager.h"

#include <QUrl>
#include <memory>

QStringList localFilePaths(const QVariant &value)
{
    QStringList out;
    // Drops empty paths, so an empty result list is how the import recognises that nothing usable
    // was passed.
    const auto add = [&out](const QString &path) {
        if (!path.isEmpty())
            out.append(path);
    };
    // A single text converts to a list of one, so one text and a list of texts share this branch.
    // The explicit type test keeps a mixed QVariantList out, although it converts too; its URL
    // elements need the handling further down.
    if (value.canConvert<QStringList>()
        && (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QString
            || value.typeId() == QMetaType::QByteArray)) {
        const QStringList texts = value.toStringList();
        for (const QString &text : texts)
            add(localFilePath(text));
    } else if (value.typeId() == QMetaType::fromType<QList<QUrl>>().id()) {
        const QList<QUrl> urls = value.value<QList<QUrl>>();
        for (const QUrl &url : urls)
            add(localFilePath(url));
    } else if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QUrl) {
        const QVariantList list = value.toList();
        for (const QVariant &element : list) {
            if (element.typeId() == QMetaType::QUrl)
                add(localFilePath(element.toUrl()));
            else
                add(localFilePath(element.toString()));
        }
    } else {
        add(localFilePath(value.toString()));
    }
    return out;
}

namespace {

// Null without a presenter, without a configuration, or when the configuration is of another type.
// A non-null result therefore also proves that m_configuration can be dereferenced.
std::shared_ptr<api::HalvoranClientConfig> clientDocument(ConfigurationPresenter *configuration)
{
    if (!configuration)
        return {};
    return std::dynamic_pointer_cast<api::HalvoranClientConfig>(
        configuration->clientConfiguration());
}

void toastSuccess(const QString &text)
{
    ToastManager::instance().show(text, ToastManager::Success, 6000);
}

} // namespace

ConstantsYamlPresenter::ConstantsYamlPresenter(ConfigurationPresenter *configuration,
                                               ChannelManagerCommon *channels, QObject *parent)
    : QObject(parent)
    , m_configuration(configuration)
    , m_channels(channels)
{
}

QString ConstantsYamlPresenter::exportSetupConstantsYaml(const QString &urlOrPath)
{
    const auto document = clientDocument(m_configuration);
    if (!document)
        return tr("No configuration loaded");
    const QString path = localFilePath(urlOrPath);
    if (path.isEmpty())
        return tr("Invalid path");
    const ConstantsFile constants = setupConstantsFromProto(document->setupconstants());
    QString error;
    if (!writeConstantsYaml(path, constants, &error, m_channels))
        return error.isEmpty() ? tr("Failed to export constants") : error;
    toastSuccess(tr("Constants exported"));
    return {};
}

QString ConstantsYamlPresenter::importSetupConstantsYaml(const QVariant &urlOrPathOrList)
{
    const auto document = clientDocument(m_configuration);
    if (!document)
        return tr("No configuration loaded");
    const QStringList paths = localFilePaths(urlOrPathOrList);
    if (paths.isEmpty())
        return tr("Invalid path");

    // Merging starts from the document's own constants and takes the files in list order, each on
    // top of the result so far. One unreadable file ends the import with nothing installed, even
    // if earlier files were merged into this local copy.
    ConstantsFile merged = setupConstantsFromProto(document->setupconstants());
    ConstantsMergeStats total;
    for (const QString &path : paths) {
        ConstantsFile incoming;
        QString error;
        if (!readConstantsYaml(path, &incoming, &error))
            return error.isEmpty() ? tr("Failed to import %1").arg(path) : error;
        const ConstantsMergeStats stats = mergeConstants(&merged, incoming);
        total.newSections += stats.newSections;
        total.added += stats.added;
        total.updated += stats.updated;
    }
    // The document is held through a shared pointer, so the edit goes into a copy and other
    // holders never see it half changed.
    auto changed = std::make_shared<api::HalvoranClientConfig>(*document);
    setupConstantsToProto(merged, changed->mutable_setupconstants());
    m_configuration->setBinaryClientConfiguration(changed);
    toastSuccess(tr("Merged constants (%1 new sections, %2 added, %3 updated)")
                     .arg(total.newSections)
                     .arg(total.added)
                     .arg(total.updated));
    return {};
}

QString ConstantsYamlPresenter::replaceSetupConstantsYaml(const QString &urlOrPath)
{
    const auto document = clientDocument(m_configuration);
    if (!document)
        return tr("No configuration loaded");
    const QString path = localFilePath(urlOrPath);
    if (path.isEmpty())
        return tr("Invalid path");
    // Starts empty rather than from the document's constants, which is the difference from the
    // merging import.
    ConstantsFile incoming;
    QString error;
    if (!readConstantsYaml(path, &incoming, &error))
        return error.isEmpty() ? tr("Failed to import constants") : error;
    auto changed = std::make_shared<api::HalvoranClientConfig>(*document);
    setupConstantsToProto(incoming, changed->mutable_setupconstants());
    m_configuration->setBinaryClientConfiguration(changed);
    toastSuccess(tr("Constants replaced"));
    return {};
}
