#pragma once

#include "UpdateManifest.h"
#include "UpdateSignature.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// How the update service is set up: compiled in, except where test builds take it from the
// environment (see main.cpp).
struct UpdaterConfig {
    QString endpointTemplate;
    QString publicKey; // base64 text of the public-key file
    QString appId;
    QString version;    // the running version
    QString bundlePath; // the installed bundle: the folder holding the executable
    UpdatePlatform platform = currentUpdatePlatform();
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The update service: asks the endpoint, downloads the package with progress, verifies its
// signature and swaps the new bundle in (BundleSwap). The decisions live in UpdateManifest,
// UpdateSignature and BundleSwap; this class only moves bytes between them.
class Updater : public QObject {
    Q_OBJECT
public:
    explicit Updater(UpdaterConfig config, QObject* parent = nullptr);

    // Either the offer, no offer (nullopt with an empty error) or a failure.
    using CheckDone = std::function<void(std::optional<UpdateOffer> offer, const QString& error)>;
    void check(const HeaderList& headers, CheckDone done);

    // Progress messages: {"event":"Started","data":{"contentLength"?}}, {"event":"Progress",
    // "data":{"chunkLength"}}, {"event":"Finished"}. `done` gets an empty text on success.
    using Progress = std::function<void(const QJsonObject& message)>;
    using InstallDone = std::function<void(const QString& error)>;
    void downloadAndInstall(const UpdateOffer& offer, const HeaderList& headers, Progress progress, InstallDone done);

    // The bundle swapped in by this process, waiting to be started; empty when none.
    QString installedBundle() const { return m_installed; }
    const UpdaterConfig& config() const { return m_config; }

private:
    struct Install;
    void finishDownload(const std::shared_ptr<Install>& job);
    void unpack(const std::shared_ptr<Install>& job);
    void fail(const std::shared_ptr<Install>& job, const QString& error);

    UpdaterConfig m_config;
    QNetworkAccessManager* m_network;
    bool m_busy = false;
    QString m_installed;
};
