#include "BridgeArgs.h"

std::optional<int> intArg(const QJsonObject& object, const char* name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != static_cast<double>(static_cast<int>(d)))
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<QString> stringArg(const QJsonObject& object, const char* name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}
