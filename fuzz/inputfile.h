#pragma once

// For programs whose reader takes a path: the input written to a file in a scratch folder that
// lives as long as the program.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzinput {

// The scratch folder, made on first use and never removed (see README.md on statics).
inline QTemporaryDir &scratch()
{
    static auto *dir = new QTemporaryDir;
    if (!dir->isValid())
        std::abort();
    return *dir;
}

inline QString path(const QString &name)
{
    return scratch().filePath(name);
}

// Replaces the file's content with the input and gives its path.
inline QString write(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString file = path(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return file;
}

} // namespace fuzzinput
