/*
 * Pure decisions about URLs: nothing here loads or opens anything, callers get back a verdict or a
 * URL to act on. Origins are compared as plain strings built by originOf(), so an `appOrigin`
 * passed in must have that exact form, lower case and without a trailing slash. An empty
 * `appOrigin` is ruled out before each comparison, because originOf() also gives an empty string
 * for a URL without a host and the two would match.
 */
#include "UrlRules.h"

#include "AppConfig.h"

#include <QStringList>
#include <QUrlQuery>

QString originOf(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    QString origin = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    // A port counts as soon as it is written: https with :443 spelled out is a different origin
    // from the same host without it.
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

bool isOpenableUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // These links have no host; the address is the path. A query alone is enough, as in
    // "mailto:?subject=Hi".
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel") || scheme == QLatin1String("sms"))
        return !url.path().isEmpty() || url.hasQuery();
    return false;
}

QUrl urlToOpen(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 || !url.hasQuery())
        return url;
    static const QStringList kKept{"to", "cc", "bcc", "subject", "body"};
    QUrlQuery kept;
    const QUrlQuery query(url);
    // Values are copied still encoded, so a subject of "A%26B" stays one value and does not split
    // at the "&".
    for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
        if (kKept.contains(key, Qt::CaseInsensitive))
            kept.addQueryItem(key, value);
    QUrl result = url;
    // A null string removes the query together with its "?"; an empty one would leave the "?"
    // behind.
    if (kept.isEmpty())
        result.setQuery(QString());
    else
        result.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return result;
}

MainFrameNavigation decideMainFrameNavigation(const QUrl& target, const QString& appOrigin)
{
    if (!appOrigin.isEmpty() && originOf(target) == appOrigin)
        return MainFrameNavigation::Stay;
    return isOpenableUrl(target) ? MainFrameNavigation::OpenExternally : MainFrameNavigation::Refuse;
}

NewWindowRequest decideNewWindow(const QUrl& target, bool userInitiated)
{
    return userInitiated && isOpenableUrl(target) ? NewWindowRequest::OpenExternally : NewWindowRequest::Ignore;
}

QUrl mainFrameReturnUrl(const QUrl& shown, const QString& appOrigin, const QUrl& lastAppUrl, const QUrl& start)
{
    if (shown.isEmpty() || (!appOrigin.isEmpty() && originOf(shown) == appOrigin))
        return {};
    // The remembered address is checked too, so an empty or foreign one falls through to `start`.
    if (!appOrigin.isEmpty() && originOf(lastAppUrl) == appOrigin)
        return lastAppUrl;
    return start;
}

bool grantPagePermission(const QString& windowLabel, const QUrl& securityOrigin, const QString& appOrigin,
                         PagePermission permission)
{
    return permission == PagePermission::VideoCapture && windowLabel == QLatin1String(appconfig::kWindowLabel)
        && !appOrigin.isEmpty() && originOf(securityOrigin) == appOrigin;
}
