#include "Downloads.h"

#include "DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

Q_LOGGING_CATEGORY(lcDownloads, "zentia.downloads", QtInfoMsg)

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::onRequested);
}

QString Downloads::folder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Downloads");
    return dir;
}

void Downloads::onRequested(QWebEngineDownloadRequest* download)
{
    if (download->isSavePageDownload()) {
        download->cancel();
        return;
    }
    const QString dir = folder();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcDownloads) << "cannot create the download folder" << dir;
        download->cancel();
        return;
    }
    const QString suggested
        = download->suggestedFileName().isEmpty() ? download->downloadFileName() : download->suggestedFileName();
    const auto name = claimDownloadFile(dir, safeDownloadName(suggested));
    if (!name) {
        qCWarning(lcDownloads) << "no free file name for the download in" << dir;
        download->cancel();
        return;
    }
    const QString path = QDir(dir).filePath(*name);
    download->setDownloadDirectory(dir);
    download->setDownloadFileName(*name);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [download, path] {
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
            qCInfo(lcDownloads).noquote() << "saved" << path;
            return;
        }
        // Give the name back when nothing was written into the reserved file.
        qCWarning(lcDownloads).noquote() << "download into" << path << "failed:" << download->interruptReasonString();
        if (QFileInfo(path).size() == 0)
            QFile::remove(path);
    });
    download->accept();
}
