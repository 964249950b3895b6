#include "BridgeHandlers.h"

#include "BridgeArgs.h"
#include "DeepLinks.h"
#include "Opener.h"
#include "SecretRules.h"
#include "SecretStore.h"

#include <QJsonArray>
#include <QLoggingCategory>

// Listener bookkeeping, off by default: QT_LOGGING_RULES="zentia.bridge.events.debug=true".
Q_LOGGING_CATEGORY(lcEvents, "zentia.bridge.events", QtWarningMsg)

namespace {

bool isAbsent(const QJsonValue& v)
{
    return v.isUndefined() || v.isNull();
}

BridgeResult missing(const char* name)
{
    return BridgeResult::failure(bridgeerror::kInvalidArgs,
                                 QStringLiteral("missing or invalid argument %1").arg(QLatin1String(name)));
}

BridgeResult emitWith(CommandContext& context, const QJsonObject& args, const QString& target)
{
    const auto event = stringArg(args, "event");
    if (!event || !EventHub::isValidEventName(*event))
        return missing("event");
    context.emitEvent(*event, args.value(QLatin1String("payload")), target);
    return BridgeResult::success();
}

// The checks every credential-store command shares: a store to ask, and a key the page may use.
std::optional<BridgeResult> secretRefusal(CommandContext& context, const std::optional<QString>& key)
{
    if (!key)
        return missing("key");
    if (!secretrules::isAllowedKey(*key))
        return BridgeResult::failure(bridgeerror::kPermissionDenied,
                                     QStringLiteral("the credential store keeps no entry %1 for the page").arg(*key));
    if (!context.services.secrets)
        return BridgeResult::failure(secretrules::kUnavailable, QStringLiteral("no credential store in this build"));
    return std::nullopt;
}

void logListeners(const EventHub& events, const QString& event)
{
    qCDebug(lcEvents).noquote() << "listeners of" << event << events.listenersFor(event).size();
}

} // namespace

namespace bridgehandlers {

BridgeResult openUrl(CommandContext& context, const QJsonObject& args)
{
    const auto url = stringArg(args, "url");
    if (!url)
        return missing("url");
    if (!isAbsent(args.value(QLatin1String("with"))))
        return BridgeResult::failure(bridgeerror::kServiceFailed,
                                     QStringLiteral("opening with a chosen application is not supported"));
    return context.services.opener->openUrl(*url);
}

BridgeResult revealItemInDir(CommandContext& context, const QJsonObject& args)
{
    const auto path = stringArg(args, "path");
    return path ? context.services.opener->revealItem(*path) : missing("path");
}

BridgeResult currentDeepLinks(CommandContext& context, const QJsonObject&)
{
    const QStringList& current = context.services.deepLinks->current();
    return BridgeResult::success(current.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(QJsonArray::fromStringList(current)));
}

BridgeResult listen(CommandContext& context, const QJsonObject& args)
{
    const auto event = stringArg(args, "event");
    const auto handler = intArg(args, "handler");
    const QString target = args.value(QLatin1String("target")).toString(QStringLiteral("any"));
    if (!event || !EventHub::isValidEventName(*event))
        return missing("event");
    if (!handler)
        return missing("handler");
    const int id = context.events.listen(*event, target, *handler);
    logListeners(context.events, *event);
    return BridgeResult::success(id);
}

BridgeResult unlisten(CommandContext& context, const QJsonObject& args)
{
    const auto event = stringArg(args, "event");
    const auto eventId = intArg(args, "eventId");
    if (!event)
        return missing("event");
    if (!eventId)
        return missing("eventId");
    context.events.unlisten(*event, *eventId);
    logListeners(context.events, *event);
    return BridgeResult::success();
}

BridgeResult emitToAll(CommandContext& context, const QJsonObject& args)
{
    return emitWith(context, args, {});
}

BridgeResult emitToTarget(CommandContext& context, const QJsonObject& args)
{
    const auto target = stringArg(args, "target");
    if (!target || target->isEmpty())
        return missing("target");
    return emitWith(context, args, *target);
}

BridgeResult closeResource(CommandContext& context, const QJsonObject& args)
{
    const auto rid = intArg(args, "rid");
    if (!rid)
        return missing("rid");
    if (!context.resources.remove(*rid))
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no resource with id %1").arg(*rid));
    return BridgeResult::success();
}

BridgeResult checkUpdate(CommandContext&, const QJsonObject& args)
{
    const QJsonValue headers = args.value(QLatin1String("headers"));
    if (!isAbsent(headers) && !headers.isArray())
        return missing("headers");
    // No update source is configured yet: there is never an update to offer.
    return BridgeResult::success();
}

BridgeResult runPendingUpdate(CommandContext& context, const QJsonObject& args)
{
    const auto rid = intArg(args, "rid");
    if (!rid)
        return missing("rid");
    const auto it = context.resources.constFind(*rid);
    if (it == context.resources.constEnd() || it->kind != QLatin1String("update"))
        return BridgeResult::failure(bridgeerror::kServiceFailed,
                                     QStringLiteral("no pending update with id %1").arg(*rid));
    return BridgeResult::failure(bridgeerror::kServiceFailed,
                                 QStringLiteral("installing updates is not available in this build"));
}

BridgeResult exit(CommandContext& context, const QJsonObject& args)
{
    const auto code = intArg(args, "code");
    if (!code)
        return missing("code");
    context.services.exit(*code);
    return BridgeResult::success();
}

BridgeResult restart(CommandContext& context, const QJsonObject&)
{
    context.services.restart();
    return BridgeResult::success();
}

BridgeResult profileOffTheRecord(CommandContext& context, const QJsonObject&)
{
    // Without the profile to ask, the page must not take a guess for an answer.
    if (!context.services.profileOffTheRecord)
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("the web profile is not known"));
    return BridgeResult::success(context.services.profileOffTheRecord());
}

BridgeResult readSecret(CommandContext& context, const QJsonObject& args)
{
    const auto key = stringArg(args, "key");
    if (auto refused = secretRefusal(context, key))
        return *refused;
    context.services.secrets->read(*key, context.deferReply());
    return BridgeResult::later();
}

BridgeResult writeSecret(CommandContext& context, const QJsonObject& args)
{
    const auto key = stringArg(args, "key");
    if (auto refused = secretRefusal(context, key))
        return *refused;
    const auto value = stringArg(args, "value");
    if (!value)
        return missing("value");
    if (const auto problem = secretrules::valueProblem(*value))
        return BridgeResult::failure(bridgeerror::kInvalidArgs, *problem);
    context.services.secrets->write(*key, *value, context.deferReply());
    return BridgeResult::later();
}

BridgeResult deleteSecret(CommandContext& context, const QJsonObject& args)
{
    const auto key = stringArg(args, "key");
    if (auto refused = secretRefusal(context, key))
        return *refused;
    context.services.secrets->remove(*key, context.deferReply());
    return BridgeResult::later();
}

} // namespace bridgehandlers
