/*
 * Lets the first launch of a user listen on a local socket and makes later ones send it their
 * launch and stop. acquire() probes first and calls listen() only when nobody answers; a lock file
 * then settles the race between launches that both found nobody. The loser goes back to probing
 * until the winner's socket is up. On the listening side each connection carries one launch, which
 * is complete when the sender disconnects.
 */
#include "SingleInstance.h"

#include "PrivateFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kProbeTimeoutMs = 2000;
constexpr int kReadTimeoutMs = 5000;
// How long a launch that lost the race to listen waits for the winner's socket.
constexpr int kOtherPrimaryWaitMs = 5000;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : SingleInstance(std::move(socketPath), static_cast<unsigned>(::getuid()), parent)
{
}

SingleInstance::SingleInstance(QString socketPath, unsigned userId, QObject* parent)
    : QObject(parent)
    , m_path(std::move(socketPath))
    , m_userId(userId)
{
}

SingleInstance::~SingleInstance()
{
    close();
}

void SingleInstance::close()
{
    // The lock goes last. Released earlier, it would let a new launch start listening on this
    // path, and removeServer() would then delete that launch's socket file.
    if (m_server) {
        m_server->close(); // removes the socket file
        QLocalServer::removeServer(m_path);
        delete m_server;
        m_server = nullptr;
    }
    m_lock.reset(); // unlocks
}

bool SingleInstance::probeMeansNoInstance(QLocalSocket::LocalSocketError error)
{
    // The first error means there is no socket file, the second that a file exists but no process
    // listens on it. Other errors, such as a timeout, do not prove that nobody is there.
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
}

SingleInstance::Probe SingleInstance::probe(const Launch& self)
{
    // Kept because waitForOtherPrimary() probes again with the same launch; listen() therefore
    // needs an earlier probe().
    m_self = self;
    // The folder is checked before connecting, so nothing is sent through a path that others could
    // control.
    switch (ensurePrivateFolder(QFileInfo(m_path).absolutePath(), m_userId)) {
    case PrivateFolder::Ready:
        break;
    case PrivateFolder::NotPrivate:
        std::fprintf(stderr, "zentia: %s is not a folder of this user's own (mode 0700); remove it and start again\n",
                     qPrintable(QFileInfo(m_path).absolutePath()));
        return Probe::UnsafeFolder;
    case PrivateFolder::CannotCreate:
        std::fprintf(stderr, "zentia: cannot create %s; starting without single-instance protection\n",
                     qPrintable(QFileInfo(m_path).absolutePath()));
        return Probe::Failed;
    }

    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        // Arguments may carry sign-in codes from deep links: they go to this user's own process only.
        const long long peer = peerUserId(probe.socketDescriptor());
        if (peer != static_cast<long long>(m_userId)) {
            std::fprintf(stderr, "zentia: the process on %s is not this user's; nothing was handed over\n",
                         qPrintable(m_path));
            return Probe::HandOverFailed;
        }
        // From here on somebody is known to listen, so a failure is HandOverFailed and not Failed:
        // the caller must not start a second instance.
        if (sendTo(probe, self))
            return Probe::AnotherRunning;
        std::fprintf(stderr, "zentia: the running instance did not take the launch\n");
        return Probe::HandOverFailed;
    }
    if (!probeMeansNoInstance(probe.error())) {
        std::fprintf(stderr, "zentia: single-instance probe failed (%s); starting without it\n",
                     qPrintable(probe.errorString()));
        return Probe::Failed;
    }
    return Probe::NoInstance;
}

SingleInstance::Role SingleInstance::listen()
{
    // The lock decides which of two launches that both found nobody becomes the instance; the
    // other must not remove the winner's socket. A lock left by a crashed instance is stale
    // (its process is gone) and is taken over.
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Zero turns off expiry by age. The lock is held for the whole run, and with Qt's default of
    // 30 seconds it could be taken for stale while its owner still runs.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // LockFailedError means another process holds the lock. Other errors, such as a folder
        // that cannot be written, say nothing about another instance, so the launch goes on
        // unprotected.
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (held)
            return m_role = waitForOtherPrimary();
        std::fprintf(stderr, "zentia: cannot lock %s.lock; starting without single-instance protection\n",
                     qPrintable(m_path));
        return m_role = Role::Unprotected;
    }

    QLocalServer::removeServer(m_path); // a socket file left behind by a crashed instance
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        std::fprintf(stderr, "zentia: cannot listen on %s (%s); starting without single-instance protection\n",
                     qPrintable(m_path), qPrintable(m_server->errorString()));
        // The lock is given up along with the server; kept, it would make later launches wait for
        // a socket that never appears.
        delete m_server;
        m_server = nullptr;
        m_lock.reset();
        return m_role = Role::Unprotected;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return m_role = Role::Primary;
}

SingleInstance::Role SingleInstance::waitForOtherPrimary()
{
    QElapsedTimer waited;
    waited.start();
    // The limit is checked between probes, so a probe that blocks can run past it.
    while (waited.elapsed() < kOtherPrimaryWaitMs) {
        switch (probe(m_self)) {
        case Probe::AnotherRunning:
            return Role::Secondary;
        case Probe::NoInstance:
            QThread::msleep(50); // the winner holds the lock but is not listening yet
            continue;
        // acquire() turns Failed into Unprotected, but here the held lock shows that another
        // instance exists, so this launch is refused.
        case Probe::Failed:
        case Probe::HandOverFailed:
        case Probe::UnsafeFolder:
            return Role::Refused;
        }
    }
    std::fprintf(stderr, "zentia: another instance is starting but does not answer; nothing was started\n");
    return Role::Refused;
}

SingleInstance::Role SingleInstance::acquire(const Launch& self)
{
    switch (probe(self)) {
    case Probe::AnotherRunning:
        return m_role = Role::Secondary;
    case Probe::Failed:
        return m_role = Role::Unprotected;
    case Probe::HandOverFailed:
    case Probe::UnsafeFolder:
        return m_role = Role::Refused;
    case Probe::NoInstance:
        break;
    }
    return listen();
}

bool SingleInstance::sendTo(QLocalSocket& socket, const Launch& self)
{
    // Disconnecting is part of the message, as the receiver decodes only then. True means the
    // bytes were written and the socket closed, not that the launch was understood.
    socket.write(encodeLaunch(self));
    if (!socket.waitForBytesWritten(kProbeTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kProbeTimeoutMs);
}

void SingleInstance::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        if (peerUserId(client->socketDescriptor()) != static_cast<long long>(m_userId)) {
            client->abort(); // only this user's own launches may hand anything over
            client->deleteLater();
            continue;
        }
        // Shared by the two handlers below and freed by the disconnected one, which also runs
        // after an abort.
        auto* buffer = new QByteArray;
        auto* timer = new QTimer(client);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, client, &QLocalSocket::abort);
        // Started once and not renewed by incoming data, so it limits the whole connection to five
        // seconds. As a child of the client it goes with it.
        timer->start(kReadTimeoutMs);
        connect(client, &QLocalSocket::readyRead, client, [client, buffer] {
            // abort() can run the disconnected handler before it returns, and that frees the
            // buffer, so it has to stay the last step here.
            buffer->append(client->readAll());
            if (buffer->size() > kMaxLaunchMessage)
                client->abort();
        });
        connect(client, &QLocalSocket::disconnected, this, [this, client, buffer] {
            buffer->append(client->readAll());
            // A malformed or oversized message is dropped; it must never disturb this instance.
            if (const auto launch = decodeLaunch(*buffer)) {
                // Added to the list before the signal, so a slot that reads launches() already
                // finds it.
                m_launches.append(*launch);
                emit launched(*launch);
            }
            delete buffer;
            // Deferred because this runs inside one of the client's own signals.
            client->deleteLater();
        });
    }
}
