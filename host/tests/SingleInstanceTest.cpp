#include "SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

template <typename Pred> bool processEventsUntil(Pred done, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(SingleInstanceNames, SocketNameReplacesDashesAndDots)
{
    EXPECT_EQ(socketNameFor("app.zentia.cabinet"), "app_zentia_cabinet");
    EXPECT_EQ(socketNameFor("com.my-org.app-x"), "com_my_org_app_x");
    EXPECT_EQ(socketPathFor("n", "/run/user/7", "/tmp", 7), "/run/user/7/n.sock");
    EXPECT_EQ(socketPathFor("n", "", "/tmp", 7), "/tmp/n_7.sock");
}

TEST(LaunchMessage, RoundTripsAndRejectsMalformedInput)
{
    const Launch launch{"/home/u", {"zentia://auth/apple?state=x", "--flag", "ünïcode"}};
    const auto back = decodeLaunch(encodeLaunch(launch));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->workingDirectory, launch.workingDirectory);
    EXPECT_EQ(back->arguments, launch.arguments);

    const QByteArray bad[] = {
        "",
        "garbage",
        "[]",
        R"({"cwd":1,"args":[]})",
        R"({"cwd":"/","args":"x"})",
        R"({"cwd":"/","args":[1]})",
        R"({"args":[]})",
        "{\"cwd\":\"/\",\"args\":[\"" + QByteArray(kMaxLaunchMessage, 'a') + "\"]}",
    };
    for (const QByteArray& b : bad)
        EXPECT_FALSE(decodeLaunch(b)) << b.left(40).toStdString();
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { app(); }
    QString path() const { return m_dir.path() + "/test.sock"; }
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, SecondLaunchHandsOverItsArguments)
{
    SingleInstance first(path());
    ASSERT_EQ(first.acquire({"/a", {}}), SingleInstance::Role::Primary);

    SingleInstance second(path());
    EXPECT_EQ(second.acquire({"/work", {"zentia://auth/apple?state=x"}}), SingleInstance::Role::Secondary);

    ASSERT_TRUE(processEventsUntil([&] { return first.launches().size() == 1; }));
    EXPECT_EQ(first.launches()[0].workingDirectory, "/work");
    EXPECT_EQ(first.launches()[0].arguments, QStringList{"zentia://auth/apple?state=x"});
}

TEST_F(SingleInstanceTest, MalformedMessageIsIgnoredAndLaterLaunchesStillArrive)
{
    SingleInstance first(path());
    ASSERT_EQ(first.acquire({"/a", {}}), SingleInstance::Role::Primary);
    {
        QLocalSocket raw;
        raw.connectToServer(path());
        ASSERT_TRUE(raw.waitForConnected(1000));
        raw.write("{not json");
        raw.waitForBytesWritten(1000);
        raw.disconnectFromServer();
    }
    processEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(first.launches().isEmpty());

    SingleInstance third(path());
    EXPECT_EQ(third.acquire({"/b", {"x"}}), SingleInstance::Role::Secondary);
    EXPECT_TRUE(processEventsUntil([&] { return first.launches().size() == 1; }));
}

TEST_F(SingleInstanceTest, StaleSocketFileIsReplaced)
{
    // A socket file nobody listens on, as a crashed instance leaves behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path().toLocal8Bit();
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path()));

    SingleInstance next(path());
    EXPECT_EQ(next.acquire({"/a", {}}), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, SocketIsRemovedAtExit)
{
    {
        SingleInstance first(path());
        ASSERT_EQ(first.acquire({"/a", {}}), SingleInstance::Role::Primary);
        EXPECT_TRUE(QFileInfo::exists(path()));
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SingleInstanceTest, UnusableSocketLocationStartsWithoutProtection)
{
    SingleInstance lone(m_dir.path() + "/missing-folder/test.sock");
    EXPECT_EQ(lone.acquire({"/a", {}}), SingleInstance::Role::Unprotected);
}

} // namespace
