#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// The window `main`: one web view showing the UI, nothing else.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(QWebEngineProfile* profile, const QUrl& start, QWidget* parent = nullptr);
    ~MainWindow() override;

    QWebEngineView* view() const { return m_view; }

private:
    QWebEngineView* m_view;
};
