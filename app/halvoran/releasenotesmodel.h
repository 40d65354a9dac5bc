/*
 * Defines a release-history entry, held as strings ready for display, and the list model that
 * serves such entries to QML.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

struct ReleaseNoteEntry
{
    QString version;
    QString channel;
    QString publishedAt; // display text
    QString releaseNotes; // Markdown
    QString knownIssues; // Markdown
};

// The entries of the release history, in the order of the service's reply.
class ReleaseNotesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. A new role also needs a case in
    // data() and a name in roleNames().
    enum Role {
        VersionRole = Qt::UserRole + 1,
        ChannelRole,
        PublishedAtRole,
        ReleaseNotesRole,
        KnownIssuesRole,
    };

    explicit ReleaseNotesModel(QObject *parent = nullptr);
    ~ReleaseNotesModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Taken by value, so a caller can move its list in without a copy.
    void setEntries(QList<ReleaseNoteEntry> entries);

private:
    QList<ReleaseNoteEntry> m_entries;
};
