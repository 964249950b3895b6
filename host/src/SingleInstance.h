#pragma once

#include "LaunchMessage.h"

#include <QList>
#include <QLocalSocket>
#include <QObject>

#include <memory>

class QLocalServer;
class QLockFile;

// Keeps one running instance per user: the first launch listens on a local socket, later
// launches hand their working directory and arguments over to it and leave.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // listening; later launches report here
        Secondary,   // another instance runs and got this launch
        Unprotected, // the socket could not be probed; running without protection
        Refused,     // another instance runs but could not take this launch: start nothing
    };

    // `userId` is whom the socket's folder and every peer must belong to (the process's own
    // user outside tests).
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    SingleInstance(QString socketPath, unsigned userId, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Probing needs no application object, so a later launch can hand over and leave before
    // the window system is touched; listening needs the event loop's thread set up.
    enum class Probe {
        AnotherRunning, // handed over
        NoInstance,     // nobody listens: this launch may listen
        Failed,         // the socket cannot be used at all: start without protection
        HandOverFailed, // somebody listens but did not take the launch, or is another user
        UnsafeFolder,   // the socket's folder is not private to the user
    };
    Probe probe(const Launch& self);
    // Listens, unless another launch got there first since the probe: then this launch is
    // handed over to it (Secondary) or refused, never a second primary.
    Role listen();
    Role acquire(const Launch& self); // probe, then listen when nobody runs
    Role role() const { return m_role; }
    // Stops listening and removes the socket (also done on destruction).
    void close();
    QString socketPath() const { return m_path; }

    // Every launch reported by later instances, oldest first (deep links arrive this way).
    const QList<Launch>& launches() const { return m_launches; }

    // What a failed probe means: nobody listens (take over, removing a stale file) or
    // something else is wrong (start without protection).
    static bool probeMeansNoInstance(QLocalSocket::LocalSocketError error);

signals:
    void launched(const Launch& launch);

private:
    void acceptConnections();
    bool sendTo(QLocalSocket& socket, const Launch& self);
    Role waitForOtherPrimary();

    QString m_path;
    unsigned m_userId;
    Launch m_self;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    Role m_role = Role::Unprotected;
    QList<Launch> m_launches;
};
