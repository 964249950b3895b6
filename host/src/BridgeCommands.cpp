#include "BridgeCommands.h"

#include "AppConfig.h"
#include "UrlRules.h"

#include <array>

namespace {

struct Command {
    const char* name;
    bool granted;
};

// Every operation the services offer. The clients carry the ungranted ones too, so the Host
// knows them and answers with a permission error rather than "unknown".
constexpr std::array kCommands{
    Command{"update.check", true},
    Command{"update.download", true},
    Command{"update.install", true},
    Command{"update.download_and_install", true},
    Command{"process.exit", true},
    Command{"process.restart", true},
    Command{"opener.open_url", true},
    Command{"opener.reveal_item_in_dir", true},
    Command{"opener.open_path", false},
    Command{"deep_link.get_current", true},
    Command{"deep_link.register", false},
    Command{"deep_link.unregister", false},
    Command{"deep_link.is_registered", false},
    Command{"event.listen", true},
    Command{"event.unlisten", true},
    Command{"event.emit", true},
    Command{"event.emit_to", true},
    Command{"resources.close", true},
};

const Command* find(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

} // namespace

bool isKnownCommand(const QString& command) { return find(command) != nullptr; }

bool isGrantedCommand(const QString& command)
{
    const Command* c = find(command);
    return c && c->granted;
}

InvokeVerdict decideInvoke(const InvokeOrigin& origin, const QString& appOrigin, const QString& command)
{
    if (origin.windowLabel != QLatin1String(appconfig::kWindowLabel))
        return InvokeVerdict::NotMainWindow;
    if (appOrigin.isEmpty() || originOf(origin.pageUrl) != appOrigin)
        return InvokeVerdict::ForeignPage;
    const Command* c = find(command);
    if (!c)
        return InvokeVerdict::UnknownCommand;
    return c->granted ? InvokeVerdict::Allowed : InvokeVerdict::NotGranted;
}

QString verdictMessage(InvokeVerdict verdict, const QString& command)
{
    switch (verdict) {
    case InvokeVerdict::Allowed:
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
    return {};
}
