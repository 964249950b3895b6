#pragma once

#include <QString>
#include <QUrl>

// "scheme://host[:port]" for URLs that have a host; empty (matches nothing) otherwise, so
// data:, file:, about: and other opaque origins are never taken for the app's origin.
QString originOf(const QUrl& url);

// Whether the URL opener may hand this URL to the system: web addresses with a host, and
// mail, phone and SMS links. Local paths and every other scheme are refused.
bool isOpenableUrl(const QUrl& url);

// The URL as it goes to the system: a mail link keeps only its addresses, subject and body,
// so it cannot ask the mail program to attach local files; other URLs are unchanged.
QUrl urlToOpen(const QUrl& url);

// What happens when the main frame is about to load a URL.
enum class MainFrameNavigation {
    Stay,           // the app's own origin: load it
    OpenExternally, // hand it to the system's handler, the page stays where it is
    Refuse,         // neither: do nothing
};
MainFrameNavigation decideMainFrameNavigation(const QUrl& target, const QString& appOrigin);

// A page's request for a new window (window.open, a link with a target): its address goes to
// the system only when the user asked for it with a click or a key; a script on its own opens
// nothing.
enum class NewWindowRequest { OpenExternally, Ignore };
NewWindowRequest decideNewWindow(const QUrl& target, bool userInitiated);

// Where the main frame must go when it shows `shown`: nowhere (an empty URL) while it shows the
// app's origin or nothing yet; otherwise back to the app, at the last app address it showed
// (keeping the route) or else at `start`. Covers what bypasses the navigation check, such as a
// script sending the frame to about:blank.
QUrl mainFrameReturnUrl(const QUrl& shown, const QString& appOrigin, const QUrl& lastAppUrl, const QUrl& start);

// Camera access: only video capture, only the app's origin, only in the window `main`.
enum class PagePermission { VideoCapture, Other };
bool grantPagePermission(const QString& windowLabel, const QUrl& securityOrigin, const QString& appOrigin,
                         PagePermission permission);
