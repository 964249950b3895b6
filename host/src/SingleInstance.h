#pragma once

#include "LaunchMessage.h"

#include <QList>
#include <QLocalSocket>
#include <QObject>

class QLocalServer;

// Keeps one running instance per user: the first launch listens on a local socket, later
// launches hand their working directory and arguments over to it and leave.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // listening; later launches report here
        Secondary,   // another instance runs and got this launch
        Unprotected, // the socket could not be probed; running without protection
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Probing needs no application object, so a later launch can hand over and leave before
    // the window system is touched; listening needs the event loop's thread set up.
    enum class Probe { AnotherRunning, NoInstance, Failed };
    Probe probe(const Launch& self);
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

    QString m_path;
    QLocalServer* m_server = nullptr;
    Role m_role = Role::Unprotected;
    QList<Launch> m_launches;
};
