#include "logcapture.h"

#include <QLoggingCategory>

namespace zktest {

namespace {
// The render thread and other workers log too: a message may be in the handler while the capture
// on the test's thread ends, so the capture is reached only under this lock.
QMutex currentLock;
LogCapture *current = nullptr;
QtMessageHandler forwardTo = nullptr;
} // namespace

LogCapture::LogCapture()
{
    {
        QMutexLocker lock(&currentLock);
        current = this;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    m_previous = qInstallMessageHandler(&LogCapture::handler);
    QMutexLocker lock(&currentLock);
    forwardTo = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
    QMutexLocker lock(&currentLock);
    current = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&currentLock);
        previous = forwardTo;
        if (current) {
            QMutexLocker linesLock(&current->m_mutex);
            current->m_lines.append(QString::fromLatin1(context.category ? context.category : "")
                                    + QLatin1String(": ") + message);
        }
    }
    if (previous)
        previous(type, context, message);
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
