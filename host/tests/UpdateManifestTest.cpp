/*
 * Covers both ends of an update check without any network: expandUpdateEndpoint builds the address
 * to ask, and decideManifest judges the status and body that came back. The verdict is no update,
 * an offer with its details, or a failure whose text names the reason. The tables hold the
 * platform fixed and, when judging answers, the running version at 1.0.0, so only the answer
 * varies.
 */
#include "UpdateManifest.h"

#include <gtest/gtest.h>

namespace {

// Used in two ways: its parts fill {{target}} and {{arch}}, and joined with a dash they form the
// key linux-x86_64 under "platforms" in a manifest.
const UpdatePlatform kLinux{QStringLiteral("linux"), QStringLiteral("x86_64")};

// Braces may arrive percent-encoded, with hex digits in either case, and still count as a
// variable. Inserted values are encoded so that they stay one path segment: 1.0.0+a/b becomes
// 1.0.0%2Ba%2Fb. A name that is not known is left in place rather than replaced with nothing.
TEST(UpdateManifest, EndpointTemplateIsFilledInPlainAndPercentEncodedForms)
{
    struct Case {
        const char* name;
        const char* endpoint;
        const char* version;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "https://s.example/api/organizer/v1/mobile/desktop/update/{{target}}/{{arch}}/{{current_version}}",
         "1.0.0", "https://s.example/api/organizer/v1/mobile/desktop/update/linux/x86_64/1.0.0"},
        {"percent-encoded braces",
         "https://s.example/u/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d?v=%7B%7Bcurrent_version%7D%7D", "1.0.0",
         "https://s.example/u/linux-x86_64?v=1.0.0"},
        {"value encoded as a segment", "https://s.example/u/{{current_version}}", "1.0.0+a/b",
         "https://s.example/u/1.0.0%2Ba%2Fb"},
        {"twice", "https://s.example/{{target}}/{{target}}", "1.0.0", "https://s.example/linux/linux"},
        {"unknown variable stays", "https://s.example/{{channel}}/{{arch}}", "1.0.0",
         "https://s.example/{{channel}}/x86_64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandUpdateEndpoint(QString::fromLatin1(c.endpoint), kLinux, QString::fromLatin1(c.version)),
                  QString::fromLatin1(c.expected))
            << c.name;
}

TEST(UpdateManifest, AnswersAreTakenAsNoUpdateAnOfferOrAFailureWithItsReason)
{
    using Kind = ManifestDecision::Kind;
    struct Case {
        const char* name;
        int status;
        const char* body;
        Kind kind;
        // Read according to `kind`: part of the error text for a Failure, the complete address for
        // an Offer, and unused for NoUpdate.
        const char* errorOrUrl;
    };
    // Versions compare by semantic version rules, so 1.0.0-rc.1 ranks below the running 1.0.0 and
    // is no update, just like 0.9.9. A version with two parts, such as 1.1, is a failure instead
    // of being padded. The address may stand at the top level or under the platform's key; if
    // "platforms" lacks linux-x86_64, an entry for another system is not used in its place. An
    // offer needs both address and signature, and the address has to be a web one.
    const Case cases[] = {
        {"204", 204, "", Kind::NoUpdate, ""},
        {"server error", 500, "{}", Kind::Failure, "did not respond with a successful status code"},
        {"redirect left unfollowed", 302, "", Kind::Failure, "successful status code"},
        {"not json", 200, "<html>", Kind::Failure, "failed to deserialize update response"},
        {"not an object", 200, "[1]", Kind::Failure, "failed to deserialize update response"},
        {"no version", 200, R"({"url":"https://d.example/p.tar.gz","signature":"s"})", Kind::Failure,
         "missing field `version`"},
        {"bad version", 200, R"({"version":"1.1","url":"https://d.example/p","signature":"s"})", Kind::Failure,
         "not a semantic version"},
        {"same version", 200, R"({"version":"1.0.0","url":"https://d.example/p","signature":"s"})", Kind::NoUpdate, ""},
        {"older version, no downgrade", 200, R"({"version":"0.9.9","url":"https://d.example/p","signature":"s"})",
         Kind::NoUpdate, ""},
        {"prerelease of the running version", 200,
         R"({"version":"1.0.0-rc.1","url":"https://d.example/p","signature":"s"})", Kind::NoUpdate, ""},
        {"top-level url", 200, R"({"version":"1.0.1","url":"https://d.example/top.tar.gz","signature":"s"})",
         Kind::Offer, "https://d.example/top.tar.gz"},
        {"platform entry", 200,
         R"({"version":"1.0.1","platforms":{"darwin-x86_64":{"url":"https://d.example/mac","signature":"m"},
             "linux-x86_64":{"url":"https://d.example/linux.tar.gz","signature":"l"}}})",
         Kind::Offer, "https://d.example/linux.tar.gz"},
        {"platform missing", 200,
         R"({"version":"1.0.1","platforms":{"darwin-x86_64":{"url":"https://d.example/mac","signature":"m"}}})",
         Kind::Failure, "the platform `linux-x86_64` was not found"},
        {"no platforms at all", 200, R"({"version":"1.0.1"})", Kind::Failure, "`linux-x86_64` was not found"},
        {"url without signature", 200, R"({"version":"1.0.1","url":"https://d.example/p"})", Kind::Failure,
         "the `signature` field was not set"},
        {"empty url", 200, R"({"version":"1.0.1","url":"","signature":"s"})", Kind::Failure,
         "the `url` field was not set"},
        {"platform entry without url", 200, R"({"version":"1.0.1","platforms":{"linux-x86_64":{"signature":"l"}}})",
         Kind::Failure, "the `url` field was not set"},
        {"local file address", 200, R"({"version":"1.0.1","url":"file:///etc/passwd","signature":"s"})", Kind::Failure,
         "not a web address"},
    };
    for (const Case& c : cases) {
        // The error text goes into the failure message, since a wrong kind is hard to explain
        // without it.
        const ManifestDecision d = decideManifest(c.status, QByteArray(c.body), QStringLiteral("1.0.0"), kLinux);
        EXPECT_EQ(d.kind, c.kind) << c.name << ": " << d.error.toStdString();
        // Errors are matched by a fragment, because the full text may carry details around it; an
        // offer's address has to match completely.
        if (c.kind == Kind::Failure) {
            EXPECT_TRUE(d.error.contains(QLatin1String(c.errorOrUrl))) << c.name << ": " << d.error.toStdString();
        }
        if (c.kind == Kind::Offer) {
            EXPECT_EQ(d.offer.url.toString(), QLatin1String(c.errorOrUrl)) << c.name;
        }
    }
}

TEST(UpdateManifest, AnOfferCarriesWhatTheDialogShows)
{
    // Uses an answer with the optional fields filled in, to show that notes and date reach the
    // offer unchanged.
    const ManifestDecision d = decideManifest(
        200,
        R"({"version":"1.2.0","notes":"Faster scanning","pub_date":"2026-12-01T10:00:00Z","url":"https://d.example/p","signature":"c2ln"})",
        QStringLiteral("1.0.0"), kLinux);
    // The fields below mean something only for an offer, so the test stops here for another kind.
    ASSERT_EQ(d.kind, ManifestDecision::Kind::Offer);
    EXPECT_EQ(d.offer.currentVersion, "1.0.0");
    EXPECT_EQ(d.offer.version, "1.2.0");
    EXPECT_EQ(d.offer.notes, "Faster scanning");
    EXPECT_EQ(d.offer.date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(d.offer.signature, "c2ln");
    // The parsed manifest travels along in `raw`, so fields without a member of their own remain
    // reachable.
    EXPECT_EQ(d.offer.raw.value("version"), "1.2.0");
}

} // namespace
