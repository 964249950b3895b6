#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Saves the page's downloads into the user's download folder under a safe, free name. A
// download that does not complete (failed, cancelled, or still running when the app closes)
// leaves nothing behind, neither under its final name nor as a partial file.
class Downloads : public QObject {
    Q_OBJECT
public:
    explicit Downloads(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~Downloads() override;

    static QString folder();
    // The page event that carries finished(): {suggested, path, ok}.
    static constexpr const char* kFinishedEvent = "download-finished";

signals:
    // Once per accepted download: the name the page suggested, and the file it became (empty
    // when it failed).
    void finished(const QString& suggested, const QString& path, bool ok);

private:
    struct Running {
        QPointer<QWebEngineDownloadRequest> request;
        QString path;
    };
    void onRequested(QWebEngineDownloadRequest* download);
    QList<Running> m_running;
};
