// The update commands as the page reaches them, in a build without an update source and with
// arguments the Host must refuse.
#include "BridgeDispatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const InvokeOrigin kAppPage{QStringLiteral("main"), QUrl(QStringLiteral("zentia-app://app/"))};

// Sends commands as the page would and collects the dispatcher's messages in m_sent, from which
// invoke() picks the matching reply.
class UpdateCommandsTest : public testing::Test {
protected:
    UpdateCommandsTest()
    {
        // Only the version is filled in; leaving the update services unset is what makes this a
        // build without an update source.
        BridgeServices s;
        s.appVersion = QStringLiteral("1.0.0");
        m_dispatcher
            = std::make_unique<BridgeDispatcher>(QStringLiteral("zentia-app://app"), s, [this](const QString& m) {
                  m_sent.append(QJsonDocument::fromJson(m.toUtf8()).object());
              });
    }

    QJsonObject invoke(const QString& cmd, const QJsonObject& args)
    {
        // A new id per call keeps earlier replies, which stay in m_sent, from being taken for this
        // one.
        const int id = ++m_nextId;
        m_dispatcher->handle(
            kAppPage,
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{"doc", "d"}, {"kind", "invoke"}, {"id", id}, {"cmd", cmd}, {"args", args}})
                    .toJson(QJsonDocument::Compact)));
        // The search runs once, straight after handle(), so a reply has to be sent before handle()
        // returns. Otherwise the empty object comes back, which reads as not ok and without a
        // code.
        for (const QJsonObject& m : m_sent)
            if (m.value("id").toInt() == id)
                return m;
        return {};
    }

    std::unique_ptr<BridgeDispatcher> m_dispatcher;
    QList<QJsonObject> m_sent;
    int m_nextId = 0;
};

TEST_F(UpdateCommandsTest, ABuildWithoutAnUpdateSourceOffersNothing)
{
    // An ok reply with null data means there is no update. The page can therefore treat such a
    // build like one that is up to date, without handling an error.
    const QJsonObject reply = invoke("update.check", {{"headers", QJsonArray{QJsonArray{"X-Install-Id", "abc"}}}});
    EXPECT_TRUE(reply.value("ok").toBool());
    EXPECT_TRUE(reply.value("data").isNull());
    EXPECT_EQ(invoke("app.version", {}).value("data"), "1.0.0");
}

// Each header has to be a pair of strings. A space is not allowed in a name, and a line break in a
// value would end that header and begin another one.
TEST_F(UpdateCommandsTest, HeadersMustBeNameValuePairsOfHeaderText)
{
    const QJsonArray bad[] = {
        QJsonArray{"X-Install-Id"},
        QJsonArray{QJsonArray{"X-Install-Id"}},
        QJsonArray{QJsonArray{"X Install", "a"}},
        QJsonArray{QJsonArray{"X-Install-Id", "a\r\nHost: evil"}},
        QJsonArray{QJsonArray{"X-Install-Id", 5}},
    };
    for (const QJsonArray& headers : bad) {
        const QJsonObject reply = invoke("update.check", {{"headers", headers}});
        EXPECT_FALSE(reply.value("ok").toBool()) << QJsonDocument(headers).toJson().toStdString();
        EXPECT_EQ(reply.value("code"), "invalid_args");
    }
}

TEST_F(UpdateCommandsTest, InstallNeedsAPendingUpdateAndRunsAsOneStep)
{
    // No check has offered anything, so id 7 is well-formed but unknown.
    const QJsonObject unknown
        = invoke("update.download_and_install", {{"rid", 7}, {"onEvent", 1}, {"headers", QJsonArray{}}});
    EXPECT_FALSE(unknown.value("ok").toBool());
    EXPECT_TRUE(unknown.value("message").toString().contains("no pending update with id 7"));
    // Arguments are checked first: with onEvent and headers missing, the code is invalid_args
    // rather than a message about the id.
    EXPECT_EQ(invoke("update.download_and_install", {{"rid", 7}}).value("code"), "invalid_args");
    // Installing separately is turned down with an explanation, because download and install go
    // together in one command.
    const QJsonObject separate = invoke("update.install", {{"rid", 7}});
    EXPECT_FALSE(separate.value("ok").toBool());
    EXPECT_TRUE(separate.value("message").toString().contains("one step"));
}

} // namespace
