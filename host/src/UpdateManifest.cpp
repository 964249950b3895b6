/*
 * Builds the address of the update request and turns the endpoint's answer into no update, an
 * offer or a failure with a reason. decideManifest checks in a fixed order: status, JSON,
 * versions, then the package. A manifest that is not newer therefore means no update even when its
 * package fields are missing. Nothing here touches the network or keeps state; the results depend
 * on the arguments and the build's platform.
 */
#include "UpdateManifest.h"

#include "SemVer.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

ManifestDecision failure(QString error)
{
    return {ManifestDecision::Kind::Failure, {}, std::move(error)};
}

void replaceVariable(QString& text, const QString& name, const QString& value)
{
    // Encoding keeps a value inside its place in the address: 1.2.0+5 becomes 1.2.0%2B5, and a
    // slash could not start a new path part.
    const QString encodedValue = QString::fromLatin1(QUrl::toPercentEncoding(value));
    text.replace(QStringLiteral("{{%1}}").arg(name), encodedValue);
    // arg() fills only the lowest-numbered marker, %1, so each %7 stays: for target the pattern is
    // %7B%7Btarget%7D%7D. Case is ignored because the hex digits may also be written as %7b.
    text.replace(QStringLiteral("%7B%7B%1%7D%7D").arg(name), encodedValue, Qt::CaseInsensitive);
}

// A field of another type, such as a number, counts as absent.
std::optional<QString> optionalText(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

} // namespace

// Settled at compile time, so an x86_64 build asks for x86_64 packages even on a processor that
// only emulates it.
UpdatePlatform currentUpdatePlatform()
{
#if defined(Q_OS_LINUX)
    const QString target = QStringLiteral("linux");
#elif defined(Q_OS_MACOS)
    const QString target = QStringLiteral("darwin");
#elif defined(Q_OS_WIN)
    const QString target = QStringLiteral("windows");
#else
    const QString target = QStringLiteral("unknown");
#endif
#if defined(Q_PROCESSOR_X86_64)
    const QString arch = QStringLiteral("x86_64");
#elif defined(Q_PROCESSOR_ARM_64)
    const QString arch = QStringLiteral("aarch64");
#else
    const QString arch = QStringLiteral("unknown");
#endif
    return {target, arch};
}

QString expandUpdateEndpoint(const QString& endpointTemplate, const UpdatePlatform& platform,
                             const QString& currentVersion)
{
    QString url = endpointTemplate;
    replaceVariable(url, QStringLiteral("target"), platform.target);
    replaceVariable(url, QStringLiteral("arch"), platform.arch);
    replaceVariable(url, QStringLiteral("current_version"), currentVersion);
    return url;
}

ManifestDecision decideManifest(int status, const QByteArray& body, const QString& currentVersion,
                                const UpdatePlatform& platform)
{
    if (status == 204)
        return {};
    if (status < 200 || status > 299)
        return failure(QStringLiteral("update endpoint did not respond with a successful status code"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("failed to deserialize update response: ") + parseError.errorString());
    if (!doc.isObject())
        return failure(QStringLiteral("failed to deserialize update response: the manifest is not an object"));
    const QJsonObject manifest = doc.object();
    const auto version = optionalText(manifest, "version");
    if (!version)
        return failure(QStringLiteral("failed to deserialize update response: missing field `version`"));
    const auto offered = parseSemVer(*version);
    if (!offered)
        return failure(
            QStringLiteral("failed to deserialize update response: `%1` is not a semantic version").arg(*version));
    const auto running = parseSemVer(currentVersion);
    if (!running)
        return failure(QStringLiteral("the running version %1 is not a semantic version").arg(currentVersion));
    // An equal or older version ends here: with 1.4.0 running, neither 1.4.0 nor 1.3.9 is offered.
    if (compareSemVer(*offered, *running) <= 0)
        return {};

    // The package of this platform: the top-level pair when the manifest gives a url, else the
    // platform's entry.
    QJsonObject source = manifest;
    // The key's presence decides, not its value: an empty top-level url fails below instead of
    // falling back to the platform's entry.
    if (!manifest.contains(QLatin1String("url"))) {
        const QJsonValue platforms = manifest.value(QLatin1String("platforms"));
        // A platforms value that is missing or not an object reads as an empty object, so both end
        // in the failure below. A key looks like linux-x86_64.
        const QJsonValue entry = platforms.toObject().value(platform.key());
        if (!entry.isObject())
            return failure(QStringLiteral("the platform `%1` was not found on the response `platforms` object")
                               .arg(platform.key()));
        source = entry.toObject();
    }
    const auto url = optionalText(source, "url");
    if (!url || url->isEmpty())
        return failure(QStringLiteral("the `url` field was not set on the updater response"));
    // Read from the same object as the url, so the two describe the same package.
    const auto signature = optionalText(source, "signature");
    if (!signature || signature->isEmpty())
        return failure(QStringLiteral("the `signature` field was not set on the updater response"));
    // Strict mode leaves a malformed address invalid instead of repairing it.
    const QUrl packageUrl(*url, QUrl::StrictMode);
    const QString scheme = packageUrl.scheme().toLower();
    if (!packageUrl.isValid() || packageUrl.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return failure(QStringLiteral("the `url` field is not a web address: %1").arg(*url));

    ManifestDecision d{ManifestDecision::Kind::Offer, {}, {}};
    d.offer.currentVersion = currentVersion;
    d.offer.version = *version;
    // Notes and date are optional and come from the top level, even when the package came from a
    // platform entry.
    d.offer.notes = optionalText(manifest, "notes").value_or(QString());
    d.offer.date = optionalText(manifest, "pub_date").value_or(QString());
    d.offer.url = packageUrl;
    d.offer.signature = *signature;
    d.offer.raw = manifest;
    return d;
}
