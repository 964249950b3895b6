#pragma once

#include <QList>
#include <QString>

// Page listeners of Host events, for one page document. A listener names its event, a target
// ("any" or a window label) and the page callback that receives the event.
class EventHub {
public:
    struct Listener {
        int id;
        QString event;
        QString target;
        int callback;
    };

    static bool isValidEventName(const QString& name);

    int listen(const QString& event, const QString& target, int callback);
    bool unlisten(const QString& event, int id);
    // Listeners that an event sent to `target` reaches; an empty target reaches every listener.
    QList<Listener> listenersFor(const QString& event, const QString& target = {}) const;
    qsizetype size() const { return m_listeners.size(); }
    void clear() { m_listeners.clear(); }

private:
    QList<Listener> m_listeners;
    int m_nextId = 1;
};
