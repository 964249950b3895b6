#include "BridgeDispatcher.h"

#include "DeepLinks.h"
#include "Opener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcBridge, "zentia.bridge", QtInfoMsg)
// Listener bookkeeping, off by default: QT_LOGGING_RULES="zentia.bridge.events.debug=true".
Q_LOGGING_CATEGORY(lcEvents, "zentia.bridge.events", QtWarningMsg)

namespace {

constexpr qsizetype kMaxMessage = 4 << 20;

bool isDocumentId(const QJsonValue& v)
{
    const QString s = v.toString();
    return v.isString() && !s.isEmpty() && s.size() <= 64;
}

std::optional<int> intArg(const QJsonObject& args, const char* name)
{
    const QJsonValue v = args.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != static_cast<double>(static_cast<int>(d)))
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<QString> stringArg(const QJsonObject& args, const char* name)
{
    const QJsonValue v = args.value(QLatin1String(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

BridgeResult missing(const char* name)
{
    return BridgeResult::failure(bridgeerror::kInvalidArgs, QStringLiteral("missing or invalid argument %1").arg(QLatin1String(name)));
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
    if (message.size() > kMaxMessage) {
        qCWarning(lcBridge) << "dropped an oversized bridge message";
        return;
    }
    const QJsonObject msg = QJsonDocument::fromJson(message.toUtf8()).object();
    const auto id = intArg(msg, "id");
    if (!isDocumentId(msg.value(QLatin1String("doc"))) || msg.value(QLatin1String("kind")).toString() != QLatin1String("invoke")
        || !id) {
        qCWarning(lcBridge) << "dropped a malformed bridge message";
        return;
    }
    const QString doc = msg.value(QLatin1String("doc")).toString();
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
        reply(*id, BridgeResult::failure(verdict == InvokeVerdict::UnknownCommand ? bridgeerror::kUnknownCommand
                                                                                  : bridgeerror::kPermissionDenied,
                                         text));
        return;
    }
    const QJsonValue args = msg.value(QLatin1String("args"));
    if (!args.isObject() && !args.isUndefined() && !args.isNull()) {
        reply(*id, BridgeResult::failure(bridgeerror::kInvalidArgs, QStringLiteral("arguments must be an object")));
        return;
    }
    const BridgeResult result = run(command, args.toObject());
    if (!result.ok)
        qCInfo(lcBridge).noquote() << command << "failed:" << result.message;
    reply(*id, result);
}

BridgeResult BridgeDispatcher::run(const QString& command, const QJsonObject& args)
{
    if (command == QLatin1String("opener.open_url")) {
        const auto url = stringArg(args, "url");
        if (!url)
            return missing("url");
        const QJsonValue with = args.value(QLatin1String("with"));
        if (!with.isUndefined() && !with.isNull())
            return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("opening with a chosen application is not supported"));
        return m_services.opener->openUrl(*url);
    }
    if (command == QLatin1String("opener.reveal_item_in_dir")) {
        const auto path = stringArg(args, "path");
        return path ? m_services.opener->revealItem(*path) : missing("path");
    }
    if (command == QLatin1String("deep_link.get_current")) {
        const QStringList& current = m_services.deepLinks->current();
        return BridgeResult::success(current.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray::fromStringList(current)));
    }
    if (command == QLatin1String("event.listen")) {
        const auto event = stringArg(args, "event");
        const auto handler = intArg(args, "handler");
        const QString target = args.value(QLatin1String("target")).toString(QStringLiteral("any"));
        if (!event || !EventHub::isValidEventName(*event))
            return missing("event");
        if (!handler)
            return missing("handler");
        const int id = m_events.listen(*event, target, *handler);
        qCDebug(lcEvents).noquote() << "listeners of" << *event << m_events.listenersFor(*event).size();
        return BridgeResult::success(id);
    }
    if (command == QLatin1String("event.unlisten")) {
        const auto event = stringArg(args, "event");
        const auto eventId = intArg(args, "eventId");
        if (!event)
            return missing("event");
        if (!eventId)
            return missing("eventId");
        m_events.unlisten(*event, *eventId);
        qCDebug(lcEvents).noquote() << "listeners of" << *event << m_events.listenersFor(*event).size();
        return BridgeResult::success();
    }
    if (command == QLatin1String("event.emit") || command == QLatin1String("event.emit_to")) {
        const auto event = stringArg(args, "event");
        if (!event || !EventHub::isValidEventName(*event))
            return missing("event");
        QString target;
        if (command == QLatin1String("event.emit_to")) {
            const auto t = stringArg(args, "target");
            if (!t || t->isEmpty())
                return missing("target");
            target = *t;
        }
        emitEvent(*event, args.value(QLatin1String("payload")), target);
        return BridgeResult::success();
    }
    if (command == QLatin1String("resources.close")) {
        const auto rid = intArg(args, "rid");
        if (!rid)
            return missing("rid");
        if (!m_resources.remove(*rid))
            return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no resource with id %1").arg(*rid));
        return BridgeResult::success();
    }
    if (command == QLatin1String("update.check")) {
        const QJsonValue headers = args.value(QLatin1String("headers"));
        if (!headers.isUndefined() && !headers.isNull() && !headers.isArray())
            return missing("headers");
        // No update source is configured yet: there is never an update to offer.
        return BridgeResult::success();
    }
    if (command.startsWith(QLatin1String("update."))) {
        const auto rid = intArg(args, "rid");
        if (!rid)
            return missing("rid");
        const auto it = m_resources.constFind(*rid);
        if (it == m_resources.constEnd() || it->kind != QLatin1String("update"))
            return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no pending update with id %1").arg(*rid));
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("installing updates is not available in this build"));
    }
    if (command == QLatin1String("process.exit")) {
        const auto code = intArg(args, "code");
        if (!code)
            return missing("code");
        m_services.exit(*code);
        return BridgeResult::success();
    }
    if (command == QLatin1String("process.restart")) {
        m_services.restart();
        return BridgeResult::success();
    }
    return BridgeResult::failure(bridgeerror::kUnknownCommand, QStringLiteral("unknown command %1").arg(command));
}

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
            {QStringLiteral("payload"), QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("id"), l.id}, {QStringLiteral("payload"), payload}}},
        });
    }
}

void BridgeDispatcher::reply(int id, const BridgeResult& result)
{
    QJsonObject msg{{QStringLiteral("kind"), QStringLiteral("reply")}, {QStringLiteral("id"), id}, {QStringLiteral("ok"), result.ok}};
    if (result.ok) {
        msg.insert(QStringLiteral("data"), result.data);
    } else {
        msg.insert(QStringLiteral("code"), result.code);
        msg.insert(QStringLiteral("message"), result.message);
    }
    post(std::move(msg));
}

void BridgeDispatcher::post(QJsonObject message)
{
    message.insert(QStringLiteral("doc"), m_doc);
    m_send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}
