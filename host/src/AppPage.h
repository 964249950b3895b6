#pragma once

#include <QJsonObject>
#include <QWebEnginePage>

class Opener;

// The page of the window `main`. The main frame never leaves the app's origin: any other
// address goes to the system's handler (when the opener allows it) and the page stays. New
// windows are never created; their address goes the same way when the user asked for it. A
// main frame that ends up elsewhere anyway (about:blank from a script) is taken back to the
// app. Only the app's origin gets the camera, nothing gets any other permission.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, QString appOrigin, QUrl start, Opener& opener, QObject* parent = nullptr);

signals:
    // An address handed to the system that no program could open; the payload of the page's
    // opener-failed event.
    void openerFailed(const QJsonObject& payload);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void openExternally(const QUrl& url);
    void onPermission(const QUrl& origin, Feature feature);
    void onUrlChanged(const QUrl& url);

    QString m_appOrigin;
    QUrl m_start;
    QUrl m_lastAppUrl;
    int m_returnsInARow = 0;
    Opener& m_opener;
};
