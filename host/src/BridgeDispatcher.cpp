/*
 * Takes each text message from the page through handle(), which sifts it by size, document id and
 * call id, kind, permission and argument shape, in that order. What passes goes to run(), which
 * calls the command's handler with a context built for that call. Replies and listener callbacks
 * leave through post(), which stamps the document id and hands compact JSON to the send function.
 * The current document id, the listeners and the resources are shared state, renewed together when
 * another document speaks. Functions that may be called later hold a weak handle and the document
 * id they were made for.
 */
#include "BridgeDispatcher.h"

#include "BridgeArgs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <optional>

Q_LOGGING_CATEGORY(lcBridge, "zentia.bridge", QtInfoMsg)

namespace {

// toString() gives an empty string for a value that is not a string, so the explicit isString()
// test is what defines the type. The limit of 64 matches the pattern in addresseeOf().
bool isDocumentId(const QJsonValue& v)
{
    const QString s = v.toString();
    return v.isString() && !s.isEmpty() && s.size() <= 64;
}

struct Addressee {
    QString doc;
    int id;
};

// Whom to answer when a message cannot be taken as it is. The page writes "doc", "kind" and
// "id" first, so they can be read from the head of an oversized or cut-off message without
// parsing the rest.
std::optional<Addressee> addresseeOf(const QString& message)
{
    // A head such as {"doc":"a1","kind":"invoke","id":7, yields a1 and 7; with "id" written first
    // it yields nothing. The closing character class demands something after the digits, so an id
    // cut off in the middle, 12 out of 123, is not taken for a whole one.
    static const QRegularExpression head(QStringLiteral(
        R"re(^\s*\{\s*"doc"\s*:\s*"([^"\\]{1,64})"\s*,\s*"kind"\s*:\s*"[a-z]*"\s*,\s*"id"\s*:\s*([0-9]{1,10})[,}\s])re"));
    const QRegularExpressionMatch m = head.match(QStringView(message).left(256));
    if (!m.hasMatch())
        return std::nullopt;
    // Ten digits can exceed an int: 9999999999 matches the pattern, but toInt() reports failure.
    bool ok = false;
    const int id = m.captured(2).toInt(&ok);
    if (!ok || id < 1)
        return std::nullopt;
    return Addressee{m.captured(1), id};
}

} // namespace

BridgeDispatcher::BridgeDispatcher(QString appOrigin, BridgeServices services, Send send)
    : m_appOrigin(std::move(appOrigin))
    , m_services(std::move(services))
    , m_send(std::move(send))
{
}

void BridgeDispatcher::handle(const InvokeOrigin& origin, const QString& message)
{
    // Used only before m_doc is updated, so the reply must name the document read from the
    // message, not the current one.
    const auto refuseMessage = [&](const QString& why) {
        const auto to = addresseeOf(message);
        qCWarning(lcBridge).noquote() << (to ? "refused" : "dropped") << why;
        if (to)
            reply(to->id, BridgeResult::failure(bridgeerror::kInvalidMessage, why), to->doc);
    };
    if (message.size() > kMaxMessage) {
        refuseMessage(QStringLiteral("a bridge message larger than %1 characters").arg(kMaxMessage));
        return;
    }
    // Text that is not a JSON object becomes an empty object here, so it fails the id checks below
    // without a case of its own.
    const QJsonObject msg = QJsonDocument::fromJson(message.toUtf8()).object();
    const auto id = intArg(msg, "id");
    if (!isDocumentId(msg.value(QLatin1String("doc"))) || !id || *id < 1) {
        refuseMessage(QStringLiteral("a malformed bridge message"));
        return;
    }
    if (msg.value(QLatin1String("kind")).toString() != QLatin1String("invoke")
        || !msg.value(QLatin1String("cmd")).isString()) {
        refuseMessage(QStringLiteral("a bridge message that is not an invoke"));
        return;
    }
    const QString doc = msg.value(QLatin1String("doc")).toString();
    // Only a well-formed invoke gets this far, so a malformed message leaves listeners and
    // resources alone. m_nextRid keeps counting, so a rid from the earlier document does not point
    // at a resource of the new one.
    if (doc != m_doc) {
        m_events.clear();
        m_resources.clear();
        m_doc = doc;
    }

    const QString command = msg.value(QLatin1String("cmd")).toString();
    const InvokeVerdict verdict = decideInvoke(origin, m_appOrigin, command);
    if (verdict != InvokeVerdict::Allowed) {
        const QString text = verdictMessage(verdict, command);
        qCWarning(lcBridge).noquote() << "refused:" << text << "from" << origin.pageUrl.toString(QUrl::RemoveQuery);
        reply(*id,
              BridgeResult::failure(verdict == InvokeVerdict::UnknownCommand ? bridgeerror::kUnknownCommand
                                                                             : bridgeerror::kPermissionDenied,
                                    text));
        return;
    }
    const QJsonValue args = msg.value(QLatin1String("args"));
    // Absent and null both mean no arguments. A list or a string must be stopped here, because
    // toObject() would quietly turn it into an empty object.
    if (!args.isObject() && !args.isUndefined() && !args.isNull()) {
        reply(*id, BridgeResult::failure(bridgeerror::kInvalidArgs, QStringLiteral("arguments must be an object")));
        return;
    }
    const BridgeResult result = run(command, args.toObject(), *id);
    // The handler has taken a deferred reply that will answer under this id; replying here too
    // would answer the call twice.
    if (result.pending)
        return;
    if (!result.ok)
        qCInfo(lcBridge).noquote() << command << "failed:" << result.message;
    reply(*id, result);
}

BridgeResult BridgeDispatcher::run(const QString& command, const QJsonObject& args, int id)
{
    // decideInvoke() allowed it, so the row exists and is granted, and granted rows have a handler.
    const BridgeCommand* row = findBridgeCommand(command);
    CommandContext context{
        m_services, m_events, m_resources,
        [this](const QString& event, const QJsonValue& payload, const QString& target) {
            emitEvent(event, payload, target);
        },
        [this, command, id] {
            // A reload in between makes the reply one for a document that is gone.
            std::weak_ptr<BridgeDispatcher*> self = m_self;
            // Copied now and compared when the result arrives: if a1 asked and b2 is current by
            // then, the reply is dropped.
            const QString doc = m_doc;
            return std::function<void(const BridgeResult&)>([self, doc, command, id](const BridgeResult& result) {
                const auto alive = self.lock();
                if (!alive || (*alive)->m_doc != doc)
                    return;
                if (!result.ok)
                    qCInfo(lcBridge).noquote() << command << "failed:" << result.message;
                (*alive)->reply(id, result, doc);
            });
        },
        // Called later too (an update check answers asynchronously), so it
        // holds the dispatcher weakly and only for the same document.
        [self = std::weak_ptr<BridgeDispatcher*>(m_self), doc = m_doc](std::shared_ptr<void> object,
                                                                       const QString& kind) {
            const auto alive = self.lock();
            // Real rids start at 1, so -1 can't be mistaken for one; checkUpdate() tests for it.
            if (!alive || (*alive)->m_doc != doc)
                return -1;
            return (*alive)->addResource(std::move(object), kind);
        },
        [this] {
            std::weak_ptr<BridgeDispatcher*> self = m_self;
            const QString doc = m_doc;
            return std::function<void(int, const QJsonValue&)>([self, doc](int callback, const QJsonValue& payload) {
                const auto alive = self.lock();
                if (!alive || (*alive)->m_doc != doc)
                    return;
                (*alive)->post(QJsonObject{{QStringLiteral("kind"), QStringLiteral("callback")},
                                           {QStringLiteral("callback"), callback},
                                           {QStringLiteral("payload"), payload}},
                               doc);
            });
        }};
    return row->run(context, args);
}

// The stored pointer has lost its type, so kind must tell a handler what it may cast back to.
int BridgeDispatcher::addResource(std::shared_ptr<void> resource, QString kind)
{
    const int rid = m_nextRid++;
    m_resources.insert(rid, {std::move(resource), std::move(kind)});
    return rid;
}

void BridgeDispatcher::emitEvent(const QString& event, const QJsonValue& payload, const QString& target)
{
    for (const EventHub::Listener& l : m_events.listenersFor(event, target)) {
        post(QJsonObject{
            {QStringLiteral("kind"), QStringLiteral("callback")},
            {QStringLiteral("callback"), l.callback},
            {QStringLiteral("payload"),
             QJsonObject{
                 {QStringLiteral("event"), event}, {QStringLiteral("id"), l.id}, {QStringLiteral("payload"), payload}}},
        });
    }
}

// Not for pending results: later() has ok set, so it would go out as a success with null data.
void BridgeDispatcher::reply(int id, const BridgeResult& result, const QString& doc)
{
    QJsonObject msg{{QStringLiteral("kind"), QStringLiteral("reply")},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("ok"), result.ok}};
    if (result.ok) {
        msg.insert(QStringLiteral("data"), result.data);
    } else {
        msg.insert(QStringLiteral("code"), result.code);
        msg.insert(QStringLiteral("message"), result.message);
    }
    post(std::move(msg), doc);
}

void BridgeDispatcher::post(QJsonObject message, const QString& doc)
{
    message.insert(QStringLiteral("doc"), doc);
    m_send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}
