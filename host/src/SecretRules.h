#pragma once

#include "BridgeResult.h"

#include <QString>

#include <optional>

// What the page may keep in the operating system's credential store, and how the store's
// answers reach the page. Pure: the adapter over the store only applies these.
namespace secretrules {

// The one entry the page keeps there: its session record (token and expiry, as the page encodes them).
inline constexpr const char* kSessionKey = "zentia.auth.session";
// A session record is a few hundred characters; anything far larger is not one.
inline constexpr qsizetype kMaxValueChars = 16 * 1024;

// Error codes the page tells apart: no store to talk to, or a store that refuses (locked, denied).
inline const QString kUnavailable = QStringLiteral("secret_store_unavailable");
inline const QString kRefused = QStringLiteral("secret_store_refused");

bool isAllowedKey(const QString& key);

// Why a value cannot be stored, or nullopt when it can.
std::optional<QString> valueProblem(const QString& value);

// The store's outcome of one operation, in the store library's terms.
enum class StoreOutcome {
    Done,
    NotFound,
    NoBackend,    // no credential store service answers
    Denied,       // the user or the system refused access (a locked store whose unlock was declined)
    NotSupported, // the platform has no store this library can use
    CouldNotDelete,
    Other,
};

enum class StoreOperation { Read, Write, Delete };

// The bridge answer for an outcome. A read that finds nothing answers null; a delete of
// something absent is done: after it, the entry is not there, which is all the caller wants.
BridgeResult answerFor(StoreOperation operation, StoreOutcome outcome, const QString& detail,
                       const QString& readValue = {});

} // namespace secretrules
