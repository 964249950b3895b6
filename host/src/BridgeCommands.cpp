/*
 * Holds the table of commands the page can ask for and judges each call against it. decideInvoke
 * checks the window, the page and the command in turn and returns a verdict, which verdictMessage
 * turns into text. findBridgeCommand gives the row with the handler. The table is a compile-time
 * constant, so pointers and spans into it stay valid for the whole run.
 */
#include "BridgeCommands.h"

#include "AppConfig.h"
#include "BridgeHandlers.h"
#include "UrlRules.h"

#include <array>

namespace {

namespace h = bridgehandlers;

// Every operation the UI's clients call. The permission check and the dispatcher both read
// these rows, so a command cannot be granted without being runnable, or the reverse.
constexpr std::array kCommands{
    BridgeCommand{"update.check", true, h::checkUpdate},
    BridgeCommand{"update.download", true, h::separateUpdateStep},
    BridgeCommand{"update.install", true, h::separateUpdateStep},
    BridgeCommand{"update.download_and_install", true, h::downloadAndInstallUpdate},
    BridgeCommand{"app.version", true, h::appVersion},
    BridgeCommand{"app.set_start_language", true, h::setStartLanguage},
    BridgeCommand{"process.exit", true, h::exit},
    BridgeCommand{"process.restart", true, h::restart},
    BridgeCommand{"opener.open_url", true, h::openUrl},
    BridgeCommand{"opener.reveal_item_in_dir", true, h::revealItemInDir},
    BridgeCommand{"opener.open_path", false, nullptr},
    BridgeCommand{"deep_link.get_current", true, h::currentDeepLinks},
    BridgeCommand{"deep_link.register", false, nullptr},
    BridgeCommand{"deep_link.unregister", false, nullptr},
    BridgeCommand{"deep_link.is_registered", false, nullptr},
    BridgeCommand{"event.listen", true, h::listen},
    BridgeCommand{"event.unlisten", true, h::unlisten},
    BridgeCommand{"event.emit", true, h::emitToAll},
    BridgeCommand{"event.emit_to", true, h::emitToTarget},
    BridgeCommand{"resources.close", true, h::closeResource},
    BridgeCommand{"profile.is_off_the_record", true, h::profileOffTheRecord},
    BridgeCommand{"secrets.read", true, h::readSecret},
    BridgeCommand{"secrets.write", true, h::writeSecret},
    BridgeCommand{"secrets.delete", true, h::deleteSecret},
};

// Evaluated by the compiler: a granted row with nullptr compares true with false and stops the
// build, as does an ungranted row with a handler. The run pointer of a granted row is therefore
// never null.
constexpr bool everyGrantedRowRuns()
{
    for (const BridgeCommand& c : kCommands)
        if (c.granted != (c.run != nullptr))
            return false;
    return true;
}
static_assert(everyGrantedRowRuns(), "a granted command needs a handler, an ungranted one must have none");

} // namespace

std::span<const BridgeCommand> bridgeCommands()
{
    // The span only refers to the table, so the caller owns nothing and has nothing to free.
    return kCommands;
}

const BridgeCommand* findBridgeCommand(const QString& name)
{
    // Names must match exactly, including case. The rows are searched in order, so if a name stood
    // in the table twice the first row would win.
    for (const BridgeCommand& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

InvokeVerdict decideInvoke(const InvokeOrigin& origin, const QString& appOrigin, const QString& command)
{
    if (origin.windowLabel != QLatin1String(appconfig::kWindowLabel))
        return InvokeVerdict::NotMainWindow;
    // An empty appOrigin is refused outright; otherwise a page address whose origin also came out
    // empty would count as a match.
    if (appOrigin.isEmpty() || originOf(origin.pageUrl) != appOrigin)
        return InvokeVerdict::ForeignPage;
    // "opener.open_path" has a row that is not granted and gives NotGranted, while a name without
    // a row gives UnknownCommand. The two stay apart so that the page can be told which case it
    // met.
    const BridgeCommand* c = findBridgeCommand(command);
    if (!c)
        return InvokeVerdict::UnknownCommand;
    return c->granted ? InvokeVerdict::Allowed : InvokeVerdict::NotGranted;
}

QString verdictMessage(InvokeVerdict verdict, const QString& command)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a verdict is added.
    switch (verdict) {
    case InvokeVerdict::Allowed:
        // An allowed call has nothing to explain, so its text is empty.
        return {};
    case InvokeVerdict::NotMainWindow:
        return QStringLiteral("%1 not allowed: only the window main may call the Host").arg(command);
    case InvokeVerdict::ForeignPage:
        return QStringLiteral("%1 not allowed: the page is not the app's own content").arg(command);
    case InvokeVerdict::NotGranted:
        return QStringLiteral("%1 not allowed by the permission set").arg(command);
    case InvokeVerdict::UnknownCommand:
        return QStringLiteral("unknown command %1").arg(command);
    }
    // Reached only by a value outside the enumerators.
    return {};
}
