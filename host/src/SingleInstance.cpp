#include "SingleInstance.h"

#include <QLocalServer>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int kProbeTimeoutMs = 2000;
constexpr int kReadTimeoutMs = 5000;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_path(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    close();
}

void SingleInstance::close()
{
    if (m_server) {
        m_server->close(); // removes the socket file
        QLocalServer::removeServer(m_path);
        delete m_server;
        m_server = nullptr;
    }
}

bool SingleInstance::probeMeansNoInstance(QLocalSocket::LocalSocketError error)
{
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
}

SingleInstance::Probe SingleInstance::probe(const Launch& self)
{
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        if (sendTo(probe, self))
            return Probe::AnotherRunning;
        std::fprintf(stderr, "zentia: the running instance did not take the launch; starting anyway\n");
        return Probe::Failed;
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
    QLocalServer::removeServer(m_path); // a socket file left behind by a crashed instance
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        std::fprintf(stderr, "zentia: cannot listen on %s (%s); starting without single-instance protection\n",
                     qPrintable(m_path), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return m_role = Role::Unprotected;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return m_role = Role::Primary;
}

SingleInstance::Role SingleInstance::acquire(const Launch& self)
{
    switch (probe(self)) {
    case Probe::AnotherRunning:
        return m_role = Role::Secondary;
    case Probe::Failed:
        return m_role = Role::Unprotected;
    case Probe::NoInstance:
        break;
    }
    return listen();
}

bool SingleInstance::sendTo(QLocalSocket& socket, const Launch& self)
{
    socket.write(encodeLaunch(self));
    if (!socket.waitForBytesWritten(kProbeTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kProbeTimeoutMs);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        auto* buffer = new QByteArray;
        auto* timer = new QTimer(client);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, client, &QLocalSocket::abort);
        timer->start(kReadTimeoutMs);
        connect(client, &QLocalSocket::readyRead, client, [client, buffer] {
            buffer->append(client->readAll());
            if (buffer->size() > kMaxLaunchMessage)
                client->abort();
        });
        connect(client, &QLocalSocket::disconnected, this, [this, client, buffer] {
            buffer->append(client->readAll());
            // A malformed or oversized message is dropped; it must never disturb this instance.
            if (const auto launch = decodeLaunch(*buffer)) {
                m_launches.append(*launch);
                emit launched(*launch);
            }
            delete buffer;
            client->deleteLater();
        });
    }
}
