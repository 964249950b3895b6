/*
 * Takes a download request from the profile through to a saved file or to nothing. onRequested
 * claims a file name, points the request at it and accepts it; the finish handler then keeps the
 * file or discards it, and emits finished. m_running lists what has not finished yet, so the
 * destructor can cancel it and clean up.
 */
#include "Downloads.h"

#include "DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <utility>

Q_LOGGING_CATEGORY(lcDownloads, "zentia.downloads", QtInfoMsg)

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::onRequested);
}

Downloads::~Downloads()
{
    for (const Running& r : std::as_const(m_running)) {
        if (r.request && !r.request->isFinished()) {
            // Disconnected before cancelling: the finish handler could otherwise edit m_running
            // while this loop walks it.
            r.request->disconnect(this);
            r.request->cancel();
        }
        if (!discardDownload(r.path))
            qCWarning(lcDownloads).noquote() << "could not remove the unfinished download" << r.path;
    }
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
    // Directory and name can only be set before accept().
    download->setDownloadDirectory(dir);
    download->setDownloadFileName(*name);
    m_running.append({download, path});
    // Connected before accept(), so even an immediate finish is seen.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download, path, suggested] {
        if (!download->isFinished())
            return;
        // Dropped whatever the outcome: an entry left here would make the destructor delete a file
        // that was saved successfully.
        m_running.removeIf([download](const Running& r) { return r.request == download; });
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
            qCInfo(lcDownloads).noquote() << "saved" << path;
            // The first argument is the name as suggested, not the cleaned or numbered one, which
            // shows only in the path.
            emit finished(suggested, path, true);
            return;
        }
        qCWarning(lcDownloads).noquote() << "download into" << path << "failed:" << download->interruptReasonString();
        if (!discardDownload(path))
            qCWarning(lcDownloads).noquote() << "could not remove the failed download" << path;
        emit finished(suggested, QString(), false);
    });
    download->accept();
}
