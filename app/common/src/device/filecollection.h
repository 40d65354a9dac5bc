#pragma once

#include "property.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <optional>

// One folder tree of display assets: images, media, fonts and lap-timing tracks, each kind in a
// sub-folder of the root. Files are addressed by their path inside the root ("images/logo.png");
// a path that would leave the root (absolute, "..", backslashes, empty) is refused and logged.
// Saves go through QSaveFile, so a failed write leaves the old file whole. Every change made
// through the collection rescans; changes made by others show at the next refresh().
class FileCollection : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(QStringList, images)
    ZK_READONLY_PROPERTY(QStringList, media)
    ZK_READONLY_PROPERTY(QStringList, fonts)
    ZK_READONLY_PROPERTY(QStringList, laptiming)

public:
    explicit FileCollection(const QString &rootPath);

    QString rootPath() const { return m_rootPath; }
    QString fontsPath() const { return m_fontsPath; }
    QString imagesPath() const { return m_imagesPath; }
    QString mediaPath() const { return m_mediaPath; }
    QString laptimingPath() const { return m_laptimingPath; }

    // Every listed file as a relative path: images, media, fonts, then lap-timing files.
    QStringList files() const;
    // Relative path to the lower-case hexadecimal SHA-1 of the file's content; a file that cannot
    // be read is hashed as empty content.
    QHash<QString, QString> hashes() const;

    // All bytes of the file, or an empty array when it cannot be read (logged).
    QByteArray readFile(const QString &relativePath) const;
    // The same, but a failed read gives no value, so that an empty file and an unreadable one can
    // be told apart before anything is written from it.
    std::optional<QByteArray> readFileChecked(const QString &relativePath) const;
    // Writes the whole file (no folder is created) and rescans; false and a log line on failure.
    bool saveFile(const QString &relativePath, const QByteArray &data);
    void removeFile(const QString &relativePath);
    void clearFiles();
    void refresh();

private:
    std::optional<QString> absolutePath(const QString &relativePath) const;

    QString m_rootPath;
    QString m_fontsPath;
    QString m_imagesPath;
    QString m_mediaPath;
    QString m_laptimingPath;
};
