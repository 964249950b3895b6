#pragma once

#include "BridgeResult.h"

#include <QString>

// Hands URLs to the system's handlers (the default browser, mail, phone and SMS apps). With a
// record file set (test builds only) it appends each URL to that file instead, one per line,
// so journeys can check what would have been opened.
class Opener {
public:
    explicit Opener(QString downloadFolder, QString recordFile = {});

    BridgeResult openUrl(const QString& url);
    // Opens the folder that holds an existing item of the download folder; the item itself is
    // never opened, and nothing outside that folder is revealed.
    BridgeResult revealItem(const QString& path);

private:
    BridgeResult launch(const QUrl& url);
    QString m_downloadFolder;
    QString m_recordFile;
};
