#pragma once

#include <QString>

#include <optional>

// The name a page suggests for a download is outside input: keep only a plain base name (no
// folder parts, no leading dots, no control or invisible formatting characters) of a length
// every file system takes, with room left for a " (n)" number. Never empty.
QString safeDownloadName(const QString& suggested);

// "report.csv", 2 -> "report (2).csv"; n == 0 gives the name itself.
QString numberedName(const QString& name, int n);

// Where the web engine writes a download while it runs, beside the final name; it renames the
// file to the final name only once every byte has arrived.
QString partialDownloadPath(const QString& finalPath);

// After a download that did not complete: removes what it left under its final name (which was
// reserved for it alone, so anything there is part of it) and its partial file. Answers false
// when a file could not be removed.
bool discardDownload(const QString& finalPath);

// Creates the first free one of name, "name (1)", "name (2)", ... in folder, exclusively (an
// existing file or link is never opened), and returns the file name it took. A name whose
// partial file already exists is passed over too: a failed download removes its partial file,
// which must then be its own. nullopt when the
// folder cannot be written or every number is taken.
std::optional<QString> claimDownloadFile(const QString& folder, const QString& safeName, int maxNumber = 999);
