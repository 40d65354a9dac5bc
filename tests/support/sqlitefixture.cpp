/*
 * Builds SQLite files from SQL text by cutting it into statements and running them in one
 * transaction, over a connection opened just for that call. create resolves the file name inside
 * the temporary directory and passes the text on to executeSqlOnFile, which calls splitStatements.
 * An error comes back through an optional string, which create points at the fixture's last error.
 */
#include "sqlitefixture.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace zktest {

SqliteFixture::SqliteFixture() = default;

QStringList SqliteFixture::splitStatements(const QString &sql)
{
    QStringList statements;
    QString current;
    // Null outside quotes, otherwise the character that closes the literal, so the double quote in
    // 'a"b' ends nothing. A doubled quote needs no case of its own: in 'it''s' the second quote
    // closes, the third reopens, and both are kept.
    QChar quote;
    bool lineComment = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (lineComment) {
            if (c == QLatin1Char('\n'))
                lineComment = false;
            continue;
        }
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            lineComment = true;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            current += c;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement may come without a semicolon.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

bool executeSqlOnFile(const QString &path, const QString &sql, QString *error)
{
    // Gives each call its own connection name, as addDatabase replaces a connection whose name is
    // already in use.
    static QAtomicInt counter;
    const QString connection
        = QStringLiteral("zktest-fixture-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            ok = false;
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            db.transaction();
            for (const QString &statement : SqliteFixture::splitStatements(sql)) {
                if (!query.exec(statement)) {
                    ok = false;
                    const QString text
                        = query.lastError().text() + QStringLiteral(" in: ") + statement;
                    qWarning().noquote() << "SQL fixture:" << text;
                    if (error)
                        *error = text;
                    break;
                }
            }
            // A statement that is still active can hold up the end of the transaction, so it is
            // released first.
            query.finish();
            if (ok)
                db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed; the inner
    // block above has ended both by now.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

QString SqliteFixture::create(const QString &fileName, const QString &sql)
{
    const QString file = path(fileName);
    // The error is written on failure only, so an older one stays readable after a later success.
    if (!executeSqlOnFile(file, sql, &m_lastError))
        return {};
    return file;
}

} // namespace zktest
