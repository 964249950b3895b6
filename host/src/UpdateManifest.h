#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// The platform this build runs on, as the update endpoint and manifests name it.
struct UpdatePlatform {
    QString target; // operating system: "linux", "darwin", "windows"
    QString arch;   // "x86_64", "aarch64"
    QString key() const { return target + QLatin1Char('-') + arch; }
};

UpdatePlatform currentUpdatePlatform();

// Replaces {{target}}, {{arch}} and {{current_version}} in the endpoint template, also where
// the braces appear percent-encoded; the values are percent-encoded as path segments.
QString expandUpdateEndpoint(const QString& endpointTemplate, const UpdatePlatform& platform,
                             const QString& currentVersion);

// A newer version the manifest offers, with where to get it and its signature.
struct UpdateOffer {
    QString currentVersion;
    QString version;
    QString notes;
    QString date;
    QUrl url;
    QString signature;
    QJsonObject raw;
};

struct ManifestDecision {
    enum class Kind { NoUpdate, Offer, Failure };
    Kind kind = Kind::NoUpdate;
    UpdateOffer offer;
    QString error;
};

// What an answer of the update endpoint means: 204 or a version not above the running one is
// no update; any other non-2xx status, a body that is not a manifest, or a manifest without a
// package for this platform fails with a reason.
ManifestDecision decideManifest(int status, const QByteArray& body, const QString& currentVersion,
                                const UpdatePlatform& platform);
