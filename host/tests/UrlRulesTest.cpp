/*
 * Tests the rules that decide what a web page inside the app may reach. isOpenableUrl sorts
 * addresses that may go to the system, and the navigation and new-window rules give the same
 * answers for links, adding the app's own origin or the user's gesture. mainFrameReturnUrl brings
 * a strayed main frame back, while grantPagePermission and decideInvoke tie camera and commands to
 * the app's page in the main window. The functions are called with plain values, so no browser is
 * needed.
 */
#include "UrlRules.h"
#include "BridgeCommands.h"

#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("zentia-app://app");

TEST(UrlRules, OnlyWebMailPhoneAndSmsAddressesMayBeOpened)
{
    struct Case {
        const char* name;
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https page", "https://zentia.example/e/42?x=1#top", true},
        {"http page", "http://127.0.0.1:8080/", true},
        {"upper-case scheme", "HTTPS://zentia.example/", true},
        {"mail", "mailto:buyer@example.com?subject=Hi", true},
        {"phone", "tel:+381601234567", true},
        {"sms with body", "sms:+381601234567?body=Hello", true},
        {"web address without host", "https:///path", false},
        {"empty mail", "mailto:", false},
        {"local file", "file:///etc/passwd", false},
        {"local path", "/home/user/.bashrc", false},
        {"script", "javascript:alert(1)", false},
        {"data", "data:text/html,<b>x</b>", false},
        {"app scheme", "zentia-app://app/events", false},
        {"deep link", "zentia://auth/apple", false},
        {"ftp", "ftp://example.com/file", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableUrl(QUrl(QString::fromUtf8(c.url))), c.openable) << c.name;
}

TEST(UrlRules, MainFrameStaysOnTheAppOriginAndHandsOtherAddressesOut)
{
    struct Case {
        const char* name;
        const char* url;
        MainFrameNavigation expected;
    };
    const Case cases[] = {
        {"app page", "zentia-app://app/events/42", MainFrameNavigation::Stay},
        {"app root", "zentia-app://app", MainFrameNavigation::Stay},
        {"look-alike host", "zentia-app://app.evil/", MainFrameNavigation::Refuse},
        {"web page", "https://zentia.example/", MainFrameNavigation::OpenExternally},
        {"mail link", "mailto:a@b.c", MainFrameNavigation::OpenExternally},
        {"local file", "file:///tmp/x.html", MainFrameNavigation::Refuse},
        {"data page", "data:text/html,hi", MainFrameNavigation::Refuse},
        {"blank", "about:blank", MainFrameNavigation::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideMainFrameNavigation(QUrl(QString::fromUtf8(c.url)), kApp), c.expected) << c.name;
    // The development server's origin, port included, is the app's origin in dev builds.
    EXPECT_EQ(decideMainFrameNavigation(QUrl("http://127.0.0.1:8081/x"), "http://127.0.0.1:8081"),
              MainFrameNavigation::Stay);
    // Another port makes another origin, even on the same host. As a web address it is opened
    // outside instead of being refused.
    EXPECT_EQ(decideMainFrameNavigation(QUrl("http://127.0.0.1:9999/x"), "http://127.0.0.1:8081"),
              MainFrameNavigation::OpenExternally);
}

// Both conditions have to hold: the user caused it and the address can be opened outside. A
// script's web link fails the first, a clicked file or about:blank fails the second, and in each
// case the request is dropped without opening a window.
TEST(UrlRules, NewWindowsOpenOnlyOnAUserGesture)
{
    struct Case {
        const char* name;
        const char* url;
        bool userInitiated;
        NewWindowRequest expected;
    };
    const Case cases[] = {
        {"clicked web link", "https://zentia.example/e/7", true, NewWindowRequest::OpenExternally},
        {"clicked mail link", "mailto:a@b.c", true, NewWindowRequest::OpenExternally},
        {"script-opened web page", "https://zentia.example/popup", false, NewWindowRequest::Ignore},
        {"script-opened mail link", "mailto:a@b.c", false, NewWindowRequest::Ignore},
        {"clicked file link", "file:///etc/passwd", true, NewWindowRequest::Ignore},
        {"clicked app page", "zentia-app://app/events", true, NewWindowRequest::Ignore},
        {"clicked blank window", "about:blank", true, NewWindowRequest::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideNewWindow(QUrl(QString::fromUtf8(c.url)), c.userInitiated), c.expected) << c.name;
}

// An empty result means the frame may stay where it is. Otherwise the frame returns to the last
// app address, or to the start page when that address is missing or is itself outside the app.
TEST(UrlRules, AMainFrameOutsideTheAppGoesBackToItsLastRoute)
{
    const QUrl start(QStringLiteral("zentia-app://app/"));
    // Path and query are both present, so returning to the route has to keep the whole address and
    // not just the origin.
    const QUrl route(QStringLiteral("zentia-app://app/events/42?tab=info"));
    struct Case {
        const char* name;
        const char* shown;
        QUrl lastApp;
        QUrl expected;
    };
    // An empty shown address counts as nothing loaded yet, not as having left the app, so it
    // triggers no return. about:blank does.
    const Case cases[] = {
        {"app page stays", "zentia-app://app/events/42", route, {}},
        {"nothing shown yet", "", {}, {}},
        {"blank, back to the route", "about:blank", route, route},
        {"blank before any app page", "about:blank", {}, start},
        {"data page", "data:text/html,x", route, route},
        {"web page", "https://evil.example/", route, route},
        {"look-alike host", "zentia-app://app.evil/", route, route},
        {"last address not in the app", "about:blank", QUrl(QStringLiteral("https://evil.example/")), start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainFrameReturnUrl(QUrl(QString::fromUtf8(c.shown)), kApp, c.lastApp, start), c.expected) << c.name;
}

// Window, origin and kind of permission all have to fit. The origin is accepted with or without a
// trailing slash, and data: pages have no origin that could match the app's.
TEST(UrlRules, CameraOnlyForTheAppOriginInTheMainWindow)
{
    struct Case {
        const char* name;
        const char* window;
        const char* origin;
        PagePermission permission;
        bool granted;
    };
    const Case cases[] = {
        {"app camera in main", "main", "zentia-app://app", PagePermission::VideoCapture, true},
        {"app camera, origin with slash", "main", "zentia-app://app/", PagePermission::VideoCapture, true},
        {"other permission", "main", "zentia-app://app", PagePermission::Other, false},
        {"other window", "popup", "zentia-app://app", PagePermission::VideoCapture, false},
        {"web origin", "main", "https://evil.example", PagePermission::VideoCapture, false},
        {"opaque origin", "main", "data:text/html,x", PagePermission::VideoCapture, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grantPagePermission(c.window, QUrl(c.origin), kApp, c.permission), c.granted) << c.name;
}

// NotGranted and UnknownCommand differ: opener.open_path is known but withheld from the page,
// while fs.read_file does not exist here. The last case breaks two rules and reports ForeignPage,
// so the page is judged before the command and a foreign page learns nothing about which commands
// exist.
TEST(Permissions, OnlyGrantedCommandsFromTheAppPageInTheMainWindow)
{
    struct Case {
        const char* name;
        const char* window;
        const char* page;
        const char* command;
        InvokeVerdict expected;
    };
    const Case cases[] = {
        {"open url", "main", "zentia-app://app/events", "opener.open_url", InvokeVerdict::Allowed},
        {"listen", "main", "zentia-app://app/", "event.listen", InvokeVerdict::Allowed},
        {"update check", "main", "zentia-app://app/", "update.check", InvokeVerdict::Allowed},
        {"restart", "main", "zentia-app://app/", "process.restart", InvokeVerdict::Allowed},
        {"current deep link", "main", "zentia-app://app/", "deep_link.get_current", InvokeVerdict::Allowed},
        {"close resource", "main", "zentia-app://app/", "resources.close", InvokeVerdict::Allowed},
        {"open path is not granted", "main", "zentia-app://app/", "opener.open_path", InvokeVerdict::NotGranted},
        {"scheme registration is not granted", "main", "zentia-app://app/", "deep_link.register",
         InvokeVerdict::NotGranted},
        {"unknown command", "main", "zentia-app://app/", "fs.read_file", InvokeVerdict::UnknownCommand},
        {"other window", "settings", "zentia-app://app/", "opener.open_url", InvokeVerdict::NotMainWindow},
        {"no window", "", "zentia-app://app/", "opener.open_url", InvokeVerdict::NotMainWindow},
        {"web page", "main", "https://evil.example/", "opener.open_url", InvokeVerdict::ForeignPage},
        {"look-alike app host", "main", "zentia-app://evil/", "opener.open_url", InvokeVerdict::ForeignPage},
        {"data page", "main", "data:text/html,x", "opener.open_url", InvokeVerdict::ForeignPage},
        {"foreign page, unknown command", "main", "https://evil.example/", "fs.read_file", InvokeVerdict::ForeignPage},
    };
    // The first two values form the origin of the call, window name and page address, which the
    // rule compares with "main" and kApp.
    for (const Case& c : cases)
        EXPECT_EQ(decideInvoke({c.window, QUrl(c.page)}, kApp, c.command), c.expected) << c.name;
}

} // namespace
