/*
 * Parses version text strictly and orders the results. Parsing cuts from the right, first the
 * build metadata, then the prerelease, and expects exactly three numbers in what remains; any bad
 * part rejects the whole text. Comparison trusts that its input came through the parser, whose
 * length limit on numeric parts keeps the later conversions from overflowing.
 */
#include "SemVer.h"

namespace {

// Digits only, no leading zero unless the number is 0.
std::optional<qulonglong> numericPart(QStringView s)
{
    // Eighteen digits reach at most 10^18 - 1, which fits 64 bits, so the conversion below cannot
    // overflow.
    if (s.isEmpty() || s.size() > 18 || (s.size() > 1 && s.front() == u'0'))
        return std::nullopt;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    return s.toULongLong();
}

bool isIdentifier(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-')))
            return false;
    return true;
}

// True for an empty string, so callers rule that out first.
bool isNumeric(QStringView s)
{
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

std::optional<SemVer> parseSemVer(QStringView text)
{
    QStringView rest = text;
    // The plus is cut before any dash is looked for: in "1.0.0+a-b" the dash belongs to the
    // metadata. A trailing "+" leaves one empty part, which is refused.
    if (const qsizetype plus = rest.indexOf(u'+'); plus >= 0) {
        for (QStringView part : rest.mid(plus + 1).split(u'.'))
            if (!isIdentifier(part))
                return std::nullopt;
        rest = rest.left(plus);
    }
    SemVer v;
    if (const qsizetype dash = rest.indexOf(u'-'); dash >= 0) {
        for (QStringView part : rest.mid(dash + 1).split(u'.')) {
            // "rc.1" and "rc.0a" pass; "rc.01" fails, because a purely numeric part may not start
            // with a zero.
            if (!isIdentifier(part) || (isNumeric(part) && !numericPart(part)))
                return std::nullopt;
            v.prerelease << part.toString();
        }
        rest = rest.left(dash);
    }
    const auto core = rest.split(u'.');
    if (core.size() != 3)
        return std::nullopt;
    const auto major = numericPart(core[0]), minor = numericPart(core[1]), patch = numericPart(core[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

int compareSemVer(const SemVer& a, const SemVer& b)
{
    for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
        if (x != y)
            return x < y ? -1 : 1;
    // A release ranks above any of its prereleases.
    if (a.prerelease.isEmpty() != b.prerelease.isEmpty())
        return a.prerelease.isEmpty() ? 1 : -1;
    // alpha.2 ranks below alpha.10, since 2 and 10 compare as numbers; as text the order would be
    // reversed.
    for (qsizetype i = 0; i < std::min(a.prerelease.size(), b.prerelease.size()); ++i) {
        const QString& x = a.prerelease[i];
        const QString& y = b.prerelease[i];
        const bool xn = isNumeric(x), yn = isNumeric(y);
        if (xn && yn) {
            const qulonglong nx = x.toULongLong(), ny = y.toULongLong();
            if (nx != ny)
                return nx < ny ? -1 : 1;
        } else if (xn != yn) {
            return xn ? -1 : 1; // numeric identifiers rank below alphanumeric ones
        } else if (const int c = x.compare(y); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    // With all shared parts equal, the longer list ranks higher: alpha is below alpha.1.
    return a.prerelease.size() == b.prerelease.size() ? 0 : (a.prerelease.size() < b.prerelease.size() ? -1 : 1);
}
