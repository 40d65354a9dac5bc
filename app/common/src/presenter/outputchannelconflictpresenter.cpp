/*
 * Runs the conflict scan and passes its result on to views and toasts. A document arrives through
 * scheduleScan, which waits on a single-shot timer, or directly through scanConfig; both lead to
 * publishResults, which replaces the sites, the grouped index, the conflict list and the lookup
 * sets together, and then to notifyConflicts. The queries about a channel's writers read that
 * published state, so their answers hold for the last publish. Channel names come from the channel
 * manager and are refreshed on its signal without another scan.
 */
#include "outputchannelconflictpresenter.h"

#include "channelmanagercommon.h"
#include "toastmanager.h"

#include <algorithm>
#include <google/protobuf/message.h>
#include <utility>

OutputChannelConflictPresenter::OutputChannelConflictPresenter(ChannelManagerCommon *channels,
                                                               const QString &profilesYaml,
                                                               const QString &writersYaml,
                                                               const QString &messageName,
                                                               QObject *parent)
    : QObject(parent)
    , m_messageName(messageName)
    , m_channels(channels)
{
    // A failed load leaves empty tables: every scan then finds nothing.
    m_validator.load(profilesYaml, writersYaml, messageName);
    // Points at a member, so the pointer stays the same for the presenter's whole life and must
    // not be deleted by whoever reads it.
    m_model = &m_listModel;
    m_scanTimer.setSingleShot(true);
    m_scanTimer.setInterval(ScanDelayMs);
    connect(&m_scanTimer, &QTimer::timeout, this, [this] { runPendingScan(); });
    if (m_channels)
        connect(m_channels, &ChannelManagerCommon::channelPropertiesChanged, this,
                &OutputChannelConflictPresenter::onChannelPropertiesChanged);
}

OutputChannelConflictPresenter::~OutputChannelConflictPresenter() = default;

bool OutputChannelConflictPresenter::acceptsConfig(const google::protobuf::Message &config) const
{
    // An empty message name accepts no document at all, so a presenter built without one never
    // scans.
    return !m_messageName.isEmpty() && messageTypeName(config) == m_messageName;
}

void OutputChannelConflictPresenter::scheduleScan(std::shared_ptr<google::protobuf::Message> config)
{
    // A null document or one of another type leaves a scan that is already waiting as it is.
    if (!config || !acceptsConfig(*config))
        return;
    // The newest document replaces the waiting one, and start() restarts a running timer. Requests
    // at 0, 100 and 200 ms give one scan at about 500 ms, of the third document.
    m_pendingConfig = std::move(config);
    m_scanTimer.start();
}

void OutputChannelConflictPresenter::runPendingScan()
{
    // Taken before the scan, so that a scan requested by a handler of the publish is kept.
    std::shared_ptr<google::protobuf::Message> config = std::exchange(m_pendingConfig, nullptr);
    if (config)
        scanConfig(std::move(config));
}

void OutputChannelConflictPresenter::scanConfig(std::shared_ptr<google::protobuf::Message> config)
{
    // Null means that there is no document, so the old results go. A document of another type,
    // below, leaves them in place.
    if (!config) {
        clearConflicts();
        return;
    }
    if (!acceptsConfig(*config))
        return;
    // The same writers and conflicts as collectAllWriters and findConflicts, from one walk of the
    // document; only the conflicts' writers get their texts now.
    OutputChannelConflictValidator::WriterSites sites = m_validator.collectWriterSites(*config);
    std::vector<quint64> order = OutputChannelConflictValidator::channelOrder(sites);
    const QList<OutputChannelConflict> found
        = OutputChannelConflictValidator::conflictsAmong(*config, sites, order);
    // The conflicts are complete by now, so the sites and the document can be moved away. The
    // toasts take m_conflicts and not found, because publishResults fills in the display names
    // only there.
    publishResults(found, std::move(sites), std::move(config), std::move(order));
    notifyConflicts(m_conflicts, true);
}

void OutputChannelConflictPresenter::clearConflicts()
{
    m_scanTimer.stop();
    m_pendingConfig.reset();
    // With the signatures forgotten, the same conflicts are announced again if a scan after the
    // clear finds them.
    m_lastToastSignatures.clear();
    m_pendingToastConflicts.clear();
    publishResults({}, {}, nullptr, {});
}

void OutputChannelConflictPresenter::publishResults(
    const QList<OutputChannelConflict> &found, OutputChannelConflictValidator::WriterSites sites,
    std::shared_ptr<const google::protobuf::Message> document, std::vector<quint64> order)
{
    // forEachWriter needs exactly one key for each site, so an order of another length is rebuilt
    // here, before the sites are moved.
    if (order.size() != size_t(sites.size()))
        order = OutputChannelConflictValidator::channelOrder(sites);
    m_sites = std::move(sites);
    m_document = std::move(document);
    m_writersByChannel = std::move(order);
    m_conflictChannelIds.clear();
    m_conflictFieldPaths.clear();

    QList<OutputChannelConflict> named = found;
    for (OutputChannelConflict &conflict : named) {
        conflict.channelName = channelDisplayName(conflict.channelId);
        m_conflictChannelIds.insert(conflict.channelId);
        for (const OutputChannelWriter &writer : std::as_const(conflict.writers))
            m_conflictFieldPaths.insert(writer.fieldPath);
    }
    m_conflicts = named;
    m_listModel.setConflicts(std::move(named));

    const bool hasConflicts = !m_conflicts.isEmpty();
    const int count = int(m_conflicts.size());
    // Both fields are set before either signal goes out, so a handler of the first already reads
    // the matching count. Going from two conflicts to three changes only the count, yet both
    // signals are sent.
    if (hasConflicts != m_hasConflicts || count != m_conflictCount) {
        m_hasConflicts = hasConflicts;
        m_conflictCount = count;
        Q_EMIT hasConflictsChanged(m_hasConflicts);
        Q_EMIT conflictCountChanged(m_conflictCount);
    }
    // The revision rises on every publish, even when the conflicts are equal, because the writers
    // behind the queries may differ. It comes after all the query state is replaced, so handlers
    // read the new answers.
    ++m_scanRevision;
    Q_EMIT scanRevisionChanged(m_scanRevision);
    Q_EMIT conflictsChanged();
}

void OutputChannelConflictPresenter::notifyConflicts(const QList<OutputChannelConflict> &list,
                                                     bool deferUntilNamed)
{
    if (list.isEmpty()) {
        m_pendingToastConflicts.clear();
        return;
    }
    // One unnamed channel holds back the toasts of the whole list, and a later list replaces the
    // one that waits.
    if (deferUntilNamed && !allChannelNamesKnown(list)) {
        m_pendingToastConflicts = list;
        return;
    }
    m_pendingToastConflicts.clear();

    // A signature is the channel id with its sorted writer paths, so neither the order of the
    // writers nor a renamed channel counts as a change. Channel 5 written by b and a gives
    // "5:a|b".
    QSet<QString> signatures;
    signatures.reserve(list.size());
    for (const OutputChannelConflict &conflict : list) {
        QStringList paths;
        paths.reserve(conflict.writers.size());
        for (const OutputChannelWriter &writer : conflict.writers)
            paths.append(writer.fieldPath);
        paths.sort(Qt::CaseSensitive);
        signatures.insert(QString::number(conflict.channelId) + QLatin1Char(':')
                          + paths.join(QLatin1Char('|')));
    }
    if (signatures == m_lastToastSignatures)
        return;
    m_lastToastSignatures = signatures;

    // Five conflicts give three toasts of their own and one more that says "+2".
    const qsizetype shown = std::min<qsizetype>(list.size(), ToastedConflicts);
    for (qsizetype i = 0; i < shown; ++i) {
        const OutputChannelConflict &conflict = list.at(i);
        // Both texts go in through one arg call, so a "%2" inside a channel name is not taken for
        // a placeholder.
        const QString text
            = tr("Output channel conflict: \"%1\"\n%2")
                  .arg(conflict.channelName, OutputChannelConflictListModel::summary(conflict));
        ToastManager::instance().show(text, ToastManager::Warning, ToastDurationMs);
    }
    if (list.size() > ToastedConflicts) {
        ToastManager::instance().show(
            tr("+%1 more output channel conflicts. Click the warning indicator to view all.")
                .arg(list.size() - ToastedConflicts),
            ToastManager::Warning, ToastDurationMs);
    }
}

void OutputChannelConflictPresenter::onChannelPropertiesChanged()
{
    refreshChannelNames();
    if (m_pendingToastConflicts.isEmpty())
        return;
    // A copy is needed: notifyConflicts clears the member list before it reads its argument, so
    // passing the member itself would show nothing.
    QList<OutputChannelConflict> pending = m_pendingToastConflicts;
    for (OutputChannelConflict &conflict : pending)
        conflict.channelName = channelDisplayName(conflict.channelId);
    // The toasts wait only once. With false they go out now, and a channel that still has no name
    // is shown by its number.
    notifyConflicts(pending, false);
}

void OutputChannelConflictPresenter::refreshChannelNames()
{
    bool changed = false;
    for (OutputChannelConflict &conflict : m_conflicts) {
        const QString name = channelDisplayName(conflict.channelId);
        if (name != conflict.channelName) {
            conflict.channelName = name;
            changed = true;
        }
    }
    // Without a changed name the model is not reset, so views keep their state. The lookup sets
    // hold ids and paths, not names, and need no update.
    if (!changed)
        return;
    m_listModel.setConflicts(m_conflicts);
    Q_EMIT conflictsChanged();
}

bool OutputChannelConflictPresenter::hasKnownChannelName(quint32 channelId) const
{
    if (!m_channels)
        return false;
    const QString name = m_channels->name(channelId);
    // A name that starts with "Unknown" counts as missing. channelDisplayName makes the same test,
    // and the two have to stay alike, or toasts would go out with a number while the name counts
    // as known.
    return !name.isEmpty() && !name.startsWith(QLatin1String("Unknown"), Qt::CaseSensitive);
}

QString OutputChannelConflictPresenter::channelDisplayName(quint32 channelId) const
{
    if (m_channels) {
        const QString name = m_channels->name(channelId);
        if (!name.isEmpty() && !name.startsWith(QLatin1String("Unknown"), Qt::CaseSensitive))
            return name;
    }
    // The number is hexadecimal without padding: channel 291 is shown as 0x123.
    return QStringLiteral("0x%1").arg(channelId, 0, 16);
}

bool OutputChannelConflictPresenter::allChannelNamesKnown(
    const QList<OutputChannelConflict> &list) const
{
    return std::all_of(list.cbegin(), list.cend(), [this](const OutputChannelConflict &conflict) {
        return hasKnownChannelName(conflict.channelId);
    });
}

template<typename Visit>
void OutputChannelConflictPresenter::forEachWriter(quint32 channelId, Visit &&visit) const
{
    // A key holds the id in its high 32 bits and the writer's position in the low 32, so the id
    // shifted up is the smallest key the channel can have. For id 2 the search starts at
    // 0x200000000, and the walk ends once the high half is no longer 2. The id is widened before
    // the shift, which would otherwise exceed its 32 bits.
    auto it = std::lower_bound(m_writersByChannel.cbegin(), m_writersByChannel.cend(),
                               quint64(channelId) << 32);
    for (; it != m_writersByChannel.cend() && quint32(*it >> 32) == channelId; ++it) {
        if (!visit(qsizetype(*it & 0xFFFFFFFFu)))
            return;
    }
}

bool OutputChannelConflictPresenter::isOutputConflict(uint channelId) const
{
    return m_conflictChannelIds.contains(channelId);
}

QStringList OutputChannelConflictPresenter::writersForChannel(uint channelId) const
{
    QStringList locations;
    // There is no document before the first publish or after a clear, and locationAt needs one.
    if (!m_document)
        return locations;
    forEachWriter(channelId, [&](qsizetype position) {
        locations.append(
            OutputChannelConflictValidator::locationAt(*m_document, m_sites, position));
        return true;
    });
    return locations;
}

bool OutputChannelConflictPresenter::isFieldConflicted(const QString &fieldPath) const
{
    return m_conflictFieldPaths.contains(fieldPath);
}

bool OutputChannelConflictPresenter::isWriterField(const QString &fieldPath) const
{
    return m_validator.isWriterPath(fieldPath);
}

bool OutputChannelConflictPresenter::isConfiguredChannel(uint channelId) const
{
    return OutputChannelConflictValidator::isAssignableChannelId(channelId);
}

bool OutputChannelConflictPresenter::wouldConflict(uint channelId,
                                                   const QString &excludeFieldPath) const
{
    // An id that cannot be assigned, such as 0, is no conflict here, however many fields hold it.
    if (!OutputChannelConflictValidator::isAssignableChannelId(channelId))
        return false;
    bool other = false;
    forEachWriter(channelId, [&](qsizetype position) {
        // The field being edited does not count against itself, so it may keep its present
        // channel. Returning false ends the walk at the first other writer.
        other = OutputChannelConflictValidator::fieldPathAt(m_sites, position) != excludeFieldPath;
        return !other;
    });
    return other;
}
