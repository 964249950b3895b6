/*
 * Checks version parsing and ordering: pairs of versions are parsed and compared in both
 * directions, and malformed strings must not parse at all.
 */
#include "SemVer.h"

#include <gtest/gtest.h>

namespace {

TEST(SemVer, OrderFollowsPrecedenceRules)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        // Expected sign of comparing a with b: 1 if a is newer, -1 if older, 0 if equal.
        int sign;
    };
    const Case cases[] = {
        {"same", "1.0.0", "1.0.0", 0},
        {"patch above", "1.0.1", "1.0.0", 1},
        {"numbers, not text", "1.10.0", "1.9.9", 1},
        {"major decides", "2.0.0", "10.0.0", -1},
        {"prerelease below its release", "1.0.1-beta.1", "1.0.1", -1},
        {"prerelease above the previous release", "1.0.1-beta.1", "1.0.0", 1},
        {"numeric prerelease parts by value", "1.0.0-alpha.2", "1.0.0-alpha.10", -1},
        {"longer prerelease above its prefix", "1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"numeric part below alphanumeric", "1.0.0-1", "1.0.0-alpha", -1},
        {"build metadata ignored", "1.0.0+build.5", "1.0.0", 0},
    };
    for (const Case& c : cases) {
        const auto a = parseSemVer(QString::fromLatin1(c.a));
        const auto b = parseSemVer(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b) << c.name;
        const int got = compareSemVer(*a, *b);
        // Reduces the result to -1, 0 or 1, so compareSemVer may return any magnitude; a result of
        // 5 becomes 1 - 0 = 1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.name;
        // Swapping the operands must flip the sign, which catches a one-sided rule.
        const int back = compareSemVer(*b, *a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.name << " (reversed)";
    }
}

TEST(SemVer, RefusesWhatIsNotASemanticVersion)
{
    // The last entry begins with a non-ASCII digit, hence fromUtf8 below; a Unicode-wide digit
    // test would let it through.
    for (const char* bad : {"", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-a..b", "1.0.0-01", "v1.0.0", "x.y.z",
                            "1.0.0+", " 1.0.0", "1.0.0 ", "١.0.0"})
        EXPECT_FALSE(parseSemVer(QString::fromUtf8(bad))) << bad;
}

} // namespace
