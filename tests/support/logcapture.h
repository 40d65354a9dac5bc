#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace zktest {

// Collects every message of every logging category (debug included) while it exists, so tests
// can check what reached the log. One at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    QString text() const;
    bool contains(const QString &needle) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace zktest
