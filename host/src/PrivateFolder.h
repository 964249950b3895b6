#pragma once

#include <QString>

// A folder that only one user can enter: the home of the single-instance socket when the
// system gives no per-user runtime folder, so no other local user can create the socket first.
enum class PrivateFolder {
    Ready,       // exists (or was created), is a real folder owned by the user, mode 0700
    NotPrivate,  // exists but is a link, not a folder, or belongs to someone else
    CannotCreate // missing and could not be made
};

// Creates the folder with mode 0700 when missing; tightens the mode of the user's own folder.
PrivateFolder ensurePrivateFolder(const QString& path, unsigned userId);

// The user id of the process at the other end of a connected local socket; -1 when unknown.
long long peerUserId(qintptr socketDescriptor);
