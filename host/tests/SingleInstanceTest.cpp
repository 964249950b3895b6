/*
 * Plays several launches of one program inside a single test process: SingleInstance objects that
 * share a socket path in a temporary folder stand in for separate launches. The first to take the
 * path becomes Primary; a later one sends its Launch, meaning working directory and arguments, and
 * ends as Secondary. What was sent appears in launches() only after the Qt event loop has run, so
 * tests pump events before they look. The remaining tests cover what this rests on: socket names,
 * message decoding, the peer's user id and the private folder around the socket.
 */
#include "SingleInstance.h"
#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The application is built on first use and then shared. argc and argv are static as well because
// QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Returns the condition's last value, not whether time ran out, so a caller can assert on it
// directly. The extra call after the loop also counts a condition that became true in the final
// pass.
template <typename Pred> bool processEventsUntil(Pred done, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    // Without WaitForMoreEvents, processEvents returns once nothing is pending, so this loop
    // polls; 20 ms bounds one pass when events keep coming.
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(SingleInstanceNames, SocketNameReplacesDashesAndDots)
{
    EXPECT_EQ(socketNameFor("app.zentia.cabinet"), "app_zentia_cabinet");
    EXPECT_EQ(socketNameFor("com.my-org.app-x"), "com_my_org_app_x");
    // A given runtime folder is used as it is. When it is empty, the temporary folder takes over
    // with a subfolder carrying the user id, so user 7 gets /tmp/zentia-7 and users do not share a
    // socket there.
    EXPECT_EQ(socketPathFor("n", "/run/user/7", "/tmp", 7), "/run/user/7/n.sock");
    EXPECT_EQ(socketPathFor("n", "", "/tmp", 7), "/tmp/zentia-7/n.sock");
}

TEST(LaunchMessage, RoundTripsAndRejectsMalformedInput)
{
    // The non-ASCII argument shows that text survives the trip through bytes, and the
    // empty-looking flag shows that arguments are carried without being interpreted.
    const Launch launch{"/home/u", {"zentia://auth/apple?state=x", "--flag", "ünïcode"}};
    const auto back = decodeLaunch(encodeLaunch(launch));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->workingDirectory, launch.workingDirectory);
    EXPECT_EQ(back->arguments, launch.arguments);

    // Wrong types and a missing field are refused as a whole; there is no partly filled Launch.
    // The last entry is well-formed JSON, but its argument alone has kMaxLaunchMessage bytes, so
    // the text around it pushes the message over the limit.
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
    // Cutting to 40 bytes keeps the oversized entry from flooding the failure output.
    for (const QByteArray& b : bad)
        EXPECT_FALSE(decodeLaunch(b)) << b.left(40).toStdString();
}

// Each test gets its own temporary folder, so sockets and lock files of one test cannot meet those
// of another.
class SingleInstanceTest : public testing::Test {
protected:
    // Local sockets deliver through the event loop, so the application has to exist before a test
    // creates a SingleInstance.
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

    // Asserted rather than expected, because the next lines index element 0. The size is 1 and not
    // 2: the Primary's own launch from /a is not listed.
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
        // Cut-off JSON that cannot be decoded, sent over a bare socket because SingleInstance
        // would encode a proper message.
        raw.write("{not json");
        raw.waitForBytesWritten(1000);
        raw.disconnectFromServer();
    }
    // The condition never holds, so this pumps for the full 200 ms. Checking for an empty list at
    // once would pass even if the message were merely still on its way.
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
    // addr was zeroed, and copying at most one byte less than the array leaves a terminating null
    // even for a path that fills it.
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    // bind creates the socket file, and closing the descriptor does not remove it. Without a
    // listen call, nobody can connect to what remains.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path()));

    SingleInstance next(path());
    EXPECT_EQ(next.acquire({"/a", {}}), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, SocketIsRemovedAtExit)
{
    {
        // The inner block ends the object's life, so the check after it sees what the destructor
        // leaves on disk.
        SingleInstance first(path());
        ASSERT_EQ(first.acquire({"/a", {}}), SingleInstance::Role::Primary);
        EXPECT_TRUE(QFileInfo::exists(path()));
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SingleInstanceTest, UnusableSocketLocationStartsWithoutProtection)
{
    // A folder that cannot be made: its parent is a file.
    QFile file(m_dir.path() + "/file");
    // Opening for writing creates the file, which then blocks making a folder below it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    SingleInstance lone(m_dir.path() + "/file/sub/test.sock");
    EXPECT_EQ(lone.acquire({"/a", {}}), SingleInstance::Role::Unprotected);
}

TEST_F(SingleInstanceTest, LaunchThatLosesTheRaceToListenHandsOverInsteadOfTakingTheSocket)
{
    // Both launches found nobody; the first then listens before the second does.
    SingleInstance first(path());
    SingleInstance second(path());
    // acquire() is split into probe() and listen() here to fix the interleaving: both probes have
    // to finish before the first listen(), or the second launch would already find an instance.
    ASSERT_EQ(first.probe({"/a", {}}), SingleInstance::Probe::NoInstance);
    ASSERT_EQ(second.probe({"/late", {"zentia://open"}}), SingleInstance::Probe::NoInstance);
    ASSERT_EQ(first.listen(), SingleInstance::Role::Primary);

    EXPECT_EQ(second.listen(), SingleInstance::Role::Secondary);
    ASSERT_TRUE(processEventsUntil([&] { return first.launches().size() == 1; }));
    EXPECT_EQ(first.launches()[0].arguments, QStringList{"zentia://open"});

    // The first instance still owns a working socket.
    SingleInstance third(path());
    EXPECT_EQ(third.acquire({"/b", {}}), SingleInstance::Role::Secondary);
}

TEST_F(SingleInstanceTest, LockOfACrashedInstanceIsTakenOver)
{
    // A lock file naming a process that no longer runs.
    QFile lock(path() + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Three lines: a process id, a name and this machine's own host name, which ties the id to a
    // process on this machine.
    lock.write("999999\nzentia\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the buffered text, so acquire() finds the complete lock file.
    lock.close();

    SingleInstance next(path());
    EXPECT_EQ(next.acquire({"/a", {}}), SingleInstance::Role::Primary);
}

TEST(PeerUserId, NamesTheUserAtTheOtherEnd)
{
    int fds[2];
    // Both ends belong to this process, so the user at the far end is the one running the test.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(peerUserId(fds[0]), static_cast<long long>(::getuid()));
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(peerUserId(-1), -1);
}

TEST_F(SingleInstanceTest, ListenerAcceptsOnlyItsOwnUsersLaunches)
{
    // The expected user id is one above the real one, which makes this process's own connection
    // count as coming from somebody else.
    SingleInstance first(path(), static_cast<unsigned>(::getuid()) + 1);
    ASSERT_EQ(first.listen(), SingleInstance::Role::Primary);
    {
        QLocalSocket raw;
        raw.connectToServer(path());
        ASSERT_TRUE(raw.waitForConnected(1000));
        // The message is valid, so an empty list afterwards comes from the sender's user id and
        // not from decoding.
        raw.write(encodeLaunch({"/x", {"zentia://open"}}));
        raw.waitForBytesWritten(1000);
        raw.disconnectFromServer();
    }
    processEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(first.launches().isEmpty());
}

class PrivateFolderTest : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.path() + "/" + name; }
    static unsigned me() { return static_cast<unsigned>(::getuid()); }
    // lstat looks at a link itself instead of its target, and the mask drops the file type. As st
    // starts zeroed, a missing path yields 0, which cannot pass for 0700.
    static int mode(const QString& p)
    {
        struct stat st {};
        ::lstat(p.toLocal8Bit().constData(), &st);
        return st.st_mode & 0777;
    }
    QTemporaryDir m_dir;
};

TEST_F(PrivateFolderTest, CreatesOrTightensTheUsersOwnFolder)
{
    EXPECT_EQ(ensurePrivateFolder(path("new"), me()), PrivateFolder::Ready);
    EXPECT_EQ(mode(path("new")), 0700);

    // mkdir applies the process's umask to the mode, so the chmod that follows is what makes the
    // folder really open to everyone.
    ASSERT_EQ(::mkdir(path("open").toLocal8Bit().constData(), 0777), 0);
    ::chmod(path("open").toLocal8Bit().constData(), 0777);
    EXPECT_EQ(ensurePrivateFolder(path("open"), me()), PrivateFolder::Ready);
    EXPECT_EQ(mode(path("open")), 0700);
}

TEST_F(PrivateFolderTest, RefusesWhatIsNotTheUsersOwnFolder)
{
    // The target is an acceptable folder by itself, so refusing the link to it is due to the link
    // alone.
    ASSERT_EQ(::mkdir(path("target").toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(::symlink(path("target").toLocal8Bit().constData(), path("link").toLocal8Bit().constData()), 0);
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    EXPECT_EQ(ensurePrivateFolder(path("link"), me()), PrivateFolder::NotPrivate) << "a planted link";
    EXPECT_EQ(ensurePrivateFolder(path("file"), me()), PrivateFolder::NotPrivate) << "a file";
    EXPECT_EQ(ensurePrivateFolder(path("target"), me() + 1), PrivateFolder::NotPrivate) << "another user's folder";
    EXPECT_EQ(ensurePrivateFolder(path("file/sub"), me()), PrivateFolder::CannotCreate) << "under a file";
}

TEST_F(SingleInstanceTest, SocketInAFolderOfAnotherUserIsRefused)
{
    // A folder of the wrong owner gives Refused, whereas one that cannot be created gives
    // Unprotected; callers have to tell the two apart.
    SingleInstance launch(m_dir.path() + "/sub/test.sock", static_cast<unsigned>(::getuid()) + 1);
    // The folder is made by this process's user, so to the launch it belongs to someone else.
    EXPECT_EQ(launch.acquire({"/a", {}}), SingleInstance::Role::Refused);
}

} // namespace
