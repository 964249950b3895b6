/*
 * Reduces a failed open to its percent-encoded URL and error code, without the failure text.
 */
#include "OpenerFailure.h"

std::optional<QJsonObject> openerFailedPayload(const QUrl& url, const BridgeResult& opened)
{
    if (opened.ok)
        return std::nullopt;
    return QJsonObject{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
                       {QStringLiteral("code"), opened.code}};
}
