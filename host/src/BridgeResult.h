#pragma once

#include <QJsonValue>
#include <QString>

// What a native operation answers: data, or an error code with the text the page shows.
struct BridgeResult {
    bool ok = true;
    QJsonValue data;
    QString code;
    QString message;
    // The handler answers later through CommandContext::deferReply(); nothing is sent now.
    bool pending = false;

    static BridgeResult success(QJsonValue data = QJsonValue::Null) { return {true, std::move(data), {}, {}}; }
    static BridgeResult failure(QString code, QString message)
    {
        return {false, QJsonValue::Null, std::move(code), std::move(message)};
    }
    static BridgeResult later() { return {true, QJsonValue::Null, {}, {}, true}; }
};

namespace bridgeerror {
inline const QString kPermissionDenied = QStringLiteral("permission_denied");
inline const QString kUnknownCommand = QStringLiteral("unknown_command");
inline const QString kInvalidArgs = QStringLiteral("invalid_args");
inline const QString kServiceFailed = QStringLiteral("service_failed");
inline const QString kInvalidMessage = QStringLiteral("invalid_message");
} // namespace bridgeerror
