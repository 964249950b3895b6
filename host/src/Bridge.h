#pragma once

#include "BridgeDispatcher.h"

#include <QByteArray>
#include <QObject>

class QWebChannel;
class QWebEnginePage;

// The one object published on the page's web channel. Only post() and deliver() matter;
// every post must carry the token that only the injected main-frame script knows.
class BridgeEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& token, const QString& message)>;
    explicit BridgeEndpoint(Handler handler, QObject* parent = nullptr);

    Q_INVOKABLE void post(const QString& token, const QString& message);

signals:
    void deliver(const QString& message);

private:
    Handler m_handler;
};

// Installs the bridge into a page: the web channel, the script injected into every main-frame
// document before the page's own scripts, and the permission check on every invoke.
class Bridge : public QObject {
    Q_OBJECT
public:
    Bridge(QWebEnginePage* page, QString appOrigin, BridgeServices services, QObject* parent = nullptr);

    void emitEvent(const QString& event, const QJsonValue& payload);

    static constexpr const char* kGlobalName = "__ZENTIA_BRIDGE__";
    static constexpr const char* kObjectName = "zentiaBridge";
    // How long the page waits for a reply before the invoke fails; generous, because an
    // update download answers only when it is done.
    static constexpr int kInvokeTimeoutMs = 10 * 60 * 1000;

private:
    void onPost(const QString& token, const QString& message);

    QWebEnginePage* m_page;
    QByteArray m_token;
    BridgeEndpoint* m_endpoint;
    BridgeDispatcher m_dispatcher;
};

// The injected script: Qt's qwebchannel.js and the bridge core inside one closure, so neither
// adds a global of its own.
QString composeBridgeScript(const QString& qwebchannelJs, const QString& bridgeJs, const QString& token,
                            const QString& appOrigin);
