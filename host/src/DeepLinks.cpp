/*
 * Filters launch arguments down to the app's links: those given to the constructor are kept as the
 * current ones, while those of later launches are only emitted, so current() does not change
 * afterwards.
 */
#include "DeepLinks.h"

#include "AppConfig.h"

#include <QUrl>

namespace {
constexpr qsizetype kMaxDeepLink = 8 * 1024;
}

QStringList deepLinksIn(const QStringList& arguments)
{
    QStringList links;
    for (const QString& arg : arguments) {
        if (arg.size() > kMaxDeepLink)
            continue;
        const QUrl url(arg, QUrl::StrictMode);
        // QUrl also accepts a form without slashes, such as "zentia:x", so the text itself must
        // contain "://".
        if (url.isValid() && url.scheme().compare(QLatin1String(appconfig::kDeepLinkScheme), Qt::CaseInsensitive) == 0
            && arg.contains(QLatin1String("://")))
            links.append(arg);
    }
    return links;
}

DeepLinks::DeepLinks(const QStringList& startArguments, QObject* parent)
    : QObject(parent)
    , m_current(deepLinksIn(startArguments))
{
}

void DeepLinks::takeLaunch(const Launch& launch)
{
    const QStringList links = deepLinksIn(launch.arguments);
    if (!links.isEmpty())
        emit received(links);
}
