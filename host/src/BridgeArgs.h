#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Reading fields of the page's JSON messages: nullopt when the field is absent, has another
// type, or (for integers) has a fraction or lies outside int's range.
std::optional<int> intArg(const QJsonObject& object, const char* name);
std::optional<QString> stringArg(const QJsonObject& object, const char* name);
