#pragma once

#include "property.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

class DataLogger;
class SettingsPresenter;

// Labelled moments of the running session, shown to QML as a list, and clips cut around them out
// of the data logger's ring: signed log22 files with the clip tag, saved where the user chooses or
// into a private clip folder and opened in the separate viewer Marivane. Bookmarks live only in
// memory; the two window lengths and the viewer's path are kept in the settings store.
class SessionBookmarkPresenter : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    ZK_PROPERTY(double, preWindowMs)
    ZK_PROPERTY(double, postWindowMs)
    ZK_PROPERTY(QString, marivanePath)

public:
    enum Roles {
        LabelRole = Qt::UserRole + 1,
        TimestampMsRole,
        DisplayTimeRole,
    };

    // The log22 product tag of a clip: the bytes "LWL1" in file order.
    static constexpr std::uint32_t ClipProductTag = std::uint32_t('L') | std::uint32_t('W') << 8
        | std::uint32_t('L') << 16 | std::uint32_t('1') << 24;
    static constexpr double DefaultWindowMs = 30000;

    // Neither object is owned; both must outlive the presenter.
    SessionBookmarkPresenter(DataLogger *logger, SettingsPresenter *settings,
                             QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The private folder of generated clips: the cache location's "clips", made owner-only.
    // Empty when it cannot be made or is not ours alone.
    static QString clipFolder();
    // The clip window around `timestampMs` within the logged span; false when it is empty.
    bool clipRange(double timestampMs, qint64 *start, qint64 *end) const;

    Q_INVOKABLE int addBookmark(const QString &label);
    Q_INVOKABLE int addBookmark();
    Q_INVOKABLE void removeBookmark(int row);
    Q_INVOKABLE void clearBookmarks();
    Q_INVOKABLE bool saveBookmarkWindow(int row, const QUrl &filepath);
    // An empty string when the clip was written and the viewer started, else a text for the user.
    Q_INVOKABLE QString openBookmarkInMarivane(int row, const QUrl &filepath);
    Q_INVOKABLE QString openBookmarkInMarivane(int row);
    // The viewer program to start, or empty when there is none.
    Q_INVOKABLE QString resolveMarivanePath() const;

private:
    struct Bookmark
    {
        QString label;
        double timestampMs = 0;
    };

    void saveSettings();
    bool writeClip(double timestampMs, const QString &path, QString *reason = nullptr);
    bool startViewer(const QString &clipPath) const;
    // A new file in the clip folder for a clip of `row`, created so that no one else has it.
    QString createGeneratedClipFile(int row) const;

    DataLogger *m_logger = nullptr;
    SettingsPresenter *m_settings = nullptr;
    QList<Bookmark> m_bookmarks;
};
