#include "MainWindow.h"

#include "AppConfig.h"
#include "AppPage.h"
#include "Bridge.h"
#include "OpenerFailure.h"
#include "UrlRules.h"
#include "WindowLabel.h"

#include <QVBoxLayout>
#include <QWebEngineView>

MainWindow::MainWindow(QWebEngineProfile* profile, const QUrl& start, Opener& opener, BridgeServices services,
                       QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebEngineView(this))
{
    setWindowLabel(this, appconfig::kWindowLabel);
    setWindowTitle(QString::fromLatin1(appconfig::kWindowTitle));
    setMinimumSize(appconfig::kWindowMinimumSize);
    resize(appconfig::kWindowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The app's origin is where the window starts: the embedded assets, or the dev server in
    // development builds.
    const QString appOrigin = originOf(start);
    auto* page = new AppPage(profile, appOrigin, start, opener, m_view);
    m_bridge = new Bridge(page, appOrigin, std::move(services), page);
    connect(page, &AppPage::openerFailed, m_bridge, [bridge = m_bridge](const QJsonObject& payload) {
        bridge->emitEvent(QString::fromLatin1(kOpenerFailedEvent), payload);
    });
    m_view->setPage(page);
    m_view->setUrl(start);
    m_view->setFocus();
}

// The page must go before the profile it uses; the owner deletes the profile after this.
MainWindow::~MainWindow() = default;
