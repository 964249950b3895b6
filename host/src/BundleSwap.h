#pragma once

#include <QString>

// The installed application bundle on disk and the steps that replace it. A bundle is a folder
// holding the executable and bundle.json ({"app_id", "version"}). The new bundle is unpacked
// beside the installed one (same file system, so a rename moves it), swapped in by one rename,
// and the old one stays at "<bundle>.previous" until the new one has started once.
namespace bundleswap {

inline constexpr const char* kManifestName = "bundle.json";
inline constexpr const char* kExecutableName = "zentia";
// Inside the new bundle until it has started once.
inline constexpr const char* kPendingMarker = ".update-pending";

QString previousPath(const QString& bundle);

// A fresh empty folder beside the bundle to unpack into; empty on failure (with `error` set).
QString makeStagingFolder(const QString& bundle, QString* error);

// The one top-level folder of an unpacked archive, checked to be a bundle of this application
// in the offered version with a runnable executable. Empty with `error` set otherwise.
QString stagedBundleIn(const QString& staging, const QString& appId, const QString& version, QString* error);

// Swaps the staged bundle into the bundle's place, keeps the old one as previousPath() and
// marks the new one as not yet started. Empty on success, else why nothing was changed.
QString swapIn(const QString& staged, const QString& bundle);

bool awaitingFirstStart(const QString& bundle);

// The new bundle has started: drop the previous bundle, then the marker.
void confirmStarted(const QString& bundle);

// The new bundle did not start: the previous one goes back into place and the failed one is
// removed. Empty on success.
QString rollBack(const QString& bundle);

// The version bundle.json in this folder names, or empty.
QString bundleVersion(const QString& bundle);

} // namespace bundleswap
