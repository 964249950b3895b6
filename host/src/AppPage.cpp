#include "AppPage.h"

#include "Opener.h"
#include "UrlRules.h"
#include "WindowLabel.h"

#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>

Q_LOGGING_CATEGORY(lcPage, "zentia.page", QtInfoMsg)

AppPage::AppPage(QWebEngineProfile* profile, QString appOrigin, Opener& opener, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_appOrigin(std::move(appOrigin))
    , m_opener(opener)
{
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { openExternally(request.requestedUrl()); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermission);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    switch (decideMainFrameNavigation(url, m_appOrigin)) {
    case MainFrameNavigation::Stay:
        return true;
    case MainFrameNavigation::OpenExternally:
        openExternally(url);
        return false;
    case MainFrameNavigation::Refuse:
        qCWarning(lcPage) << "refused to leave the app for" << url.scheme() + QLatin1Char(':');
        return false;
    }
    return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType)
{
    return nullptr;
}

void AppPage::openExternally(const QUrl& url)
{
    if (!isOpenableUrl(url)) {
        qCWarning(lcPage) << "not opening" << url.scheme() + QLatin1Char(':') << "in the system";
        return;
    }
    const BridgeResult result = m_opener.openUrl(url.toString(QUrl::FullyEncoded));
    if (!result.ok)
        qCWarning(lcPage).noquote() << result.message;
}

void AppPage::onPermission(const QUrl& origin, Feature feature)
{
    const PagePermission kind = feature == MediaVideoCapture ? PagePermission::VideoCapture : PagePermission::Other;
    const bool grant = grantPagePermission(windowLabel(this), origin, m_appOrigin, kind);
    if (!grant)
        qCInfo(lcPage) << "denied permission" << feature << "to" << originOf(origin);
    setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}
