#pragma once

#include "property.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

class FileCollection;

// The asset files of a display device for QML (context property `files`): mirrors the lists of
// two collections, the user's library and the device, copies files between the local disk, the
// library and the device, and keeps a font cache so QML can load the fonts of both by URL.
// Names and folders from QML are checked like the collection's own paths: nothing is read or
// written outside the folder addressed. A copy whose source cannot be read writes nothing.
class FilesPresenter : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(QStringList, deviceImages)
    ZK_READONLY_PROPERTY(QStringList, deviceMedia)
    ZK_READONLY_PROPERTY(QStringList, deviceFonts)
    ZK_READONLY_PROPERTY(QStringList, deviceLapTimings)
    ZK_READONLY_PROPERTY(QStringList, libraryImages)
    ZK_READONLY_PROPERTY(QStringList, libraryMedia)
    ZK_READONLY_PROPERTY(QStringList, libraryFonts)
    ZK_READONLY_PROPERTY(QStringList, libraryLapTimings)
    ZK_READONLY_PROPERTY(QString, deviceLapTimingPath)
    ZK_READONLY_PROPERTY(QString, fontCachePath)
    ZK_READONLY_PROPERTY(QString, deviceAssetsPath)
    // Views read it, but nothing here ever sets it: kept empty for their bindings.
    Q_PROPERTY(QString deviceMediaPath READ deviceMediaPath NOTIFY deviceMediaPathChanged)
public:
    QString deviceMediaPath() const { return m_deviceMediaPath; }
    Q_SIGNAL void deviceMediaPathChanged(QString deviceMediaPath);

private:
    ZK_READONLY_PROPERTY(bool, deviceAssetsAvailable)
    ZK_READONLY_PROPERTY(QString, libraryAssetsPath)
    Q_PROPERTY(QString libraryMediaPath READ libraryMediaPath NOTIFY libraryMediaPathChanged)
public:
    QString libraryMediaPath() const { return m_libraryMediaPath; }
    Q_SIGNAL void libraryMediaPathChanged(QString libraryMediaPath);

private:
    ZK_READONLY_PROPERTY(bool, libraryAssetsAvailable)

public:
    // Neither collection is owned; both must outlive the presenter.
    FilesPresenter(FileCollection *library, FileCollection *device);
    ~FilesPresenter() override;

    bool saveDeviceFile(const QString &relativePath, const QByteArray &data);
    bool saveLibraryFile(const QString &relativePath, const QByteArray &data);
    void refreshDeviceAssets();

    // Fixed places relative to the working directory.
    static QString assetsFolder();
    static QString libraryFolder();
    static QString configFilePath();
    static QString configAssetsFolder();
    static bool deleteFile(const QString &path);
    static bool removeAsset(const QString &name);
    static bool removeLibraryAsset(const QString &name);
    static QByteArray readFileAt(const QString &path);
    static bool writeFileAt(const QString &path, const QByteArray &data);
    static QStringList fileNamesIn(const QString &folder);
    // Copies the plain files of sourceDir into targetDir; an existing target file is kept.
    static void copyDirectory(const QString &sourceDir, const QString &targetDir);

public Q_SLOTS:
    void clearLibraryFiles();
    void clearDeviceFiles();
    void addFileToLibrary(const QUrl &filePath, const QString &libFolderName);
    void addFileToDevice(const QUrl &filePath, const QString &devFolderName);
    void removeFileFromLibrary(const QString &filePathWithinLib);
    void removeFileFromDevice(const QString &filePathWithinDev);
    void addFileToDeviceFromLibrary(const QString &filePathWithinLib);
    void addFileToLibraryFromDevice(const QString &filePathWithinDev);
    QByteArray readLibraryFile(const QString &filePathWithinLib) const;
    QByteArray readDeviceFile(const QString &filePathWithinDev) const;
    void handleDeviceFontsChanged(const QStringList &fonts);
    void handleLibraryFontsChanged(const QStringList &fonts);
    QStringList deviceFiles() const;
    QStringList libraryFiles() const;
    QHash<QString, QString> deviceHashes() const;
    QHash<QString, QString> libraryHashes() const;
    QSize readImageSize(const QString &fileName) const;

private:
    static void addLocalFile(const QUrl &filePath, const QString &folderName,
                             FileCollection *collection);
    static void copyBetween(const QString &relativePath, const FileCollection *from,
                            FileCollection *to);
    void cacheFonts(const QStringList &fonts, const FileCollection *collection,
                    const char *failureText);

    QString m_deviceMediaPath;
    QString m_libraryMediaPath;
    // Views of the device's log look for this name; nothing here reads it.
    QString m_deviceLogFileName;
    FileCollection *m_library = nullptr;
    FileCollection *m_device = nullptr;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<QTemporaryDir> m_fontCache;
};
