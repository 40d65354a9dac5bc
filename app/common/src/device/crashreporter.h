#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class ProtectedSettings;

// Where crash reports go: the crash-report server's upload endpoint (setting
// "crashReport/uploadEndpoint") and the upload token (protected setting "crashReport/uploadToken").
// Neither has a default; with either empty nothing is uploaded.
struct CrashUploadTarget
{
    QString endpoint;
    QString token;

    static CrashUploadTarget fromSettings(ProtectedSettings &secrets);
};

// Forwards a device's crash report to the crash-report server on a thread of its own.
class CrashReporter : public QObject
{
    Q_OBJECT

public:
    // Fetches the archive at deviceUrl into "<app data>/<executable>-crash.zip" and uploads it;
    // returns at once. Progress goes to displayToUser. The settings are read here, on the caller's
    // thread; the second form takes the secret store to read the token from.
    static void sendCrashReport(QString deviceUrl, QString userName);
    static void sendCrashReport(QString deviceUrl, QString userName, ProtectedSettings &secrets);

    static QString archivePath();
};

// One forwarding: download, then upload. A process-wide mutex lets one run at a time; the others
// wait for it in the order their threads reach it. Both transfers have connect and low-speed
// limits, so a peer that stops answering cannot hold that mutex for ever.
class AsyncCrashSender : public QThread
{
    Q_OBJECT

public:
    struct Timeouts
    {
        long connectSeconds = 15;
        // A transfer slower than one byte a second for this long is given up.
        long lowSpeedSeconds = 30;
    };

    AsyncCrashSender(QString deviceUrl, QString zipPath, QString userName,
                     CrashUploadTarget target);

    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }

    // GET of the URL into the file. The file is replaced only after a complete 2xx answer; any
    // other outcome leaves what was there.
    bool downloadCrashReport(const QString &url, const QString &filePath);
    // Multipart POST of the file as the form part "file" to the upload endpoint, with the token
    // and the user name as headers. True for a 2xx answer.
    bool uploadCrashReport(const QString &filePath, const QString &userName);

protected:
    void run() override;

private:
    QString m_deviceUrl;
    QString m_zipPath;
    QString m_userName;
    CrashUploadTarget m_target;
    Timeouts m_timeouts;
};
