/*
 * Starts the swapped-in bundle and polls until it confirms its start, ends or runs out of time. In
 * the last two cases the bundle is rolled back and the previous version is started from the same
 * path. That second start is not watched: once it has been spawned, this process reports success.
 */
#include "UpdateRelaunch.h"

#include "BundleSwap.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

pid_t spawnExecutable(const QString& path, const QStringList& args)
{
    // argv points into these buffers, so they are all filled first and must live until posix_spawn
    // has returned.
    std::vector<QByteArray> storage{QFile::encodeName(path)};
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

void say(const QString& text)
{
    std::fprintf(stderr, "zentia: %s\n", qPrintable(text));
}

int startPrevious(const QString& bundle, const QStringList& args, const QString& why)
{
    say(QStringLiteral("the updated app did not start (%1); going back to the previous version").arg(why));
    // The roll-back comes first because both versions run from the same path; starting earlier
    // would run the failed one again.
    if (const QString failed = bundleswap::rollBack(bundle); !failed.isEmpty()) {
        say(QStringLiteral("could not restore the previous version: ") + failed);
        return 1;
    }
    const QString exe = QDir(bundle).filePath(QLatin1String(bundleswap::kExecutableName));
    if (spawnExecutable(exe, args) < 0) {
        say(QStringLiteral("could not start the previous version again"));
        return 1;
    }
    return 0;
}

} // namespace

int relaunchInstalledBundle(const QString& bundle, const QStringList& args, int confirmWithinMs)
{
    const QString exe = QDir(bundle).filePath(QLatin1String(bundleswap::kExecutableName));
    const pid_t pid = spawnExecutable(exe, args);
    if (pid < 0)
        return startPrevious(bundle, args, QStringLiteral("it could not be run"));
    // A steady clock keeps the wait correct when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(confirmWithinMs);
    for (;;) {
        if (!bundleswap::awaitingFirstStart(bundle))
            return 0; // confirmed; the new process keeps running on its own
        int status = 0;
        // WNOHANG makes this return 0 while the process still runs, so the loop goes on polling.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // It may have confirmed just before ending (a normal quit right after the start).
            if (!bundleswap::awaitingFirstStart(bundle))
                return 0;
            return startPrevious(bundle, args, QStringLiteral("it ended before its window was up"));
        }
        // The process is killed and reaped before the roll-back, so it no longer runs from the
        // bundle being replaced.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return startPrevious(bundle, args, QStringLiteral("its window did not come up in time"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
