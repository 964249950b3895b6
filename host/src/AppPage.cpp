/*
 * Keeps the main frame on the app's origin in two stages. acceptNavigationRequest judges a
 * navigation before it happens, and onUrlChanged looks at the address the frame really ended on
 * and loads an app address again when that one is foreign. Links and new-window requests meant for
 * the system meet in openExternally, which reports a failure through the openerFailed signal. The
 * last app address and the count of returns are touched only in onUrlChanged.
 */
#include "AppPage.h"

#include "Opener.h"
#include "OpenerFailure.h"
#include "UrlRules.h"
#include "WindowLabel.h"

#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>

Q_LOGGING_CATEGORY(lcPage, "zentia.page", QtInfoMsg)

namespace {
// Returns to the app without reaching it in between: past this, something keeps sending the
// frame away (or the app itself cannot load), and looping would only hide it.
constexpr int kMaxReturnsInARow = 3;
} // namespace

AppPage::AppPage(QWebEngineProfile* profile, QString appOrigin, QUrl start, Opener& opener, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_appOrigin(std::move(appOrigin))
    , m_start(std::move(start))
    , m_opener(opener)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // The request is never given a page here, so the handler's only effects are an external
        // opening or a log line. The log gets the scheme alone, which keeps the rest of the
        // address out of it.
        const QUrl url = request.requestedUrl();
        if (decideNewWindow(url, request.isUserInitiated()) == NewWindowRequest::OpenExternally)
            openExternally(url);
        else
            qCWarning(lcPage) << "ignored a new window for" << url.scheme() + QLatin1Char(':')
                              << (request.isUserInitiated() ? "(not for the system)" : "(no user gesture)");
    });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermission);
    connect(this, &QWebEnginePage::urlChanged, this, &AppPage::onUrlChanged);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Embedded frames may go where they like; the origin rule covers the main frame only.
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
    // Reached only by a value outside the enumerators, and then the navigation is refused.
    return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType)
{
    // With no page returned the engine has nothing to show a new window in; the address is dealt
    // with by the newWindowRequested handler.
    return nullptr;
}

void AppPage::openExternally(const QUrl& url)
{
    // Both callers pass through this test, so m_opener gets no address that isOpenableUrl turned
    // down, whatever the earlier decision was.
    if (!isOpenableUrl(url)) {
        qCWarning(lcPage) << "not opening" << url.scheme() + QLatin1Char(':') << "in the system";
        return;
    }
    const BridgeResult result = m_opener.openUrl(url.toString(QUrl::FullyEncoded));
    if (const auto failure = openerFailedPayload(url, result)) {
        qCWarning(lcPage).noquote() << result.message;
        emit openerFailed(*failure);
    }
}

void AppPage::onUrlChanged(const QUrl& url)
{
    const QUrl back = mainFrameReturnUrl(url, m_appOrigin, m_lastAppUrl, m_start);
    // An empty return address means the frame may stay where it is.
    if (back.isEmpty()) {
        // An empty address is neither remembered nor counted as reaching the app, so m_lastAppUrl
        // keeps its last useful value.
        if (!url.isEmpty()) {
            m_lastAppUrl = url;
            m_returnsInARow = 0;
        }
        return;
    }
    // With a limit of 3, the first three foreign addresses in a row are each answered by a load;
    // the fourth raises the count to 4 and is left standing. An app address in between sets the
    // count back to 0.
    if (++m_returnsInARow > kMaxReturnsInARow) {
        qCCritical(lcPage) << "the main frame keeps leaving the app, now for" << url.scheme() + QLatin1Char(':')
                           << "; left there";
        return;
    }
    // The query is cut from the logged address only; the load below uses the full one.
    qCWarning(lcPage) << "the main frame left the app for" << url.scheme() + QLatin1Char(':') << "; going back to"
                      << back.toString(QUrl::RemoveQuery);
    // Not from inside the signal: the navigation that changed the address is still finishing.
    QMetaObject::invokeMethod(
        this, [this, back] { load(back); }, Qt::QueuedConnection);
}

void AppPage::onPermission(const QUrl& origin, Feature feature)
{
    // Only plain video capture counts as the camera; a request for audio and video together falls
    // under Other.
    const PagePermission kind = feature == MediaVideoCapture ? PagePermission::VideoCapture : PagePermission::Other;
    const bool grant = grantPagePermission(windowLabel(this), origin, m_appOrigin, kind);
    if (!grant)
        qCInfo(lcPage) << "denied permission" << feature << "to" << originOf(origin);
    // A denial is sent to the engine as well, so the page gets an answer in both cases.
    setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}
