/*
 * Decides which key and which values may be stored, and turns the outcome of a store operation
 * into the answer the page gets. It keeps no state and never touches the store, so every result
 * follows from the arguments alone. A missing entry is a success for reads and deletes but a
 * failure for writes.
 */
#include "SecretRules.h"

namespace secretrules {

bool isAllowedKey(const QString& key)
{
    return key == QLatin1String(kSessionKey);
}

std::optional<QString> valueProblem(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("an empty value; delete the entry instead");
    // The limit is inclusive and counts UTF-16 units: 16384 of them pass, 16385 are refused.
    if (value.size() > kMaxValueChars)
        return QStringLiteral("a value longer than %1 characters").arg(kMaxValueChars);
    return std::nullopt;
}

BridgeResult answerFor(StoreOperation operation, StoreOutcome outcome, const QString& detail, const QString& readValue)
{
    // Both placeholders are filled in one pass, so a "%1" inside the store's own text stays as it
    // is.
    const auto because
        = [&](const QString& what) { return detail.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, detail); };
    switch (outcome) {
    case StoreOutcome::Done:
        return BridgeResult::success(operation == StoreOperation::Read ? QJsonValue(readValue) : QJsonValue());
    case StoreOutcome::NotFound:
        if (operation != StoreOperation::Write)
            return BridgeResult::success();
        // A write never reports a missing entry; if a store does, the write did not happen.
        return BridgeResult::failure(bridgeerror::kServiceFailed,
                                     because(QStringLiteral("the credential store lost the entry")));
    case StoreOutcome::NoBackend:
    case StoreOutcome::NotSupported:
        return BridgeResult::failure(kUnavailable, because(QStringLiteral("no credential store answers")));
    case StoreOutcome::Denied:
        return BridgeResult::failure(kRefused, because(QStringLiteral("the credential store refused access")));
    case StoreOutcome::CouldNotDelete:
        return BridgeResult::failure(kRefused,
                                     because(QStringLiteral("the credential store did not delete the entry")));
    case StoreOutcome::Other:
        break;
    }
    // Other ends up here, as would an outcome value outside the enum.
    return BridgeResult::failure(kUnavailable, because(QStringLiteral("the credential store failed")));
}

} // namespace secretrules
