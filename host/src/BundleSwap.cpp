/*
 * Puts a freshly unpacked application bundle in the place of the installed one and can go back.
 * The caller makes a staging folder, unpacks into it, has stagedBundleIn() check the content and
 * passes the result to swapIn(), which keeps the old bundle at the ".previous" path and leaves a
 * marker in the new one. A later start sees the marker and ends in confirmStarted() or rollBack().
 * All state is in these paths, so it outlasts the process.
 */
#include "BundleSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// Reads errno, so call it straight after the failing call, before another one can overwrite it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Exchanges two paths in one step where the file system allows it, so the bundle's place is
// never empty; elsewhere two renames, undone when the second fails.
QString exchange(const QString& a, const QString& b)
{
    const QByteArray pa = QFile::encodeName(a), pb = QFile::encodeName(b);
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, pa.constData(), AT_FDCWD, pb.constData(), RENAME_EXCHANGE) == 0)
        return {};
    // These two codes mean that the exchange is not supported here, and only they lead on to the
    // plain renames. Another error, a missing path for instance, is reported with nothing moved.
    if (errno != EINVAL && errno != ENOSYS)
        return QStringLiteral("cannot swap %1 and %2: %3").arg(a, b, systemError());
#endif
    const QString aside = a + QStringLiteral(".swap");
    if (std::rename(pa.constData(), QFile::encodeName(aside).constData()) != 0)
        return QStringLiteral("cannot move %1 aside: %2").arg(a, systemError());
    if (std::rename(pb.constData(), pa.constData()) != 0) {
        // Kept before the undoing rename, which may change errno.
        const QString why = systemError();
        std::rename(QFile::encodeName(aside).constData(), pa.constData());
        return QStringLiteral("cannot move %1 into place: %2").arg(b, why);
    }
    if (std::rename(QFile::encodeName(aside).constData(), pb.constData()) != 0)
        return QStringLiteral("cannot move %1 to %2: %3").arg(aside, b, systemError());
    return {};
}

QJsonObject readManifest(const QString& bundle)
{
    QFile f(QDir(bundle).filePath(QLatin1String(bundleswap::kManifestName)));
    // A missing manifest, one over 65536 bytes and broken JSON all end as an empty object, so
    // callers see empty fields.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024)
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

namespace bundleswap {

QString previousPath(const QString& bundle)
{
    // Cleaning drops a trailing slash: /opt/app/ gives /opt/app.previous, not /opt/app/.previous
    // inside the bundle.
    return QDir::cleanPath(bundle) + QStringLiteral(".previous");
}

QString makeStagingFolder(const QString& bundle, QString* error)
{
    const QFileInfo info(QDir::cleanPath(bundle));
    // Made beside the bundle because rename() can't cross file systems. For /opt/app the folder is
    // /opt/.app.update- plus six random characters.
    QTemporaryDir dir(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".update-XXXXXX"));
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot make a folder beside %1: %2").arg(bundle, dir.errorString());
        return {};
    }
    // Otherwise the folder would vanish with dir on return; removing it is now up to the caller.
    dir.setAutoRemove(false);
    return dir.path();
}

QString stagedBundleIn(const QString& staging, const QString& appId, const QString& version, QString* error)
{
    const QFileInfoList top
        = QDir(staging).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // isDir() follows links, so a link to a folder needs its own test.
    if (top.size() != 1 || !top.first().isDir() || top.first().isSymLink()) {
        *error = QStringLiteral("the package does not hold exactly one application folder");
        return {};
    }
    const QString bundle = top.first().absoluteFilePath();
    const QJsonObject manifest = readManifest(bundle);
    if (manifest.value(QLatin1String("app_id")).toString() != appId) {
        *error = QStringLiteral("the package is not a bundle of %1").arg(appId);
        return {};
    }
    // The signature covers the file, not the manifest that named its version: an older signed
    // package offered under a newer number must not get in.
    if (manifest.value(QLatin1String("version")).toString() != version) {
        *error = QStringLiteral("the package holds version %1, not the offered %2")
                     .arg(manifest.value(QLatin1String("version")).toString(), version);
        return {};
    }
    const QFileInfo exe(QDir(bundle).filePath(QLatin1String(kExecutableName)));
    if (!exe.isFile() || exe.isSymLink() || !exe.isExecutable()) {
        *error = QStringLiteral("the package has no executable %1").arg(QLatin1String(kExecutableName));
        return {};
    }
    return bundle;
}

QString swapIn(const QString& staged, const QString& bundle)
{
    const QString previous = previousPath(bundle);
    // A previous bundle still here was confirmed or abandoned long ago; it makes room.
    if (QFileInfo::exists(previous) && !QDir(previous).removeRecursively())
        return QStringLiteral("cannot remove the old %1").arg(previous);
    // Written before the exchange, so the new bundle is already marked when it arrives, even if
    // the process stops right after.
    QFile marker(QDir(staged).filePath(QLatin1String(kPendingMarker)));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot mark the new bundle: %1").arg(marker.errorString());
    marker.close();
    if (const QString failed = exchange(bundle, staged); !failed.isEmpty()) {
        marker.remove();
        return failed;
    }
    // The old bundle now sits at the staged path.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(previous).constData()) != 0) {
        const QString why = systemError();
        // Swaps back, which returns the new bundle to the staged path; that is why the marker is
        // removed there.
        exchange(bundle, staged);
        QFile::remove(QDir(staged).filePath(QLatin1String(kPendingMarker)));
        return QStringLiteral("cannot keep the previous bundle at %1: %2").arg(previous, why);
    }
    return {};
}

bool awaitingFirstStart(const QString& bundle)
{
    return QFileInfo::exists(QDir(bundle).filePath(QLatin1String(kPendingMarker)));
}

void confirmStarted(const QString& bundle)
{
    // The previous bundle goes first: whoever sees the marker gone finds the swap complete.
    const QString previous = previousPath(bundle);
    if (QFileInfo::exists(previous))
        QDir(previous).removeRecursively();
    QFile::remove(QDir(bundle).filePath(QLatin1String(kPendingMarker)));
}

QString rollBack(const QString& bundle)
{
    const QString previous = previousPath(bundle);
    if (!QFileInfo(previous).isDir())
        return QStringLiteral("no previous bundle at %1 to go back to").arg(previous);
    if (const QString failed = exchange(bundle, previous); !failed.isEmpty())
        return failed;
    // After the exchange this path holds the rejected bundle, and its marker goes with it.
    QDir(previous).removeRecursively();
    return {};
}

QString bundleVersion(const QString& bundle)
{
    return readManifest(bundle).value(QLatin1String("version")).toString();
}

} // namespace bundleswap
