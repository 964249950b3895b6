#pragma once

#include "BridgeResult.h"

#include <QJsonObject>
#include <QUrl>

#include <optional>

// A link the Host hands to the system on the page's behalf (a clicked link, a new window) has
// no invoke to reject when no program could open it, so the page hears of it as this event.
inline constexpr const char* kOpenerFailedEvent = "opener-failed";

// The event's payload for the opener's answer to `url`: none when it was opened.
std::optional<QJsonObject> openerFailedPayload(const QUrl& url, const BridgeResult& opened);
