#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a later launch hands over to the running instance.
struct Launch {
    QString workingDirectory;
    QStringList arguments; // without the program name
};

// Socket names may only hold characters safe in a file name: "-" and "." become "_".
QString socketNameFor(const QString& applicationId);

// Where the socket lives: the per-user runtime folder when there is one, otherwise a folder of
// the user's own (named with the user id) in the temporary folder, which SingleInstance makes
// private before it probes or listens.
QString socketPathFor(const QString& socketName, const QString& runtimeDir, const QString& tempDir, unsigned userId);

constexpr qsizetype kMaxLaunchMessage = 1 << 20;

QByteArray encodeLaunch(const Launch& launch);
// nullopt for anything that is not a well-formed message (wrong JSON, wrong types, too large).
std::optional<Launch> decodeLaunch(const QByteArray& bytes);
