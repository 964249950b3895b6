/*
 * Declares the command handlers, which share one signature because the dispatcher calls them alike
 * through a command's row. A returned result is either the final answer or later(), which promises
 * one through the deferred reply.
 */
#pragma once

#include "BridgeCommands.h"

// The operations behind the granted rows of the command table, one function each. They check
// their own arguments and answer with a result; none of them throws.
namespace bridgehandlers {

BridgeResult openUrl(CommandContext& context, const QJsonObject& args);
BridgeResult revealItemInDir(CommandContext& context, const QJsonObject& args);
BridgeResult currentDeepLinks(CommandContext& context, const QJsonObject& args);
BridgeResult listen(CommandContext& context, const QJsonObject& args);
BridgeResult unlisten(CommandContext& context, const QJsonObject& args);
BridgeResult emitToAll(CommandContext& context, const QJsonObject& args);
BridgeResult emitToTarget(CommandContext& context, const QJsonObject& args);
BridgeResult closeResource(CommandContext& context, const QJsonObject& args);
// Has to run before downloadAndInstallUpdate(): a found offer comes back with a rid, which that
// call needs. Null data means there is no update.
BridgeResult checkUpdate(CommandContext& context, const QJsonObject& args);
BridgeResult downloadAndInstallUpdate(CommandContext& context, const QJsonObject& args);
BridgeResult separateUpdateStep(CommandContext& context, const QJsonObject& args);
BridgeResult appVersion(CommandContext& context, const QJsonObject& args);
BridgeResult setStartLanguage(CommandContext& context, const QJsonObject& args);
BridgeResult exit(CommandContext& context, const QJsonObject& args);
BridgeResult restart(CommandContext& context, const QJsonObject& args);
BridgeResult profileOffTheRecord(CommandContext& context, const QJsonObject& args);
// The three credential-store commands refuse a bad key at once, but give the store's own answer
// later.
BridgeResult readSecret(CommandContext& context, const QJsonObject& args);
BridgeResult writeSecret(CommandContext& context, const QJsonObject& args);
BridgeResult deleteSecret(CommandContext& context, const QJsonObject& args);

} // namespace bridgehandlers
