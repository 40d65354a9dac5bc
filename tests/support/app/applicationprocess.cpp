/*
 * Runs the application as a child process in a throwaway home folder and steers it through the QML
 * debug protocol, so a test can read and change live QML objects from outside. Starting opens a
 * local socket, launches the child against it and polls until a first root object exists. Every
 * later request goes by way of the engine list to a debug id, then sends one query and waits for
 * its answer. One shared flag marks that answer, so queries run strictly one after another, and a
 * failure leaves its text in the last error.
 */
#include "applicationprocess.h"

#include <QDir>
#include <QLocalServer>
#include <QTest>
#include <private/qqmldebugclient_p.h>
#include <private/qqmldebugconnection_p.h>
#include <private/qqmlenginedebugclient_p.h>

namespace zktest {

namespace {

// Applies to each query, not to a whole call: a lookup that asks several engines can wait this
// long for each of them.
constexpr int QueryTimeoutMs = 15000;

// Depth first, parent before children, so an outer object wins over a nested one of the same name.
// Either the objectName or the QML id matches. The pointer leads into the tree passed in and is
// good only while that tree lives.
const QQmlEngineDebugObjectReference *findInTree(const QQmlEngineDebugObjectReference &object,
                                                 const QString &name)
{
    if (object.name == name || object.idString == name)
        return &object;
    for (const QQmlEngineDebugObjectReference &child : object.children) {
        if (const auto *found = findInTree(child, name))
            return found;
    }
    return nullptr;
}

// Appends a context's own objects before those of its nested contexts, so the first entry is the
// outermost root found.
void collectRootObjects(const QQmlEngineDebugContextReference &context,
                        QList<QQmlEngineDebugObjectReference> &objects)
{
    objects += context.objects;
    for (const QQmlEngineDebugContextReference &child : context.contexts)
        collectRootObjects(child, objects);
}

} // namespace

ApplicationProcess::ApplicationProcess(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    const QDir home(m_home.path());
    for (const char *folder : { "config", "data", "cache", "runtime" })
        home.mkpath(QString::fromLatin1(folder));
    // The XDG rules want the runtime folder open to its owner alone, and Qt complains about wider
    // permissions.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_environment.insert(QStringLiteral("HOME"), home.path());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                         home.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                         home.filePath(QStringLiteral("runtime")));
    // A platform already chosen in the caller's environment is kept, so a run can be watched on a
    // real display.
    if (!m_environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // LC_ALL overrides the other locale variables, so number and date formats do not vary with the
    // machine.
    m_environment.insert(QStringLiteral("LANG"), QStringLiteral("en_AU.UTF-8"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_AU.UTF-8"));
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            &ApplicationProcess::readChannels);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ApplicationProcess::readChannels);
}

ApplicationProcess::~ApplicationProcess()
{
    kill();
    // The connection's socket must go before the process object it may still be reading from.
    m_connection.reset();
}

QString ApplicationProcess::dataPath(const QString &name) const
{
    const QString folder = m_home.filePath(QStringLiteral("data/Zelkor/Halvoran"));
    return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}

QString ApplicationProcess::settingsPath() const
{
    return m_home.filePath(QStringLiteral("config/Zelkor/Halvoran.conf"));
}

// Returns false so that a bool method can record its reason and leave in one statement. A later
// success does not clear the text, so read it only after a failure.
bool ApplicationProcess::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

// Reading drains the process's own buffers, so the text is gathered here. A restart does not empty
// it: the output of both runs stays, one after the other.
void ApplicationProcess::readChannels()
{
    m_stdout += m_process.readAllStandardOutput();
    m_stderr += m_process.readAllStandardError();
}

// Reads first, to include output that arrived since the event loop last ran.
QByteArray ApplicationProcess::standardError()
{
    readChannels();
    return m_stderr;
}

QByteArray ApplicationProcess::standardOutput()
{
    readChannels();
    return m_stdout;
}

// A process that is still starting counts as running too.
bool ApplicationProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool ApplicationProcess::start(const QStringList &arguments, int timeoutMs)
{
    if (isRunning())
        return fail(QStringLiteral("already running"));
    const QString socket = m_home.filePath(QStringLiteral("qmldebug.sock"));
    // A second start in the same home (a restart) listens on the socket file of the first.
    m_connection.reset();
    QLocalServer::removeServer(socket);
    m_connection = std::make_unique<QQmlDebugConnection>();
    m_client = new QQmlEngineDebugClient(m_connection.get());
    connect(m_client, &QQmlEngineDebugClient::result, this, [this] { m_resultArrived = true; });
    // Must listen before the child starts, because the child is the side that connects to this
    // socket. The "block" option below holds the child until the debugger is attached.
    m_connection->startLocalServer(socket);

    m_process.setProcessEnvironment(m_environment);
    // Only the engine debugger: the native debugger service leaks an object per QML engine, and
    // every window of the application has an engine of its own.
    m_process.start(
        m_program,
        QStringList {
            QStringLiteral("-qmljsdebugger=file:%1,block,services:QmlDebugger").arg(socket) }
            + arguments);
    if (!m_process.waitForStarted(10000))
        return fail(
            QStringLiteral("could not start %1: %2").arg(m_program, m_process.errorString()));

    // Starts only once the process is up, and both phases below share it: with 20000 ms, a service
    // enabled after 3 s leaves about 17 s for the window to load.
    QDeadlineTimer deadline(timeoutMs);
    if (!QTest::qWaitFor(
            [this] { return m_client->state() == QQmlDebugClient::Enabled || !isRunning(); },
            int(deadline.remainingTime()))
        || !isRunning()) {
        return fail(QStringLiteral("the child did not reach its QML engine; stderr:\n")
                    + QString::fromLocal8Bit(standardError()));
    }
    // The first engine exists once the service is enabled; its root object comes when the window
    // has loaded its view.
    while (!deadline.hasExpired() && isRunning()) {
        if (findObject(QString()) >= 0)
            return true;
        QTest::qWait(100);
    }
    return fail(QStringLiteral("the first window did not load; stderr:\n")
                + QString::fromLocal8Bit(standardError()));
}

// Clear m_resultArrived before sending the query whose id is passed here, or an earlier answer
// would end the wait at once. A negative id means nothing was sent, and the death of the child
// ends the wait early.
bool ApplicationProcess::waitForResult(qint32 queryId, int timeoutMs)
{
    if (queryId < 0)
        return false;
    return QTest::qWaitFor([this] { return m_resultArrived || !isRunning(); }, timeoutMs)
        && m_resultArrived;
}

QList<QQmlEngineDebugEngineReference> ApplicationProcess::queryEngines(bool *ok)
{
    *ok = false;
    if (!m_client || m_client->state() != QQmlDebugClient::Enabled) {
        fail(QStringLiteral("no debug connection"));
        return {};
    }
    bool sent = false;
    m_resultArrived = false;
    if (!waitForResult(m_client->queryAvailableEngines(&sent), QueryTimeoutMs) || !sent) {
        fail(QStringLiteral("engine query failed"));
        return {};
    }
    *ok = true;
    return m_client->engines();
}

// Returns the debug id of the first match, engine by engine, or -1. An empty name asks for the
// first root object of any window, which is how start() learns that one has loaded.
qint32 ApplicationProcess::findObject(const QString &objectName)
{
    bool sent = false;
    const QList<QQmlEngineDebugEngineReference> engines = queryEngines(&sent);
    if (!sent)
        return -1;
    for (const QQmlEngineDebugEngineReference &engine : engines) {
        m_resultArrived = false;
        // An engine that gives no answer is passed over, so the others still get searched.
        if (!waitForResult(m_client->queryRootContexts(engine, &sent), QueryTimeoutMs))
            continue;
        QList<QQmlEngineDebugObjectReference> roots;
        collectRootObjects(m_client->rootContext(), roots);
        for (const QQmlEngineDebugObjectReference &root : roots) {
            if (objectName.isEmpty())
                return root.debugId;
            m_resultArrived = false;
            // The root listing is not enough to search by name; the recursive query brings the
            // children as well.
            if (!waitForResult(m_client->queryObjectRecursive(root, &sent), QueryTimeoutMs))
                continue;
            // A copy, because the next query replaces the client's object while findInTree's
            // pointer still refers to this one.
            const QQmlEngineDebugObjectReference tree = m_client->object();
            if (const auto *found = findInTree(tree, objectName))
                return found->debugId;
        }
    }
    fail(objectName.isEmpty() ? QStringLiteral("no window has loaded yet")
                              : QStringLiteral("no object named %1").arg(objectName));
    return -1;
}

QVariant ApplicationProcess::evaluate(const QString &expression, const QString &objectName,
                                      bool *ok)
{
    // A failed lookup passes -1 on, which evaluateOn() turns into an invalid value, leaving the
    // lookup's error text in place.
    return evaluateOn(findObject(objectName), expression, ok);
}

QVariant ApplicationProcess::evaluateInWindow(int window, const QString &expression, bool *ok)
{
    return evaluateOn(windowRoot(window), expression, ok);
}

// The window number is a position in the engine list, counted from 0: with two engines, 0 and 1
// are accepted and 2 fails.
qint32 ApplicationProcess::windowRoot(int window)
{
    bool sent = false;
    const QList<QQmlEngineDebugEngineReference> engines = queryEngines(&sent);
    if (!sent)
        return -1;
    if (window < 0 || window >= engines.size()) {
        fail(QStringLiteral("no window %1 (%2 engines)").arg(window).arg(engines.size()));
        return -1;
    }
    m_resultArrived = false;
    if (!waitForResult(m_client->queryRootContexts(engines.at(window), &sent), QueryTimeoutMs)) {
        fail(QStringLiteral("no root context in window %1").arg(window));
        return -1;
    }
    QList<QQmlEngineDebugObjectReference> roots;
    collectRootObjects(m_client->rootContext(), roots);
    if (roots.isEmpty()) {
        fail(QStringLiteral("window %1 has not loaded yet").arg(window));
        return -1;
    }
    return roots.first().debugId;
}

// The `ok` flag may be null. It tells an expression with no value from a query that failed, as
// both return an invalid QVariant.
QVariant ApplicationProcess::evaluateOn(qint32 object, const QString &expression, bool *ok)
{
    if (ok)
        *ok = false;
    if (object < 0)
        return {};
    bool sent = false;
    m_resultArrived = false;
    if (!waitForResult(m_client->queryExpressionResult(object, expression, &sent),
                       QueryTimeoutMs)) {
        fail(QStringLiteral("no answer to %1").arg(expression));
        return {};
    }
    if (ok)
        *ok = true;
    return m_client->resultExpr();
}

bool ApplicationProcess::setProperty(const QString &objectName, const QString &property,
                                     const QVariant &value)
{
    const qint32 object = findObject(objectName);
    if (object < 0)
        return false;
    bool sent = false;
    m_resultArrived = false;
    if (!waitForResult(
            m_client->setBindingForObject(object, property, value, true, QString(), -1, &sent),
            QueryTimeoutMs))
        return fail(QStringLiteral("no answer setting %1").arg(property));
    // An answer only shows that the request was handled; valid() tells whether the property took
    // the value.
    return m_client->valid() || fail(QStringLiteral("could not set %1").arg(property));
}

bool ApplicationProcess::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Looks the object up afresh on each round, so one that appears or is replaced during the wait is
// still found. The expression is evaluated at least once, even with a timeout of zero.
bool ApplicationProcess::waitForValue(const QString &expression, const QVariant &expected,
                                      const QString &objectName, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QVariant last;
    do {
        last = evaluate(expression, objectName);
        if (last == expected)
            return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired() && isRunning());
    return fail(
        QStringLiteral("%1 is %2, not %3").arg(expression, last.toString(), expected.toString()));
}

bool ApplicationProcess::quit(int timeoutMs)
{
    // The expression needs some object as its scope, and any root will do.
    const qint32 root = findObject(QString());
    if (root < 0)
        return false;
    bool sent = false;
    // The answer may never come: the application is on its way out.
    m_client->queryExpressionResult(root, QStringLiteral("Qt.quit()"), &sent);
    if (!sent)
        return fail(QStringLiteral("could not send Qt.quit()"));
    return waitForFinished(timeoutMs);
}

// Waiting spins the event loop, which lets QProcess notice the end; the last read then picks up
// output written just before it.
bool ApplicationProcess::waitForFinished(int timeoutMs)
{
    if (!QTest::qWaitFor([this] { return !isRunning(); }, timeoutMs))
        return fail(QStringLiteral("the child did not end"));
    readChannels();
    return true;
}

// Ends the child at once, without its normal shutdown; use quit() where that matters. Does nothing
// when no child is running.
void ApplicationProcess::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
    readChannels();
}

} // namespace zktest
