#include "logcapture.h"

#include <QLoggingCategory>

namespace zktest {

namespace {
LogCapture *current = nullptr;
}

LogCapture::LogCapture()
{
    current = this;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
    current = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!current)
        return;
    {
        QMutexLocker lock(&current->m_mutex);
        current->m_lines.append(QString::fromLatin1(context.category ? context.category : "")
                                + QLatin1String(": ") + message);
    }
    if (current->m_previous)
        current->m_previous(type, context, message);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QString LogCapture::text() const
{
    return lines().join(QLatin1Char('\n'));
}

bool LogCapture::contains(const QString &needle) const
{
    return text().contains(needle);
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

} // namespace zktest
