#pragma once

#include "BridgeResult.h"

#include <QString>
#include <QStringList>

#include <optional>

// Which document the Host serves for the app's first navigation ("/"). The build also renders
// the guest's sign-in screen into one document per language, so a guest's first paint does not
// wait for the start-up script; that document is served only when it is certainly the screen
// the page is going to draw. Pure: the scheme handler and main() only apply these.
namespace startdocument {

// The plain page, which settles its first screen itself.
inline constexpr const char* kPlainDocument = "/index.html";

// What the credential store said about the session at start-up.
enum class Session {
    None,    // it answered: nothing stored
    Stored,  // it answered with a session
    Unknown, // no answer (yet), a failed read, or the page changed the session since
};

// The prefetched read's answer in those terms: a read that finds nothing answers null.
Session sessionFrom(const std::optional<BridgeResult>& answer);

// The languages the build rendered the sign-in screen in.
bool isPrerenderedLanguage(const QString& code);

// The language the page draws its first screen in, as the page itself picks it: the one the page
// last reported (its stored choice), else the system's first preferred language when it is one of
// the built-in ones, else English. Nullopt when the reported value is none of them (the page then
// picks by rules the Host does not follow, so no prerendered document fits).
std::optional<QString> expectedLanguage(const QString& reported, const QStringList& systemLanguages);

// The asset path to serve for "/": the prerendered sign-in in `language` only for a known guest.
QString documentFor(Session session, const std::optional<QString>& language);

// Whether the first document waits for the store's start-up answer when it has not come yet.
// Only a guest's document depends on it: with no language, or when this profile last had a
// session stored, the plain page is what the answer would most likely choose anyway, and a wait
// would only delay a signed-in start.
bool waitsForSession(const std::optional<QString>& language, std::optional<bool> lastSessionStored);

// A value the page reports as its next start's language, or nullopt when it is none the Host
// keeps (anything else from the page is dropped, never stored).
std::optional<QString> reportedLanguage(const QString& value);

} // namespace startdocument
