#pragma once

#include <QString>
#include <QStringList>

// Starts the bundle that an update swapped in and watches its first start: the new process
// confirms it by removing the bundle's pending marker (BundleSwap::confirmStarted). When it
// ends first, or does not confirm within `confirmWithinMs`, the previous bundle goes back into
// place and is started instead. Runs after the application object is gone; no event loop.
// Returns the exit status for this process.
int relaunchInstalledBundle(const QString& bundle, const QStringList& args, int confirmWithinMs);
