/*
 * Picks the first document to serve: a prerendered sign-in page when it is certain that no session
 * is stored and the language has such a page, otherwise the plain document. The stored answer and
 * the language are each reduced to a simple value first, and doubt in either leads to the plain
 * document.
 */
#include "StartDocument.h"

#include <QRegularExpression>

#include <array>

namespace startdocument {

namespace {

// Must match the languages tooling/prerender renders (the UI's built-in ones).
constexpr std::array kPrerendered{"en", "ru", "sr"};
constexpr const char* kFallbackLanguage = "en";

// "sr-Latn-RS" or "ru_RU" to "sr" or "ru", as the page reads its system's languages.
QString primarySubtag(const QString& tag)
{
    const qsizetype end = tag.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return (end < 0 ? tag : tag.left(end)).toLower();
}

} // namespace

Session sessionFrom(const std::optional<BridgeResult>& answer)
{
    // No answer, a failed one and a pending one all count as Unknown, never as None.
    if (!answer || !answer->ok || answer->pending)
        return Session::Unknown;
    return answer->data.isNull() ? Session::None : Session::Stored;
}

bool isPrerenderedLanguage(const QString& code)
{
    for (const char* known : kPrerendered)
        if (code == QLatin1String(known))
            return true;
    return false;
}

std::optional<QString> expectedLanguage(const QString& reported, const QStringList& systemLanguages)
{
    // A reported language without a page gives nullopt and does not fall back to the system's.
    if (!reported.isEmpty())
        return isPrerenderedLanguage(reported) ? std::optional<QString>(reported) : std::nullopt;
    // Only the first system language counts: {"de-DE", "ru-RU"} gives "de", which has no page, so
    // the result is "en".
    const QString system = systemLanguages.isEmpty() ? QString() : primarySubtag(systemLanguages.first());
    return isPrerenderedLanguage(system) ? system : QString::fromLatin1(kFallbackLanguage);
}

QString documentFor(Session session, const std::optional<QString>& language)
{
    if (session != Session::None || !language || !isPrerenderedLanguage(*language))
        return QString::fromLatin1(kPlainDocument);
    return QStringLiteral("/sign-in.%1.html").arg(*language);
}

bool waitsForSession(const std::optional<QString>& language, std::optional<bool> lastSessionStored)
{
    // An empty optional also differs from true, so an unknown last state waits just as false does.
    return language && isPrerenderedLanguage(*language) && lastSessionStored != true;
}

std::optional<QString> reportedLanguage(const QString& value)
{
    return isPrerenderedLanguage(value) ? std::optional<QString>(value) : std::nullopt;
}

} // namespace startdocument
