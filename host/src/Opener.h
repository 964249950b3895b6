#pragma once

#include "BridgeResult.h"

#include <QString>

// Hands URLs to the system's handlers (the default browser, mail, phone and SMS apps). With a
// record file set (test builds only) it appends each URL to that file instead, one per line,
// so journeys can check what would have been opened.
class Opener {
public:
    explicit Opener(QString recordFile = {});

    BridgeResult openUrl(const QString& url);
    // Opens the folder that holds an existing local item; the item itself is never opened.
    BridgeResult revealItem(const QString& path);

private:
    BridgeResult launch(const QUrl& url);
    QString m_recordFile;
};
