// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include "outputchannelconflictlistmodel.h"
#include "outputchannelconflictvalidator.h"
#include "property.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class ChannelManagerCommon;

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// Finds the output channels that a configuration document of one message type writes more than
// once, and offers the result to views: properties, the conflict list model, and queries for the
// channel pickers. Scans requested through scheduleScan wait for 300 ms of quiet, so a burst of
// edits costs one scan of the latest document. A changed set of conflicts is announced once in
// toasts; while a conflicting channel has no name in the catalogue the toasts wait for the
// catalogue's next change, so they never name a channel only by its number when a name is coming.
class OutputChannelConflictPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasConflicts READ hasConflicts NOTIFY hasConflictsChanged)
    Q_PROPERTY(int conflictCount READ conflictCount NOTIFY conflictCountChanged)

Q_SIGNALS:
    void hasConflictsChanged(bool hasConflicts);
    void conflictCountChanged(int conflictCount);

private:
    ZK_READONLY_PROPERTY(int, scanRevision)
    Q_PROPERTY(OutputChannelConflictListModel *model READ model NOTIFY modelChanged)

public:
    static constexpr int ScanDelayMs = 300;
    static constexpr int ToastDurationMs = 6000;
    static constexpr int ToastedConflicts = 3;

    OutputChannelConflictPresenter(ChannelManagerCommon *channels, const QString &profilesYaml,
                                   const QString &writersYaml, const QString &messageName,
                                   QObject *parent = nullptr);
    ~OutputChannelConflictPresenter() override;

    bool hasConflicts() const { return m_hasConflicts; }
    int conflictCount() const { return m_conflictCount; }
    OutputChannelConflictListModel *model() const { return m_model; }
    const QList<OutputChannelConflict> &conflicts() const { return m_conflicts; }
    const OutputChannelConflictValidator &validator() const { return m_validator; }

    Q_INVOKABLE bool isOutputConflict(uint channelId) const;
    Q_INVOKABLE QStringList writersForChannel(uint channelId) const;
    Q_INVOKABLE bool isFieldConflicted(const QString &fieldPath) const;
    Q_INVOKABLE bool isWriterField(const QString &fieldPath) const;
    Q_INVOKABLE bool isConfiguredChannel(uint channelId) const;
    Q_INVOKABLE bool wouldConflict(uint channelId, const QString &excludeFieldPath) const;

Q_SIGNALS:
    void modelChanged(OutputChannelConflictListModel *model);
    void conflictsChanged();

public Q_SLOTS:
    void scanConfig(std::shared_ptr<google::protobuf::Message> config);
    void scheduleScan(std::shared_ptr<google::protobuf::Message> config);
    void clearConflicts();

private Q_SLOTS:
    void onChannelPropertiesChanged();

private:
    bool acceptsConfig(const google::protobuf::Message &config) const;
    void runPendingScan();
    void publishResults(const QList<OutputChannelConflict> &found,
                        OutputChannelConflictValidator::WriterSites sites,
                        std::shared_ptr<const google::protobuf::Message> document,
                        std::vector<quint64> order);
    void notifyConflicts(const QList<OutputChannelConflict> &list, bool deferUntilNamed);
    void refreshChannelNames();
    QString channelDisplayName(quint32 channelId) const;
    bool hasKnownChannelName(quint32 channelId) const;
    bool allChannelNamesKnown(const QList<OutputChannelConflict> &list) const;
    // The positions of one channel's writers in writer order, from the grouped index of the last
    // publish.
    template<typename Visit> void forEachWriter(quint32 channelId, Visit &&visit) const;

    bool m_hasConflicts = false;
    int m_conflictCount = 0;
    OutputChannelConflictListModel *m_model = nullptr;
    QString m_messageName;
    QList<OutputChannelConflict> m_conflicts;
    QList<OutputChannelConflict> m_pendingToastConflicts;
    ChannelManagerCommon *m_channels = nullptr;
    OutputChannelConflictValidator m_validator;
    OutputChannelConflictListModel m_listModel;
    QTimer m_scanTimer;
    // The writers of the last publish in collection order, as sites of the scanned document, and
    // grouped by channel id (see OutputChannelConflictValidator::channelOrder), searched by id.
    // Only the conflicts' writers get their texts at once; the pickers' queries build the texts
    // of the few writers of the channel they ask about from the document the scan read. A host
    // that edits that document in place before the next scan gets texts of the edited document;
    // elements that are gone give the writer's label.
    OutputChannelConflictValidator::WriterSites m_sites;
    std::shared_ptr<const google::protobuf::Message> m_document;
    std::vector<quint64> m_writersByChannel;
    QSet<quint32> m_conflictChannelIds;
    // A field path is conflicted exactly when it is the path of a conflict's writer: one field
    // always holds one id, and system-writer paths never look like field paths.
    QSet<QString> m_conflictFieldPaths;
    QSet<QString> m_lastToastSignatures;
    std::shared_ptr<google::protobuf::Message> m_pendingConfig;
};
