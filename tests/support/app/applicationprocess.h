#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

class QQmlDebugConnection;
struct QQmlEngineDebugEngineReference;
class QQmlEngineDebugClient;

namespace zktest {

// Runs the built application as a child process in a home of its own and drives it through the
// QML engine debug service, which test builds of the application compile in. The child is started
// with "-qmljsdebugger=file:<socket>,block": it connects to a local socket that this object
// listens on inside the temporary home, and its first QML engine waits until the client is there,
// so no port is opened and no QML runs before the test can see it.
//
//     zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
//     QVERIFY2(app.start(), qPrintable(app.lastError()));
//     QCOMPARE(app.evaluate(QStringLiteral("telemetryClient.host")).toString(), ...);
//     QVERIFY(app.setProperty(QStringLiteral("someItem"), QStringLiteral("visible"), false));
//     QVERIFY(app.quit());
//     QCOMPARE(app.exitCode(), 0);
//
// Expressions run with an object as their scope: the root item of the first window unless an
// objectName (or QML id) is given, so context properties and that object's members are in reach.
// Every call spins the caller's event loop while it waits.
class ApplicationProcess : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationProcess(const QString &program, QObject *parent = nullptr);
    ~ApplicationProcess() override; // a child still running is killed

    // The child's environment: the caller's, with HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
    // XDG_CACHE_HOME and XDG_RUNTIME_DIR in the temporary home, the offscreen platform and an
    // English locale. Change it before start().
    QProcessEnvironment &environment() { return m_environment; }
    QString homePath() const { return m_home.path(); }
    // A file in the application-data folder ("data/Zelkor/Halvoran"), or the folder itself.
    QString dataPath(const QString &name = {}) const;
    // The settings store of the child ("config/Zelkor/Halvoran.conf").
    QString settingsPath() const;

    // Starts the child and waits until its first QML engine has a root object. False (with
    // lastError()) when the child did not get that far within the time.
    bool start(const QStringList &arguments = {}, int timeoutMs = 120000);
    bool isRunning() const;

    // Result of `expression` in the scope of the object; invalid and *ok false on failure.
    QVariant evaluate(const QString &expression, const QString &objectName = {},
                      bool *ok = nullptr);
    // Result of `expression` in the scope of the root item of window `window` (0 is the first;
    // every window has a QML engine of its own, in the order they were opened).
    QVariant evaluateInWindow(int window, const QString &expression, bool *ok = nullptr);
    // Sets a property of the object named `objectName` to a literal value (a binding on it is
    // replaced).
    bool setProperty(const QString &objectName, const QString &property, const QVariant &value);
    // Waits, spinning the event loop, until `condition` holds.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);
    // Waits until `expression` evaluates to `expected`.
    bool waitForValue(const QString &expression, const QVariant &expected,
                      const QString &objectName = {}, int timeoutMs = 10000);

    // Asks the application to quit (Qt.quit() in its first engine) and waits for the exit.
    bool quit(int timeoutMs = 60000);
    bool waitForFinished(int timeoutMs = 60000);
    void kill();

    // Valid once the child has ended.
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    // Everything the child wrote so far.
    QByteArray standardError();
    QByteArray standardOutput();
    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString &text);
    void readChannels();
    bool waitForResult(qint32 queryId, int timeoutMs);
    // Debug id of the object with this objectName or id, of the first window's root when empty.
    qint32 findObject(const QString &objectName);
    // The application's QML engines, in the order they were made; *ok false when the query failed.
    QList<QQmlEngineDebugEngineReference> queryEngines(bool *ok);
    qint32 windowRoot(int window);
    QVariant evaluateOn(qint32 object, const QString &expression, bool *ok);

    QTemporaryDir m_home;
    QString m_program;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
    QString m_lastError;
    std::unique_ptr<QQmlDebugConnection> m_connection;
    QQmlEngineDebugClient *m_client = nullptr; // owned by the connection
    qint32 m_pendingQuery = -1;
    bool m_resultArrived = false;
};

} // namespace zktest
