#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into an orderly QCoreApplication::quit(), so the web profile is
// shut down normally and its last writes to origin storage reach the disk.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    static void onSignal(int);
    static int s_fds[2];
    QSocketNotifier* m_notifier = nullptr;
};
