/*
 * Carries out the commands the dispatcher has let through. Handlers read their arguments from the
 * JSON object, turn bad ones down with a failure, and work through the services, listeners and
 * resources in the context. Quick operations return their result at once; the update and
 * credential-store ones pass a deferred reply to the service and return later(). An update takes
 * two calls: checkUpdate() stores the offer as a resource and gives the page its rid, and
 * downloadAndInstallUpdate() finds the offer again by that rid.
 */
#include "BridgeHandlers.h"

#include "BridgeArgs.h"
#include "DeepLinks.h"
#include "Opener.h"
#include "SecretRules.h"
#include "SecretStore.h"
#include "StartDocument.h"
#include "StartupTrace.h"
#include "Updater.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>

// Listener bookkeeping, off by default: QT_LOGGING_RULES="zentia.bridge.events.debug=true".
Q_LOGGING_CATEGORY(lcEvents, "zentia.bridge.events", QtWarningMsg)

namespace {

// A key left out reads as undefined, so it counts the same as an explicit null. Empty values such
// as "" or [] are present and go on to the caller's own checks.
bool isAbsent(const QJsonValue& v)
{
    return v.isUndefined() || v.isNull();
}

BridgeResult missing(const char* name)
{
    return BridgeResult::failure(bridgeerror::kInvalidArgs,
                                 QStringLiteral("missing or invalid argument %1").arg(QLatin1String(name)));
}

// The payload is passed on unchecked; when it is left out, value() gives undefined, and that is
// what the listeners' message is built from.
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
    // The order decides the answer: a key that is not allowed gets permission_denied even in a
    // build without a store. After nullopt the caller may dereference both the key and the store.
    if (!key)
        return missing("key");
    if (!secretrules::isAllowedKey(*key))
        return BridgeResult::failure(bridgeerror::kPermissionDenied,
                                     QStringLiteral("the credential store keeps no entry %1 for the page").arg(*key));
    if (!context.services.secrets)
        return BridgeResult::failure(secretrules::kUnavailable, QStringLiteral("no credential store in this build"));
    return std::nullopt;
}

// Extra request headers from the page: a list of [name, value] pairs of header-safe text.
std::optional<HeaderList> headerListArg(const QJsonObject& args)
{
    // Two kinds of nothing: an absent argument gives an empty list and the command goes on, while
    // nullopt means a malformed argument. One bad pair spoils the whole list.
    const QJsonValue v = args.value(QLatin1String("headers"));
    HeaderList out;
    if (isAbsent(v))
        return out;
    if (!v.isArray())
        return std::nullopt;
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9!#$%&'*+.^_`|~-]{1,64}$"));
    for (const QJsonValue& pair : v.toArray()) {
        // toArray() gives an empty array for an entry that is not a list, so the size test turns
        // that down as well.
        const QJsonArray a = pair.toArray();
        if (a.size() != 2 || !a[0].isString() || !a[1].isString())
            return std::nullopt;
        const QString name = a[0].toString(), value = a[1].toString();
        // A line break in a value would end the header and start another one: x, CR LF, then "B:
        // y" would read as two headers. The limit of 1024 counts UTF-16 units, so the UTF-8 form
        // can be longer.
        if (!kName.match(name).hasMatch() || value.size() > 1024 || value.contains(QLatin1Char('\r'))
            || value.contains(QLatin1Char('\n')))
            return std::nullopt;
        out.append({name.toLatin1(), value.toUtf8()});
    }
    return out;
}

QJsonObject updateRecord(int rid, const UpdateOffer& offer)
{
    QJsonObject record{{QStringLiteral("rid"), rid},
                       {QStringLiteral("available"), true},
                       {QStringLiteral("currentVersion"), offer.currentVersion},
                       {QStringLiteral("version"), offer.version},
                       {QStringLiteral("rawJson"), offer.raw}};
    // An empty date or note text leaves its key out of the record, so the page has to expect that
    // "date" and "body" may not be there.
    if (!offer.date.isEmpty())
        record.insert(QStringLiteral("date"), offer.date);
    if (!offer.notes.isEmpty())
        record.insert(QStringLiteral("body"), offer.notes);
    return record;
}

void logListeners(const EventHub& events, const QString& event)
{
    // The stream's operands are evaluated only when the category is on, so the lookup costs
    // nothing by default.
    qCDebug(lcEvents).noquote() << "listeners of" << event << events.listenersFor(event).size();
}

} // namespace

namespace bridgehandlers {

BridgeResult openUrl(CommandContext& context, const QJsonObject& args)
{
    const auto url = stringArg(args, "url");
    if (!url)
        return missing("url");
    // Refused rather than ignored, since opening the URL in some other application would not be
    // what the page asked for.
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
    // No links are answered with null, not with an empty list; a single link still comes as a list
    // of one.
    const QStringList& current = context.services.deepLinks->current();
    return BridgeResult::success(current.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(QJsonArray::fromStringList(current)));
}

BridgeResult listen(CommandContext& context, const QJsonObject& args)
{
    const auto event = stringArg(args, "event");
    const auto handler = intArg(args, "handler");
    // Falls back to "any" when the target is absent or not a string, so a target of the wrong type
    // does not fail the call.
    const QString target = args.value(QLatin1String("target")).toString(QStringLiteral("any"));
    if (!event || !EventHub::isValidEventName(*event))
        return missing("event");
    if (!handler)
        return missing("handler");
    // Two numbers are in play: handler is the page's own callback number, sent back with each
    // event, while the id returned here is what unlisten() takes as "eventId".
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
    // The answer is success whether or not a listener was found, so asking twice does no harm.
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
    // An empty target means all listeners further down, so it has to be stopped here or a targeted
    // event would reach everyone.
    if (!target || target->isEmpty())
        return missing("target");
    return emitWith(context, args, *target);
}

BridgeResult closeResource(CommandContext& context, const QJsonObject& args)
{
    const auto rid = intArg(args, "rid");
    if (!rid)
        return missing("rid");
    // Closing the same rid twice fails the second time, because the first call has already taken
    // the entry out.
    if (!context.resources.remove(*rid))
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no resource with id %1").arg(*rid));
    return BridgeResult::success();
}

BridgeResult checkUpdate(CommandContext& context, const QJsonObject& args)
{
    const auto headers = headerListArg(args);
    if (!headers)
        return missing("headers");
    if (!context.services.updater)
        return BridgeResult::success(); // a build without an update source never offers one
    // Both are copied out of the context because it ends with this call, while the updater may
    // answer long after. Capturing the context itself would leave a dangling reference.
    auto reply = context.deferReply();
    auto keep = context.addResource;
    context.services.updater->check(*headers, [reply, keep](std::optional<UpdateOffer> offer, const QString& error) {
        // The error is looked at before the offer, and only a real offer becomes a resource, so
        // the other two outcomes leave no entry in the table.
        if (!error.isEmpty()) {
            reply(BridgeResult::failure(bridgeerror::kServiceFailed, error));
            return;
        }
        if (!offer) {
            reply(BridgeResult::success());
            return;
        }
        // Stored before replying because the record carries the rid. The type made here and the
        // kind "update" belong together: downloadAndInstallUpdate() casts back on the strength of
        // that kind alone.
        const int rid = keep(std::make_shared<UpdateOffer>(*offer), QStringLiteral("update"));
        if (rid < 0)
            return; // the page that asked is gone
        reply(BridgeResult::success(updateRecord(rid, *offer)));
    });
    return BridgeResult::later();
}

BridgeResult downloadAndInstallUpdate(CommandContext& context, const QJsonObject& args)
{
    const auto rid = intArg(args, "rid");
    if (!rid)
        return missing("rid");
    // A callback number of the page, like the handler in listen(), not an event name.
    const auto channel = intArg(args, "onEvent");
    if (!channel)
        return missing("onEvent");
    const auto headers = headerListArg(args);
    if (!headers)
        return missing("headers");
    const auto it = context.resources.constFind(*rid);
    // The end test must come first, as the iterator can't be read otherwise, and the kind must be
    // compared before the cast below. An unknown rid, another kind and a build without an updater
    // get the same answer.
    if (it == context.resources.constEnd() || it->kind != QLatin1String("update") || !context.services.updater)
        return BridgeResult::failure(bridgeerror::kServiceFailed,
                                     QStringLiteral("no pending update with id %1").arg(*rid));
    // A copy, so the offer does not depend on the table entry, which closeResource() or a reload
    // may remove while the download runs.
    const UpdateOffer offer = *std::static_pointer_cast<UpdateOffer>(it->object);
    auto reply = context.deferReply();
    auto send = context.callbackSender();
    // Channel messages carry their index; the end marker the index after the last one.
    auto index = std::make_shared<int>(0);
    // The counter sits behind a shared pointer because each lambda has its own copy of its
    // captures. After messages 0, 1 and 2 the end marker carries 3; with no messages at all it
    // carries 0.
    context.services.updater->downloadAndInstall(
        offer, *headers,
        [send, channel = *channel, index](const QJsonObject& message) {
            send(channel, QJsonObject{{QStringLiteral("index"), (*index)++}, {QStringLiteral("message"), message}});
        },
        [send, reply, channel = *channel, index](const QString& error) {
            // The end marker is sent before the reply, on failure as on success, so the channel is
            // finished before the call itself is answered.
            send(channel, QJsonObject{{QStringLiteral("index"), *index}, {QStringLiteral("end"), true}});
            reply(error.isEmpty() ? BridgeResult::success()
                                  : BridgeResult::failure(bridgeerror::kServiceFailed, error));
        });
    return BridgeResult::later();
}

BridgeResult separateUpdateStep(CommandContext&, const QJsonObject&)
{
    // The package is verified and swapped in as one step, so no unverified download lingers.
    return BridgeResult::failure(bridgeerror::kServiceFailed,
                                 QStringLiteral("updates are downloaded and installed in one step: "
                                                "use update.download_and_install"));
}

BridgeResult appVersion(CommandContext& context, const QJsonObject&)
{
    return BridgeResult::success(context.services.appVersion);
}

BridgeResult setStartLanguage(CommandContext& context, const QJsonObject& args)
{
    const auto language = stringArg(args, "language");
    if (!language)
        return missing("language");
    // Checked before the service is asked, so a language without a start screen is not kept.
    if (!startdocument::reportedLanguage(*language))
        return BridgeResult::failure(
            bridgeerror::kInvalidArgs,
            QStringLiteral("no prerendered start screen in the language \"%1\"").arg(*language));
    // The service may be unset, so it is tested before it is called. An unset service and one that
    // returns false give the same failure.
    if (!context.services.keepStartLanguage || !context.services.keepStartLanguage(*language))
        return BridgeResult::failure(bridgeerror::kServiceFailed,
                                     QStringLiteral("the start language could not be kept"));
    return BridgeResult::success();
}

BridgeResult exit(CommandContext& context, const QJsonObject& args)
{
    const auto code = intArg(args, "code");
    if (!code)
        return missing("code");
    // The dispatcher sends the reply only after this handler returns, so the service has to return
    // for the page to get its answer. The same holds for restart().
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
    // Placed after the checks, so a refused request leaves no mark in the trace.
    startuptrace::mark("page asked the credential store");
    // The deferred reply is itself the store's completion callback. It is bound to the asking
    // document, so a secret that arrives after a reload is dropped instead of reaching the next
    // document.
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
    // The problem is a text that goes to the page as it stands; the value reaches the store only
    // when there is none.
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
    // The store's result is passed on unchanged, so what deleting an absent entry means is decided
    // there.
    context.services.secrets->remove(*key, context.deferReply());
    return BridgeResult::later();
}

} // namespace bridgehandlers
