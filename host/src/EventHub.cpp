/*
 * Keeps a flat list of listeners in the order they were added; listen hands out the id that
 * unlisten needs, and listenersFor picks the ones an event reaches.
 */
#include "EventHub.h"

bool EventHub::isValidEventName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (QChar c : name) {
        // Plain ASCII ranges, so letters such as "é" are refused.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

int EventHub::listen(const QString& event, const QString& target, int callback)
{
    // Ids are not reused, even after clear(), so a stale id cannot remove a newer listener.
    const int id = m_nextId++;
    m_listeners.append({id, event, target, callback});
    return id;
}

bool EventHub::unlisten(const QString& event, int id)
{
    return m_listeners.removeIf([&](const Listener& l) { return l.id == id && l.event == event; }) > 0;
}

QList<EventHub::Listener> EventHub::listenersFor(const QString& event, const QString& target) const
{
    QList<Listener> out;
    for (const Listener& l : m_listeners) {
        if (l.event != event)
            continue;
        // An event for "main" reaches listeners of "any" and "main" but none of another label.
        if (target.isEmpty() || l.target == QLatin1String("any") || l.target == target)
            out.append(l);
    }
    return out;
}
