// Installing over a temporary install tree: checking the unpacked bundle, the swap, the first
// start that confirms it, and the way back when the new version does not start.
#include "BundleSwap.h"
#include "UpdateRelaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kAppId = QStringLiteral("app.zentia.cabinet");

class BundleSwapTest : public testing::Test {
protected:
    // A bundle whose executable is a shell script: `script` runs when it is started.
    QString makeBundle(const QString& path, const QString& version, const QString& script = QStringLiteral("exit 0"),
                       const QString& appId = kAppId)
    {
        EXPECT_TRUE(QDir().mkpath(path));
        write(QDir(path).filePath("bundle.json"),
              QStringLiteral(R"({"app_id":"%1","version":"%2"})").arg(appId, version).toUtf8());
        const QString exe = QDir(path).filePath("zentia");
        write(exe, ("#!/bin/sh\n" + script + "\n").toUtf8());
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        return path;
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QString installed() const { return m_root.filePath("opt/zentia"); }

    // Unpacks (here: makes) a new version beside the installed one, as the updater does.
    QString stage(const QString& version, const QString& script = QStringLiteral("exit 0"))
    {
        QString error;
        const QString staging = bundleswap::makeStagingFolder(installed(), &error);
        EXPECT_FALSE(staging.isEmpty()) << error.toStdString();
        makeBundle(QDir(staging).filePath("zentia"), version, script);
        return staging;
    }

    QTemporaryDir m_root;
};

TEST_F(BundleSwapTest, OnlyABundleOfThisAppInTheOfferedVersionIsTaken)
{
    makeBundle(installed(), "1.0.0");
    struct Case {
        const char* name;
        std::function<void(const QString& staging)> make;
        const char* error;
    };
    const Case cases[] = {
        {"good", [&](const QString& s) { makeBundle(s + "/zentia", "1.0.1"); }, ""},
        {"another app", [&](const QString& s) { makeBundle(s + "/zentia", "1.0.1", "exit 0", "org.other"); },
         "not a bundle of"},
        {"older package under the offered number", [&](const QString& s) { makeBundle(s + "/zentia", "0.9.0"); },
         "holds version 0.9.0"},
        {"two folders",
         [&](const QString& s) {
             makeBundle(s + "/zentia", "1.0.1");
             QDir().mkpath(s + "/extra");
         },
         "exactly one"},
        {"empty archive", [](const QString&) {}, "exactly one"},
        {"no executable",
         [&](const QString& s) {
             makeBundle(s + "/zentia", "1.0.1");
             QFile::remove(s + "/zentia/zentia");
         },
         "no executable"},
        {"executable not runnable",
         [&](const QString& s) {
             makeBundle(s + "/zentia", "1.0.1");
             QFile::setPermissions(s + "/zentia/zentia", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         "no executable"},
    };
    for (const Case& c : cases) {
        QString error;
        const QString staging = bundleswap::makeStagingFolder(installed(), &error);
        ASSERT_FALSE(staging.isEmpty());
        EXPECT_EQ(QFileInfo(staging).absolutePath(), QFileInfo(installed()).absolutePath()) << "beside the bundle";
        c.make(staging);
        const QString staged = bundleswap::stagedBundleIn(staging, kAppId, "1.0.1", &error);
        if (*c.error == '\0')
            EXPECT_EQ(staged, QDir(staging).filePath("zentia")) << c.name << ": " << error.toStdString();
        else
            EXPECT_TRUE(staged.isEmpty() && error.contains(QLatin1String(c.error)))
                << c.name << ": " << error.toStdString();
        QDir(staging).removeRecursively();
    }
}

TEST_F(BundleSwapTest, SwapKeepsThePreviousUntilTheNewOneHasStarted)
{
    makeBundle(installed(), "1.0.0");
    const QString staging = stage("1.0.1");
    ASSERT_EQ(bundleswap::swapIn(staging + "/zentia", installed()), QString());
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.1");
    EXPECT_EQ(bundleswap::bundleVersion(bundleswap::previousPath(installed())), "1.0.0");
    EXPECT_TRUE(bundleswap::awaitingFirstStart(installed()));
    EXPECT_FALSE(QFileInfo::exists(staging + "/zentia"));

    bundleswap::confirmStarted(installed());
    EXPECT_FALSE(bundleswap::awaitingFirstStart(installed()));
    EXPECT_FALSE(QFileInfo::exists(bundleswap::previousPath(installed())));
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.1");
}

TEST_F(BundleSwapTest, RollBackPutsThePreviousBackAndDropsTheFailedOne)
{
    makeBundle(installed(), "1.0.0");
    ASSERT_EQ(bundleswap::swapIn(stage("1.0.1") + "/zentia", installed()), QString());
    ASSERT_EQ(bundleswap::rollBack(installed()), QString());
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.0");
    EXPECT_FALSE(bundleswap::awaitingFirstStart(installed()));
    EXPECT_FALSE(QFileInfo::exists(bundleswap::previousPath(installed())));
    EXPECT_FALSE(bundleswap::rollBack(installed()).isEmpty()) << "nothing left to go back to";
}

TEST_F(BundleSwapTest, AFailedSwapLeavesTheInstalledBundleAsItWas)
{
    makeBundle(installed(), "1.0.0");
    const QString error = bundleswap::swapIn(m_root.filePath("opt/missing"), installed());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.0");
    EXPECT_FALSE(bundleswap::awaitingFirstStart(installed()));
}

// The relaunch after an install, with executables that behave like a good and a broken version.
TEST_F(BundleSwapTest, RelaunchConfirmsAGoodStartAndRollsBackABrokenOne)
{
    const QString started = m_root.filePath("started");
    // The old version records that it was started again.
    makeBundle(installed(), "1.0.0", QStringLiteral("echo old >> '%1'").arg(started));

    // A version that comes up: it confirms its first start as the real app does.
    ASSERT_EQ(bundleswap::swapIn(
                  stage("1.0.1", QStringLiteral("rm \"$(dirname \"$0\")/.update-pending\"; exec sleep 1")) + "/zentia",
                  installed()),
              QString());
    EXPECT_EQ(relaunchInstalledBundle(installed(), {}, 10'000), 0);
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.1");
    EXPECT_FALSE(QFileInfo::exists(started));
    bundleswap::confirmStarted(installed()); // what the new app does with the previous bundle

    // The previous version's script must have been read before the next swap replaces it.
    const auto waitForStarts = [&](qint64 count) {
        for (int i = 0; i < 100 && QFileInfo(started).size() < 4 * count; ++i)
            QThread::msleep(50);
        QFile f(started);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };

    // A version that dies at start: the previous one comes back and is started.
    makeBundle(installed(), "1.0.1", QStringLiteral("echo old >> '%1'").arg(started));
    ASSERT_EQ(bundleswap::swapIn(stage("1.0.2", QStringLiteral("exit 3")) + "/zentia", installed()), QString());
    EXPECT_EQ(relaunchInstalledBundle(installed(), {}, 10'000), 0);
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.1");
    EXPECT_FALSE(QFileInfo::exists(bundleswap::previousPath(installed())));
    EXPECT_EQ(waitForStarts(1), "old\n") << "the previous version started again";

    // A version that hangs without bringing its window up is stopped after the limit.
    ASSERT_EQ(bundleswap::swapIn(stage("1.0.3", QStringLiteral("sleep 30")) + "/zentia", installed()), QString());
    EXPECT_EQ(relaunchInstalledBundle(installed(), {}, 500), 0);
    EXPECT_EQ(bundleswap::bundleVersion(installed()), "1.0.1");
    EXPECT_EQ(waitForStarts(2), "old\nold\n") << "the previous version started again";
}

} // namespace
