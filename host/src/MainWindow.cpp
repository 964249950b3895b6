#include "MainWindow.h"

#include "AppConfig.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

MainWindow::MainWindow(QWebEngineProfile* profile, const QUrl& start, QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebEngineView(this))
{
    setObjectName(QString::fromLatin1(appconfig::kWindowLabel));
    setWindowTitle(QString::fromLatin1(appconfig::kWindowTitle));
    setMinimumSize(appconfig::kWindowMinimumSize);
    resize(appconfig::kWindowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setPage(new QWebEnginePage(profile, m_view));
    m_view->setUrl(start);
    m_view->setFocus();
}

// The page must go before the profile it uses; the owner deletes the profile after this.
MainWindow::~MainWindow() = default;
