#pragma once

#include <QObject>
#include <QString>

// Stores the properties of any QObject as a sealed configuration package (compressed,
// enciphered, authenticated) named `name` in `directory`, and restores them. Names are plain
// file names: one holding a path separator or ".." is refused and logged, so a caller's name
// cannot reach outside the folder.
class ObjectSerializer : public QObject
{
    Q_OBJECT

public:
    explicit ObjectSerializer(const QString &directory, QObject *parent = nullptr);

    QString directory() const { return m_directory; }

public slots:
    void save(QObject *object, const QString &name);
    // True when the file was read, authenticated and parsed; otherwise no property changes.
    bool load(QObject *object, const QString &name);
    void clear(const QString &name);

private:
    // Empty when `name` is refused.
    QString filePath(const QString &name, const char *operation) const;

    QString m_directory;
};
