#pragma once

#include <QWebEnginePage>

class Opener;

// The page of the window `main`. The main frame never leaves the app's origin: any other
// address goes to the system's handler (when the opener allows it) and the page stays. New
// windows are never created; their address goes the same way. Only the app's origin gets the
// camera, nothing gets any other permission.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, QString appOrigin, Opener& opener, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void openExternally(const QUrl& url);
    void onPermission(const QUrl& origin, Feature feature);

    QString m_appOrigin;
    Opener& m_opener;
};
