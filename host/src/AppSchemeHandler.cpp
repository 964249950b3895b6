/*
 * Serves the UI to the web view from the compiled-in asset table. registerScheme declares the
 * scheme first; afterwards requestStarted receives the requests, sends "/" through the start
 * document chooser if one is set, and hands other paths straight to serve. serve finds the entry,
 * decompresses it and either replies with a buffer or fails the job.
 */
#include "AppSchemeHandler.h"

#include "AppConfig.h"
#include "AssetResolver.h"
#include "Brotli.h"
#include "StartupTrace.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

Q_LOGGING_CATEGORY(lcAssets, "zentia.assets", QtWarningMsg)

AppSchemeHandler::AppSchemeHandler(const AssetTable& table, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_table(table)
{
}

void AppSchemeHandler::registerScheme()
{
    QWebEngineUrlScheme scheme(appconfig::kAppScheme);
    // Host syntax gives addresses a host but no port, so the origin is scheme plus host, the form
    // appOrigin() builds.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure gives the page a secure context (camera, clipboard); CORS lets module scripts load.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The path stays percent-encoded because resolveAsset decodes it. Decoding here too would do
    // it twice: "%2541" would become "%41" and then "A".
    const QByteArray path = job->requestUrl().path(QUrl::FullyEncoded).toUtf8();
    if (path == "/" && m_chooseStartDocument) {
        startuptrace::mark("start document asked");
        // The engine deletes a job whose request was cancelled; a late choice then serves nothing.
        m_chooseStartDocument([this, job = QPointer<QWebEngineUrlRequestJob>(job)](const QString& document) {
            if (job) {
                startuptrace::mark("start document chosen: " + document.toUtf8());
                serve(job, document.toUtf8());
            }
        });
        // The job stays open until the chooser calls back, which may have happened already or may
        // come later.
        return;
    }
    serve(job, path);
}

void AppSchemeHandler::setStartDocumentChooser(StartDocumentChooser chooser)
{
    // An empty function is allowed: requestStarted tests for it and then serves "/" like other
    // paths.
    m_chooseStartDocument = std::move(chooser);
}

void AppSchemeHandler::serve(QWebEngineUrlRequestJob* job, const QByteArray& path)
{
    const AssetLookup hit = resolveAsset(m_table, std::string_view(path.constData(), path.size()));
    if (!hit.entry) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (hit.fellBackToPage)
        qCDebug(lcAssets) << "no asset for" << path << "- serving /index.html";

    auto bytes = brotli::decompress(hit.entry->brotli, hit.entry->originalSize);
    if (!bytes) {
        qCWarning(lcAssets) << "corrupt asset entry" << QByteArray(hit.entry->path.data(), hit.entry->path.size());
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    const std::string type = contentTypeFor(hit.entry->path, *bytes);
    // The engine reads the buffer after this function has returned, so it lives on the heap, and
    // as a child of the job it is deleted together with it.
    auto* buffer = new QBuffer(job);
    // The QByteArray copies the data, so the buffer does not depend on the local bytes.
    buffer->setData(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(type), buffer);
    startuptrace::mark("served " + path);
}
