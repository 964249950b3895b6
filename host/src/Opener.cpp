#include "Opener.h"

#include "UrlRules.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

Opener::Opener(QString recordFile)
    : m_recordFile(std::move(recordFile))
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
    const QFileInfo item(path);
    if (path.isEmpty() || !item.isAbsolute() || !item.exists())
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no such item: %1").arg(path));
    const QFileInfo folder(item.absolutePath());
    if (!folder.isDir())
        return BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("no folder for %1").arg(path));
    return launch(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

BridgeResult Opener::launch(const QUrl& url)
{
    if (!m_recordFile.isEmpty()) {
        QFile record(m_recordFile);
        if (!record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return BridgeResult::failure(bridgeerror::kServiceFailed,
                                         QStringLiteral("cannot record the URL: ") + record.errorString());
        record.write(url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
        return BridgeResult::success();
    }
    if (!QDesktopServices::openUrl(url))
        return BridgeResult::failure(
            bridgeerror::kServiceFailed,
            QStringLiteral("the system could not open %1").arg(url.toString(QUrl::FullyEncoded)));
    return BridgeResult::success();
}
