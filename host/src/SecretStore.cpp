/*
 * Runs each read, write or delete as its own qtkeychain job and reports back once, when that job
 * finishes. The three methods only set a job up; runJob starts it, maps its error through
 * outcomeOf and lets secretrules::answerFor word the answer. Calls share nothing but the service
 * name.
 */
#include "SecretStore.h"

#include "SecretRules.h"
#include "StartupTrace.h"

#include <qt6keychain/keychain.h>

namespace {

using secretrules::StoreOperation;
using secretrules::StoreOutcome;

StoreOutcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return StoreOutcome::Done;
    case QKeychain::EntryNotFound:
        return StoreOutcome::NotFound;
    case QKeychain::CouldNotDeleteEntry:
        return StoreOutcome::CouldNotDelete;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return StoreOutcome::Denied;
    case QKeychain::NoBackendAvailable:
        return StoreOutcome::NoBackend;
    case QKeychain::NotImplemented:
        return StoreOutcome::NotSupported;
    case QKeychain::OtherError:
        break;
    }
    return StoreOutcome::Other;
}

// Runs a job and answers once it finishes; the job deletes itself afterwards.
void runJob(QKeychain::Job* job, StoreOperation operation, SecretStore::Done done)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // Connected before start(), so the finish cannot be missed. The job is also the context
    // object, so the connection ends with it.
    QObject::connect(
        job, &QKeychain::Job::finished, job, [operation, done = std::move(done)](QKeychain::Job* finished) {
            QString value;
            // The cast holds only because read() alone passes StoreOperation::Read, and it passes
            // a ReadPasswordJob. After an error the value stays empty.
            if (operation == StoreOperation::Read && finished->error() == QKeychain::NoError)
                value = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
            done(secretrules::answerFor(operation, outcomeOf(finished->error()),
                                        finished->error() == QKeychain::NoError ? QString() : finished->errorString(),
                                        value));
        });
    job->start();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
{
}

void KeychainSecretStore::read(const QString& key, Done done)
{
    // The store is the job's parent, so a job still pending when the store is destroyed goes with
    // it and its `done` is not called.
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(key);
    runJob(job, StoreOperation::Read, [done = std::move(done)](const BridgeResult& result) {
        // Marked before `done` runs, so the trace leaves out the time the caller spends on the
        // answer. Failed reads are marked too.
        startuptrace::mark("credential store read answered");
        done(result);
    });
}

void KeychainSecretStore::write(const QString& key, const QString& value, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(key);
    job->setTextData(value);
    runJob(job, StoreOperation::Write, std::move(done));
}

void KeychainSecretStore::remove(const QString& key, Done done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    runJob(job, StoreOperation::Delete, std::move(done));
}
