/*
 * Makes the folder first and inspects it afterwards, so a new folder and one that was already
 * there pass the same checks; the peer's user id comes from the kernel, not from the peer.
 */
#include "PrivateFolder.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>

PrivateFolder ensurePrivateFolder(const QString& path, unsigned userId)
{
    const QByteArray native = path.toLocal8Bit();
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return PrivateFolder::CannotCreate;
    struct stat st {};
    // lstat: a link planted under the expected name must not lead somewhere else.
    if (::lstat(native.constData(), &st) != 0)
        return PrivateFolder::CannotCreate;
    if (!S_ISDIR(st.st_mode) || st.st_uid != userId)
        return PrivateFolder::NotPrivate;
    // Mode 0755 leaves 055 under the mask and is tightened; 0700 leaves 0 and needs no change.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return PrivateFolder::NotPrivate;
    return PrivateFolder::Ready;
}

long long peerUserId(qintptr socketDescriptor)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (socketDescriptor < 0
        || ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return -1;
    return static_cast<long long>(cred.uid);
}
