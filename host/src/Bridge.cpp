/*
 * Connects the page's script to the Host. The constructor publishes a BridgeEndpoint on a web
 * channel and injects a script that carries a random token. A message from the page enters through
 * post, has its token compared in onPost and goes on to the dispatcher with the window label and
 * page address. What the dispatcher sends travels back through the endpoint's deliver signal.
 */
#include "Bridge.h"

#include "WindowLabel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

Q_LOGGING_CATEGORY(lcBridgeHost, "zentia.bridge.host", QtInfoMsg)

namespace {

QByteArray randomToken()
{
    // Eight 32-bit words from the system's generator make 32 bytes, or 64 hex characters. Hex is
    // plain ASCII, so the token survives the conversions to and from QString unchanged.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QString readResource(const QString& path)
{
    QFile file(path);
    // qFatal ends the program, so no page runs with half a bridge.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("zentia: the bridge script %s is missing from the build", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QString jsString(const QString& text)
{
    // A JSON array of one string is valid script; strip the brackets to get the literal.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // For the text a"b the array is ["a\"b"], and cutting one character at each end leaves "a\"b".
    // The escaping keeps a quote in the text from ending the literal early.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

BridgeEndpoint::BridgeEndpoint(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void BridgeEndpoint::post(const QString& token, const QString& message)
{
    m_handler(token, message);
}

QString composeBridgeScript(const QString& qwebchannelJs, const QString& bridgeJs, const QString& token,
                            const QString& appOrigin)
{
    // Hiding module and exports makes qwebchannel.js see no CommonJS loader, so QWebChannel stays
    // a name inside the closure. The arg() call belongs to the last literal only, so a "%1" inside
    // either script is left alone. The lone semicolons close a script that ends without one.
    return QStringLiteral("(function () {\n"
                          "var module = undefined, exports = undefined;\n")
        + qwebchannelJs + QStringLiteral("\n;\n") + bridgeJs
        + QStringLiteral("\n;zentiaInstallBridge(window, {token: %1, appOrigin: %2, globalName: %3, objectName: %4, "
                         "invokeTimeoutMs: %5, maxMessage: %6}, QWebChannel);\n"
                         "})();\n")
              .arg(jsString(token), jsString(appOrigin), jsString(QLatin1String(Bridge::kGlobalName)),
                   jsString(QLatin1String(Bridge::kObjectName)), QString::number(Bridge::kInvokeTimeoutMs),
                   QString::number(BridgeDispatcher::kMaxMessage));
}

// Members are built in the order the class declares them, so the endpoint exists before the
// dispatcher whose callback emits through it. appOrigin is copied to the dispatcher, not moved,
// because the script below needs it again.
Bridge::Bridge(QWebEnginePage* page, QString appOrigin, BridgeServices services, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_token(randomToken())
    , m_endpoint(new BridgeEndpoint([this](const QString& t, const QString& m) { onPost(t, m); }, this))
    , m_dispatcher(appOrigin, std::move(services), [this](const QString& m) { emit m_endpoint->deliver(m); })
{
    auto* channel = new QWebChannel(this);
    // The name has to equal the objectName given to the script, or the script would not find the
    // object on the channel.
    channel->registerObject(QString::fromLatin1(kObjectName), m_endpoint);
    page->setWebChannel(channel);

    QWebEngineScript script;
    script.setName(QStringLiteral("zentia-bridge"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is the one the page's own scripts run in; a global set in an isolated world
    // would be invisible to them.
    script.setWorldId(QWebEngineScript::MainWorld);
    // Embedded frames do not get the script, and so do not get the token written into it.
    script.setRunsOnSubFrames(false);
    script.setSourceCode(composeBridgeScript(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")),
                                             readResource(QStringLiteral(":/zentia/bridge/bridge.js")),
                                             QString::fromLatin1(m_token), appOrigin));
    page->scripts().insert(script);
}

void Bridge::emitEvent(const QString& event, const QJsonValue& payload)
{
    m_dispatcher.emitEvent(event, payload);
}

void Bridge::onPost(const QString& token, const QString& message)
{
    // Only the main frame reaches the channel at all; the token also shuts out any script
    // that got hold of the transport without being our injected bridge.
    const QByteArray given = token.toLatin1();
    // The sizes are compared first because this form of std::equal reads as many bytes from
    // m_token as the given token has.
    if (given.size() != m_token.size() || !std::equal(given.begin(), given.end(), m_token.begin())) {
        qCWarning(lcBridgeHost) << "refused a bridge message without the page token from"
                                << m_page->url().toString(QUrl::RemoveQuery);
        return;
    }
    // Label and address are read anew for each message, so a page that has moved since the bridge
    // was made is judged by where it is now.
    m_dispatcher.handle(InvokeOrigin{windowLabel(m_page), m_page->url()}, message);
}
