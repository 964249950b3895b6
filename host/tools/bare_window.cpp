// The start-up bench's reference: the least a window of this web engine does to paint a tiny
// page served from a custom scheme, with a named profile like the app's. Built from the same Qt
// as the Host and only by the bench; never installed.
#include "QuitOnSignal.h"

#include <QApplication>
#include <QBuffer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

constexpr const char* kScheme = "bare-app";

class TinyPage : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        auto* buffer = new QBuffer(job);
        buffer->setData(
            QByteArrayLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Bare</title></head>"
                              "<body><h1>A bare window</h1></body></html>"));
        buffer->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html"), buffer);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The bench ends it with SIGTERM, and it closes its profile in order as the app does.
    QuitOnSignal quitOnSignal;

    QWebEngineProfile profile(QStringLiteral("bare"));
    TinyPage handler;
    profile.installUrlSchemeHandler(kScheme, &handler);
    {
        QWebEngineView view;
        view.setPage(new QWebEnginePage(&profile, &view));
        view.resize(1280, 840);
        view.setUrl(QUrl(QStringLiteral("bare-app://page/")));
        view.show();
        return QApplication::exec();
    }
}
