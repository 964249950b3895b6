#pragma once

#include <QString>
#include <QUrl>

// Who is asking: the window the page lives in and the page's main-frame URL at the time.
struct InvokeOrigin {
    QString windowLabel;
    QUrl pageUrl;
};

enum class InvokeVerdict {
    Allowed,
    NotMainWindow,  // some other window
    ForeignPage,    // the main frame is not the app's own origin
    NotGranted,     // a known operation outside the permission set
    UnknownCommand, // no such operation
};

// The permission set: only the window `main`, only the app's own origin, only granted
// operations. Window and page are checked first so that a foreign page learns nothing about
// which commands exist.
InvokeVerdict decideInvoke(const InvokeOrigin& origin, const QString& appOrigin, const QString& command);

// Whether a command exists at all, and whether it is inside the permission set.
bool isKnownCommand(const QString& command);
bool isGrantedCommand(const QString& command);

QString verdictMessage(InvokeVerdict verdict, const QString& command);
