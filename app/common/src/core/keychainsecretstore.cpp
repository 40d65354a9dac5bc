/*
 * Makes the keychain library's asynchronous jobs look like blocking calls. Each operation creates
 * a job, hands it to runJob and turns the outcome into a result or an error text. Ownership
 * depends on runJob's answer: after true the caller reads the job and deletes it, after false the
 * job must not be touched again.
 */
#include "keychainsecretstore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// Runs the job to its end or until the timeout. Returns false on timeout; the job then deletes
// itself whenever the vault answers, so nothing here is left pointing at it.
bool runJob(QKeychain::Job *job, int timeoutMs)
{
    // The job has to outlive its finished signal, because the caller still reads its error and
    // data.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    // With the loop as context, the connection ends when the loop is destroyed, so a late answer
    // cannot write to the local variables captured here.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    job->start();
    // A job that finished inside start() has already called quit(), and exec() would then wait for
    // the whole timeout. User input is held back while waiting, but timers and other events still
    // run and may re-enter the caller.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Tests the flag, not what ended the loop, so an answer arriving together with the timeout
    // still counts.
    if (!finished) {
        job->setAutoDelete(true);
        return false;
    }
    return true;
}

QString timeoutText(int timeoutMs)
{
    return QStringLiteral("the credential store did not answer within %1 ms").arg(timeoutMs);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service))
    , m_timeoutMs(timeoutMs)
{
}

SecretStore::ReadResult KeychainSecretStore::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    ReadResult result;
    // On timeout the status keeps its initial value and the error text is set.
    if (!runJob(job, m_timeoutMs)) {
        result.error = timeoutText(m_timeoutMs);
        return result;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = Status::Found;
        result.value = job->textData();
        break;
    // A missing entry is an ordinary answer with its own status and no error text.
    case QKeychain::EntryNotFound:
        result.status = Status::NotFound;
        break;
    default:
        result.error = job->errorString();
        break;
    }
    delete job;
    return result;
}

// The error pointer may be null, and its text is left alone on success.
bool KeychainSecretStore::write(const QString &key, const QString &value, QString *error)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    if (!runJob(job, m_timeoutMs)) {
        if (error)
            *error = timeoutText(m_timeoutMs);
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    if (!ok && error)
        *error = job->errorString();
    delete job;
    return ok;
}

bool KeychainSecretStore::remove(const QString &key, QString *error)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    if (!runJob(job, m_timeoutMs)) {
        if (error)
            *error = timeoutText(m_timeoutMs);
        return false;
    }
    // Removing an entry that does not exist counts as success, so the call can be repeated.
    const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    if (!ok && error)
        *error = job->errorString();
    delete job;
    return ok;
}
