#pragma once

#include <QObject>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Saves the page's downloads into the user's download folder under a safe, free name.
class Downloads : public QObject {
    Q_OBJECT
public:
    explicit Downloads(QWebEngineProfile* profile, QObject* parent = nullptr);

    static QString folder();

private:
    void onRequested(QWebEngineDownloadRequest* download);
};
