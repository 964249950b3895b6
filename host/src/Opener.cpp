/*
 * Checks a request before it leaves the application. openUrl tests the URL against the URL rules
 * and revealItem tests the path against the download folder; a refused request gets a failure
 * result and goes no further. What passes goes through launch, which either records the URL or
 * gives it to the desktop.
 */
#include "Opener.h"

#include "UrlRules.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

bool isInside(const QString& path, const QString& folder)
{
    // The added slash keeps "/home/u/Downloads-old" out of "/home/u/Downloads", and the folder
    // does not count as inside itself. An empty folder, which canonicalFilePath() gives for a
    // missing one, would make the prefix "/" and match every absolute path.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

// cleanPath drops a trailing slash, which isInside would otherwise double.
Opener::Opener(QString downloadFolder, QString recordFile)
    : m_downloadFolder(QDir::cleanPath(std::move(downloadFolder)))
    , m_recordFile(std::move(recordFile))
{
}

BridgeResult Opener::openUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isOpenableUrl(url))
        return BridgeResult::failure(
            bridgeerror::kPermissionDenied,
            QStringLiteral("not allowed to open %1: only http, https, mailto, tel and sms URLs")
                .arg(url.scheme().isEmpty() ? QStringLiteral("this address") : url.scheme() + QLatin1Char(':')));
    return launch(urlToOpen(url));
}

BridgeResult Opener::revealItem(const QString& path)
{
    // Outside the folder every path gets the same answer, whether it exists or not; inside,
    // links are followed before deciding, so none leads out.
    const QFileInfo item(path);
    const QString canonicalFolder = QFileInfo(m_downloadFolder).canonicalFilePath();
    const QString cleaned = QDir::cleanPath(path);
    // A missing item has no canonical path, so its cleaned text is compared instead, with the
    // folder both as configured and with links resolved.
    const bool inside = item.isAbsolute()
        && (item.exists() ? isInside(item.canonicalFilePath(), canonicalFolder)
                          : (isInside(cleaned, m_downloadFolder) || isInside(cleaned, canonicalFolder)));
    if (!inside)
        return BridgeResult::failure(bridgeerror::kPermissionDenied,
                                     QStringLiteral("only items in the download folder can be revealed"));
    if (!item.exists())
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no such item: %1").arg(path));
    const QFileInfo folder(item.absolutePath());
    if (!folder.isDir())
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no folder for %1").arg(path));
    return launch(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

BridgeResult Opener::launch(const QUrl& url)
{
    // Record mode returns before the desktop is reached.
    if (!m_recordFile.isEmpty()) {
        QFile record(m_recordFile);
        if (!record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return BridgeResult::failure(bridgeerror::kServiceFailed,
                                         QStringLiteral("cannot record the URL: ") + record.errorString());
        record.write(url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
        return BridgeResult::success();
    }
    // True only means that the system took the request; the program it starts may still fail.
    if (!QDesktopServices::openUrl(url))
        return BridgeResult::failure(
            bridgeerror::kServiceFailed,
            QStringLiteral("the system could not open %1").arg(url.toString(QUrl::FullyEncoded)));
    return BridgeResult::success();
}
