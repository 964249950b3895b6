#pragma once

#include "BridgeDispatcher.h"

#include <QUrl>
#include <QWidget>

class Bridge;
class Opener;
class QWebEngineProfile;
class QWebEngineView;

// The window `main`: one web view showing the UI, with the bridge installed into its page.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(QWebEngineProfile* profile, const QUrl& start, Opener& opener, BridgeServices services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    QWebEngineView* view() const { return m_view; }
    Bridge* bridge() const { return m_bridge; }

private:
    QWebEngineView* m_view;
    Bridge* m_bridge = nullptr;
};
