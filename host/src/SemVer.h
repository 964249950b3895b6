#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// MAJOR.MINOR.PATCH with an optional -prerelease (below the release it precedes) and +build
// metadata that takes no part in the order.
struct SemVer {
    qulonglong major = 0;
    qulonglong minor = 0;
    qulonglong patch = 0;
    QStringList prerelease;
};

std::optional<SemVer> parseSemVer(QStringView text);
// Negative, zero or positive, like strcmp.
int compareSemVer(const SemVer& a, const SemVer& b);
