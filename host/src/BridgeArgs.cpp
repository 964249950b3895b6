/*
 * Reads single fields strictly by JSON type and converts nothing, so the string "5" is not
 * accepted as a number.
 */
#include "BridgeArgs.h"

#include <cmath>
#include <limits>

std::optional<int> intArg(const QJsonObject& object, const char* name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    // Converting a double outside int's range is undefined, so the range comes first.
    const double d = v.toDouble();
    // Testing for "not in range" makes NaN fail too; 2.5 is refused because trunc gives 2.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || std::trunc(d) != d)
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
