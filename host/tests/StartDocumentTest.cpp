/*
 * Checks the choices that lead to the first document shown at start. expectedLanguage turns a
 * reported language or the system's list into a language code, and sessionFrom turns the store's
 * answer into a session state. documentFor joins both into either a sign-in page for that language
 * or /index.html, while waitsForSession says whether the start should hold for the store's answer.
 * An unknown value on either side leads to the general page.
 */
#include "StartDocument.h"

#include <gtest/gtest.h>

#include <QJsonValue>

namespace {

using startdocument::Session;

// The language becomes part of a file name, so a value outside the known set, such as ../index,
// gives /index.html instead of being pasted into the path.
TEST(StartDocument, OnlyAKnownGuestInAKnownLanguageGetsThePrerenderedSignIn)
{
    struct Case {
        const char* name;
        Session session;
        std::optional<QString> language;
        const char* document;
    };
    const Case cases[] = {
        {"guest, English", Session::None, QStringLiteral("en"), "/sign-in.en.html"},
        {"guest, Russian", Session::None, QStringLiteral("ru"), "/sign-in.ru.html"},
        {"guest, Serbian", Session::None, QStringLiteral("sr"), "/sign-in.sr.html"},
        {"guest, language unknown", Session::None, std::nullopt, "/index.html"},
        {"guest, a language without a prerendered screen", Session::None, QStringLiteral("de"), "/index.html"},
        {"guest, a path in the language", Session::None, QStringLiteral("../index"), "/index.html"},
        {"session stored, language known", Session::Stored, QStringLiteral("en"), "/index.html"},
        {"session stored, language unknown", Session::Stored, std::nullopt, "/index.html"},
        {"session unknown, language known", Session::Unknown, QStringLiteral("ru"), "/index.html"},
        {"session unknown, language unknown", Session::Unknown, std::nullopt, "/index.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdocument::documentFor(c.session, c.language), QString::fromLatin1(c.document)) << c.name;
}

// Three answers look alike but differ: success without a value means nothing is stored, success
// with an empty string is a stored record, and no answer or a failed one stays Unknown. Treating a
// failure as None would show the sign-in page to someone who may be signed in.
TEST(StartDocument, TheSessionIsKnownOnlyFromAnAnswerThatCameAndSucceeded)
{
    struct Case {
        const char* name;
        std::optional<BridgeResult> answer;
        Session session;
    };
    const Case cases[] = {
        {"nothing stored (null)", BridgeResult::success(), Session::None},
        {"a session record", BridgeResult::success(QStringLiteral("{\"token\":\"t\"}")), Session::Stored},
        {"an empty record is still a record", BridgeResult::success(QString()), Session::Stored},
        {"no answer yet", std::nullopt, Session::Unknown},
        {"store unavailable", BridgeResult::failure(QStringLiteral("secret_store_unavailable"), QStringLiteral("x")),
         Session::Unknown},
        {"still pending", BridgeResult::later(), Session::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdocument::sessionFrom(c.answer), c.session) << c.name;
}

// System tags are cut at the first dash or underscore and lower-cased: sr_Latn_RS becomes sr, RU
// becomes ru. With de-DE first, the result is en although ru comes second. A reported but unknown
// de gives no language at all, even when the system offers en.
TEST(StartDocument, TheExpectedLanguageFollowsThePagesOwnFirstPick)
{
    struct Case {
        const char* name;
        const char* reported;
        QStringList system;
        std::optional<QString> language;
    };
    const Case cases[] = {
        {"reported wins over the system", "sr", {QStringLiteral("ru-RU")}, QStringLiteral("sr")},
        {"nothing reported: the system's first, region dropped",
         "",
         {QStringLiteral("ru-RU"), QStringLiteral("en")},
         QStringLiteral("ru")},
        {"nothing reported: underscore tags", "", {QStringLiteral("sr_Latn_RS")}, QStringLiteral("sr")},
        {"nothing reported: upper case", "", {QStringLiteral("RU")}, QStringLiteral("ru")},
        {"nothing reported: only the first is looked at",
         "",
         {QStringLiteral("de-DE"), QStringLiteral("ru")},
         QStringLiteral("en")},
        {"nothing reported, no system languages", "", {}, QStringLiteral("en")},
        {"a reported value the Host does not know", "de", {QStringLiteral("en")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdocument::expectedLanguage(QString::fromLatin1(c.reported), c.system), c.language) << c.name;
}

// The last known session has three states. Absent counts like false, so a first start waits; true
// skips the wait, since /index.html is the likely outcome then. Without a prerendered language the
// answer could not change the document, so waiting would gain nothing.
TEST(StartDocument, OnlyAStartThatMayBeAGuestsWaitsForTheStore)
{
    struct Case {
        const char* name;
        std::optional<QString> language;
        std::optional<bool> lastSessionStored;
        bool waits;
    };
    const Case cases[] = {
        {"last seen as a guest", QStringLiteral("en"), false, true},
        {"never seen (first start)", QStringLiteral("ru"), std::nullopt, true},
        {"last seen signed in", QStringLiteral("sr"), true, false},
        {"language unknown, last seen as a guest", std::nullopt, false, false},
        {"a language without a prerendered screen", QStringLiteral("de"), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdocument::waitsForSession(c.language, c.lastSessionStored), c.waits) << c.name;
}

// Values from the page have to match exactly: EN and en-US are dropped here, although the same
// spellings in the system's list would be normalised to en.
TEST(StartDocument, OnlyPrerenderedLanguagesAreKeptFromThePage)
{
    EXPECT_EQ(startdocument::reportedLanguage(QStringLiteral("ru")), QStringLiteral("ru"));
    for (const char* value : {"", "de", "EN", "en-US", "../../etc", "sign-in.en"})
        EXPECT_EQ(startdocument::reportedLanguage(QString::fromLatin1(value)), std::nullopt) << value;
}

} // namespace
