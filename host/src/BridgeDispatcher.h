#pragma once

#include "BridgeCommands.h"
#include "BridgeResult.h"
#include "EventHub.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

// The Host's half of the bridge, without the web engine: takes the page's messages, checks
// each invoke against the permission set, runs the command's handler and answers through `send`.
//
// Page to Host:  {"doc", "kind":"invoke", "id", "cmd", "args"}
// Host to page:  {"doc", "kind":"reply", "id", "ok":true, "data"}
//                {"doc", "kind":"reply", "id", "ok":false, "code", "message"}
//                {"doc", "kind":"callback", "callback", "payload"}
// `doc` names the page document; listeners and resources belong to one document and are
// dropped when another one starts talking (a reload), so stale callback ids are never called.
class BridgeDispatcher {
public:
    using Send = std::function<void(const QString& message)>;

    BridgeDispatcher(QString appOrigin, BridgeServices services, Send send);

    void handle(const InvokeOrigin& origin, const QString& message);

    // Sends an event to the listeners of the current document; an empty target reaches all.
    void emitEvent(const QString& event, const QJsonValue& payload, const QString& target = {});

    qsizetype listenerCount() const { return m_events.size(); }
    int addResource(std::shared_ptr<void> resource, QString kind);

    static constexpr const char* kNewDeepLinkEvent = "deep-link://new-url";
    // Larger messages are refused unread; the page checks the same limit before sending.
    static constexpr qsizetype kMaxMessage = 4 << 20;

private:
    BridgeResult run(const QString& command, const QJsonObject& args, int id);
    void reply(int id, const BridgeResult& result, const QString& doc);
    void reply(int id, const BridgeResult& result) { reply(id, result, m_doc); }
    void post(QJsonObject message, const QString& doc);
    void post(QJsonObject message) { post(std::move(message), m_doc); }

    QString m_appOrigin;
    BridgeServices m_services;
    Send m_send;
    QString m_doc;
    EventHub m_events;
    QHash<int, BridgeResource> m_resources;
    int m_nextRid = 1;
    // Deferred replies hold a weak reference, so one arriving after the dispatcher is gone is dropped.
    std::shared_ptr<BridgeDispatcher*> m_self = std::make_shared<BridgeDispatcher*>(this);
};
