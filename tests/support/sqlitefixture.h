#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zktest {

// SQLite files built from SQL text inside a temporary directory that lives as long as the
// fixture. Statements are executed on a private connection, so the default connection that the
// code under test uses is left alone.
class SqliteFixture
{
public:
    SqliteFixture();

    QString dir() const { return m_dir.path(); }
    QString path(const QString &fileName) const { return m_dir.filePath(fileName); }

    // Creates (or extends) fileName with the statements of sql and returns its full path; an
    // empty string when a statement fails, with the error in lastError().
    QString create(const QString &fileName, const QString &sql);
    QString lastError() const { return m_lastError; }

    // Splits SQL text into statements at semicolons outside quotes and comments.
    static QStringList splitStatements(const QString &sql);

private:
    QTemporaryDir m_dir;
    QString m_lastError;
};

// Runs sql against the file at path (created when missing); false and a warning on failure.
bool executeSqlOnFile(const QString &path, const QString &sql, QString *error = nullptr);

} // namespace zktest
