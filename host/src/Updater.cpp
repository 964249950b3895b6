/*
 * Checks for an update and installs one through a chain of callbacks: download into a staging
 * folder, signature check, unpacking with tar, then the swap into the bundle's place. One shared
 * Install job carries the files and callbacks from step to step. m_busy holds off a second install
 * while one runs, and m_installed does so after a success. Once the staging folder exists,
 * failures end in fail(), which cleans up and reports. The signature check must stay ahead of tar,
 * which would otherwise read an unverified archive.
 */
#include "Updater.h"

#include "BundleSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

Q_LOGGING_CATEGORY(lcUpdate, "zentia.update", QtInfoMsg)

namespace {

constexpr int kRequestTimeoutMs = 30'000;

QNetworkRequest requestFor(const QUrl& url, const HeaderList& headers, const QString& version)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // Set after the caller's headers, so it replaces a user agent given there.
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("zentia-updater/%1").arg(version));
    // This limits the time without any data moving, not the whole transfer, so a slow but steady
    // download goes on.
    request.setTransferTimeout(kRequestTimeoutMs);
    // Redirects stay on https when they start there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

} // namespace

// State of one install. The callbacks of each step hold it by shared_ptr, so it lives as long as a
// reply or process may still use it.
struct Updater::Install {
    UpdateOffer offer;
    Progress progress;
    InstallDone done;
    QString staging;
    std::unique_ptr<QFile> package;
    // Stays -1 when the server announces no length; the size comparison is then skipped.
    qint64 expected = -1;
    qint64 received = 0;
    bool started = false;
};

Updater::Updater(UpdaterConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_network(new QNetworkAccessManager(this))
{
}

void Updater::check(const HeaderList& headers, CheckDone done)
{
    // This failure is reported before check() returns; the other outcomes arrive later, from the
    // event loop.
    if (m_config.endpointTemplate.isEmpty()) {
        done(std::nullopt, QStringLiteral("no update endpoint is configured in this build"));
        return;
    }
    const QUrl url(expandUpdateEndpoint(m_config.endpointTemplate, m_config.platform, m_config.version));
    QNetworkReply* reply = m_network->get(requestFor(url, headers, m_config.version));
    // With this as the context object, destroying the Updater drops the connection and done is not
    // called.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // No HTTP answer leaves the attribute unset, which reads as 0. An answer such as 404 has a
        // status and goes on to decideManifest, which words the failure.
        if (status == 0) {
            done(std::nullopt, QStringLiteral("the update endpoint could not be reached: ") + reply->errorString());
            return;
        }
        const ManifestDecision d = decideManifest(status, reply->readAll(), m_config.version, m_config.platform);
        if (d.kind == ManifestDecision::Kind::Failure)
            done(std::nullopt, d.error);
        else if (d.kind == ManifestDecision::Kind::Offer)
            done(d.offer, {});
        else
            done(std::nullopt, {});
    });
}

void Updater::downloadAndInstall(const UpdateOffer& offer, const HeaderList& headers, Progress progress,
                                 InstallDone done)
{
    // Nothing clears m_installed, so after one success this process refuses further installs until
    // the app is started again.
    if (m_busy || !m_installed.isEmpty()) {
        done(m_busy ? QStringLiteral("an update is already being installed")
                    : QStringLiteral("an update is installed and waits for the app to start again"));
        return;
    }
    if (!QFileInfo::exists(QDir(m_config.bundlePath).filePath(QLatin1String(bundleswap::kManifestName)))) {
        done(QStringLiteral("this copy of the app was not installed from a bundle and cannot replace itself"));
        return;
    }
    // A system-wide installation (the Debian package) belongs to the package manager; replacing
    // it from the app would need administrator rights and leave the package database wrong.
    const QString parent = QFileInfo(m_config.bundlePath).absolutePath();
    // The parent folder's rights count because putting another folder in the bundle's place
    // changes the parent's entries.
    if (!QFileInfo(parent).isWritable()) {
        done(QStringLiteral("the app is installed in %1, which this user cannot change: "
                            "install the new version with the system's package manager")
                 .arg(parent));
        return;
    }
    auto job = std::make_shared<Install>();
    job->offer = offer;
    job->progress = std::move(progress);
    job->done = std::move(done);
    QString error;
    job->staging = bundleswap::makeStagingFolder(m_config.bundlePath, &error);
    // There is no staging folder to remove yet, so done is called directly instead of fail().
    if (job->staging.isEmpty()) {
        job->done(error);
        return;
    }
    job->package = std::make_unique<QFile>(QDir(job->staging).filePath(QStringLiteral("package.tar.gz")));
    if (!job->package->open(QIODevice::WriteOnly)) {
        fail(job, QStringLiteral("cannot write the package: ") + job->package->errorString());
        return;
    }
    // Set only after the checks that can end the call at once. From here on, fail() or the last
    // step of unpack() must clear it, or later installs would be refused.
    m_busy = true;
    QNetworkReply* reply = m_network->get(requestFor(offer.url, headers, m_config.version));
    // Both signals below call this; the flag keeps Started to a single message and puts it ahead
    // of the first Progress.
    const auto start = [job, reply] {
        if (job->started)
            return;
        job->started = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        QJsonObject data;
        if (length.isValid()) {
            job->expected = length.toLongLong();
            // JSON numbers are doubles, which hold whole byte counts exactly up to 2^53.
            data.insert(QStringLiteral("contentLength"), double(job->expected));
        }
        job->progress({{QStringLiteral("event"), QStringLiteral("Started")}, {QStringLiteral("data"), data}});
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, start);
    connect(reply, &QNetworkReply::readyRead, this, [job, reply, start] {
        start();
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        // abort() makes the reply finish with an error, so the finished handler does the cleanup.
        // Calling fail() here too would report the failure twice.
        if (job->package->write(chunk) != chunk.size()) {
            reply->abort();
            return;
        }
        job->received += chunk.size();
        job->progress({{QStringLiteral("event"), QStringLiteral("Progress")},
                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("chunkLength"), double(chunk.size())}}}});
    });
    connect(reply, &QNetworkReply::finished, this, [this, job, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            fail(job, QStringLiteral("the package download failed: %1").arg(reply->errorString()));
            return;
        }
        if (job->package->error() != QFileDevice::NoError) {
            fail(job, QStringLiteral("cannot write the package: ") + job->package->errorString());
            return;
        }
        // Finished covers the download only; the checks and the swap still follow, and done tells
        // how they end.
        job->progress({{QStringLiteral("event"), QStringLiteral("Finished")}});
        finishDownload(job);
    });
}

void Updater::finishDownload(const std::shared_ptr<Install>& job)
{
    // Closing writes out buffered bytes. The signature check opens the file again by name and
    // could otherwise see it cut short.
    job->package->close();
    // Catches a short transfer before the costlier signature check: 900 bytes received of 1000
    // announced fails here with both numbers in the message.
    if (job->expected >= 0 && job->received != job->expected) {
        fail(job,
             QStringLiteral("the package download is incomplete (%1 of %2 bytes)")
                 .arg(job->received)
                 .arg(job->expected));
        return;
    }
    // Without a usable key the install stops here, and nothing is unpacked unchecked.
    const auto key = parseUpdatePublicKey(m_config.publicKey);
    if (!key) {
        fail(job, QStringLiteral("no valid update-signing public key is configured"));
        return;
    }
    if (const QString bad = verifyUpdatePackage(*key, job->offer.signature, job->package->fileName()); !bad.isEmpty()) {
        fail(job, bad);
        return;
    }
    unpack(job);
}

void Updater::unpack(const std::shared_ptr<Install>& job)
{
    // A folder of its own keeps the archive's content apart from package.tar.gz, which lies beside
    // it.
    const QString target = QDir(job->staging).filePath(QStringLiteral("unpacked"));
    if (!QDir().mkpath(target)) {
        fail(job, QStringLiteral("cannot make %1").arg(target));
        return;
    }
    // Arguments, never a shell line; the archive was verified above, and tar keeps its members
    // inside the target folder (no absolute names, no "..").
    auto* tar = new QProcess(this);
    tar->setProgram(QStringLiteral("tar"));
    tar->setArguments({QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--no-same-owner"),
                       QStringLiteral("--file"), job->package->fileName(), QStringLiteral("--directory"), target});
    connect(tar, &QProcess::finished, this, [this, job, tar, target](int code, QProcess::ExitStatus status) {
        tar->deleteLater();
        // The exit code means nothing after a crash, so the exit status is tested as well.
        if (status != QProcess::NormalExit || code != 0) {
            fail(job,
                 QStringLiteral("the package could not be unpacked: ")
                     + QString::fromLocal8Bit(tar->readAllStandardError()).trimmed());
            return;
        }
        QString error;
        // The offered version is passed along with the app id; an empty result ends the install
        // before the current bundle is touched.
        const QString staged = bundleswap::stagedBundleIn(target, m_config.appId, job->offer.version, &error);
        if (staged.isEmpty()) {
            fail(job, error);
            return;
        }
        if (const QString failed = bundleswap::swapIn(staged, m_config.bundlePath); !failed.isEmpty()) {
            fail(job, QStringLiteral("Failed to move the new app into place: ") + failed);
            return;
        }
        // Only now may the staging folder go, since the staged bundle lay inside it until the
        // swap.
        QDir(job->staging).removeRecursively();
        m_busy = false;
        // Set before done runs, so the callback already finds the path through installedBundle().
        m_installed = m_config.bundlePath;
        qCInfo(lcUpdate).noquote() << "installed version" << job->offer.version << "into" << m_config.bundlePath;
        job->done({});
    });
    connect(tar, &QProcess::errorOccurred, this, [this, job, tar](QProcess::ProcessError e) {
        // A tar that cannot start emits no finished signal, so it is handled here. A crash emits
        // both signals and is left to the handler above, which keeps it to one report.
        if (e != QProcess::FailedToStart)
            return;
        tar->deleteLater();
        fail(job, QStringLiteral("the package could not be unpacked: tar did not start"));
    });
    tar->start();
}

// Ends the job: the package is closed before its folder is removed, and m_busy is cleared before
// done runs, so the callback may begin a new install at once.
void Updater::fail(const std::shared_ptr<Install>& job, const QString& error)
{
    m_busy = false;
    if (job->package)
        job->package->close();
    QDir(job->staging).removeRecursively();
    qCWarning(lcUpdate).noquote() << "update not installed:" << error;
    job->done(error);
}
