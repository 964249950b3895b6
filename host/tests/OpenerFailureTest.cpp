/*
 * Checks that a failed open becomes an event payload with the URL and the error code, that a
 * successful one yields none, and that a failure from a real Opener goes through the same
 * function.
 */
#include "OpenerFailure.h"
#include "EventHub.h"
#include "Opener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OpenerFailure, OnlyAFailedOpenIsReportedWithItsUrl)
{
    ASSERT_TRUE(EventHub::isValidEventName(QString::fromLatin1(kOpenerFailedEvent)));
    const QUrl url(QStringLiteral("https://zentia.example/e/7?q=a b"));

    EXPECT_FALSE(openerFailedPayload(url, BridgeResult::success()).has_value());

    const auto failed = openerFailedPayload(
        url, BridgeResult::failure(bridgeerror::kServiceFailed, QStringLiteral("the system could not open it")));
    ASSERT_TRUE(failed.has_value());
    // The raw space in the query must come out as %20, so the payload carries the encoded URL.
    EXPECT_EQ(failed->value(QStringLiteral("url")).toString(), QStringLiteral("https://zentia.example/e/7?q=a%20b"));
    EXPECT_EQ(failed->value(QStringLiteral("code")).toString(), bridgeerror::kServiceFailed);
}

// The opener's own failure, as a journey provokes it: a record file that cannot be written.
TEST(OpenerFailure, AnOpenerThatCannotLaunchAnswersAFailureToReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both arguments name an existing directory, which cannot be opened as a file for writing, and
    // that forces the failure.
    Opener opener(dir.path(), dir.path());
    const QUrl url(QStringLiteral("https://zentia.example/"));
    const BridgeResult opened = opener.openUrl(url.toString());
    EXPECT_FALSE(opened.ok);
    EXPECT_TRUE(openerFailedPayload(url, opened).has_value());
}

} // namespace
