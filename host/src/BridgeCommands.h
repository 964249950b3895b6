#pragma once

#include "BridgeResult.h"
#include "EventHub.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <span>

class DeepLinks;
class Opener;
class SecretStore;
class Updater;

// The native services as the bridge reaches them.
struct BridgeServices {
    Opener* opener = nullptr;
    DeepLinks* deepLinks = nullptr;
    std::function<void(int)> exit;
    std::function<void()> restart;
    // Whether the web profile keeps its storage only in memory; the scanner offers no offline
    // mode then, since its queue would be gone with the window.
    std::function<bool()> profileOffTheRecord;
    // The operating system's credential store, where the session token lives.
    SecretStore* secrets = nullptr;
    // Checks for, downloads and installs signed updates; absent in builds without one.
    Updater* updater = nullptr;
    // The version of the running app, as the update check compares it.
    QString appVersion;
    // Keeps the language the page's next start draws in (see StartDocument.h); false when it
    // cannot be kept.
    std::function<bool(const QString& language)> keepStartLanguage;
};

// An object the Host keeps for the page under a numeric id until the page closes it.
struct BridgeResource {
    std::shared_ptr<void> object;
    QString kind;
};

// What a command's handler reaches: the services, and what the current page document holds.
struct CommandContext {
    const BridgeServices& services;
    EventHub& events;
    QHash<int, BridgeResource>& resources;
    std::function<void(const QString& event, const QJsonValue& payload, const QString& target)> emitEvent;
    // For operations that finish later (the credential store answers asynchronously): the
    // handler returns BridgeResult::later() and calls the returned function once with the result.
    // Calling it after the page document changed or the bridge went away does nothing.
    std::function<std::function<void(const BridgeResult&)>()> deferReply;
    // Keeps an object for the page under a new resource id; -1 when the page is gone.
    std::function<int(std::shared_ptr<void> object, const QString& kind)> addResource;
    // Calls the page's callback (a channel) with `payload`, for as long as the page is the same.
    std::function<std::function<void(int callback, const QJsonValue& payload)>()> callbackSender;
};

using CommandHandler = BridgeResult (*)(CommandContext& context, const QJsonObject& args);

// One row per operation the UI's clients call. The clients carry the ungranted ones too, so
// the Host knows them and answers with a permission error rather than "unknown"; those rows
// have no handler because nothing ever runs them.
struct BridgeCommand {
    const char* name;
    bool granted;
    CommandHandler run;
};

std::span<const BridgeCommand> bridgeCommands();
const BridgeCommand* findBridgeCommand(const QString& name);

// Who is asking: the window the page lives in and the page's main-frame URL at the time.
struct InvokeOrigin {
    QString windowLabel;
    QUrl pageUrl;
};

enum class InvokeVerdict {
    Allowed,
    NotMainWindow,  // some other window
    ForeignPage,    // the main frame is not the app's own origin
    NotGranted,     // a known operation outside the permission set
    UnknownCommand, // no such operation
};

// The permission set: only the window `main`, only the app's own origin, only granted
// operations. Window and page are checked first so that a foreign page learns nothing about
// which commands exist.
InvokeVerdict decideInvoke(const InvokeOrigin& origin, const QString& appOrigin, const QString& command);

QString verdictMessage(InvokeVerdict verdict, const QString& command);
