/*
 * Drives a BridgeDispatcher with JSON invokes, as a page would send them, and checks the JSON that
 * comes back through its send callback. The fixture wires the dispatcher to an Opener that records
 * what it opens in a file, to start-up deep links, and to lambdas that set flags, so a test can
 * compare the reply with what really happened. A message goes in through handle() with its origin,
 * and replies and event callbacks are both collected in m_sent, which is cleared before each step
 * that inspects it. The last tests cover a dispatcher without services and the DeepLinks filter on
 * their own.
 */
#include "BridgeDispatcher.h"
#include "DeepLinks.h"
#include "Opener.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The origin the dispatcher accepts as the app's own. kAppPage below lies under it and is the
// default sender in invoke(), so a test names an origin only when it wants a different one.
const QString kApp = QStringLiteral("zentia-app://app");
const InvokeOrigin kAppPage{QStringLiteral("main"), QUrl(QStringLiteral("zentia-app://app/events"))};

// Each test gets a fresh fixture, so listeners, resources and the record of opened items do not
// carry over from one test to the next.
class BridgeDispatcherTest : public testing::Test {
protected:
    // The start arguments hold one flag and one zentia link; deep_link.get_current is later
    // expected to return just the link. Each outgoing message is parsed back to an object, so the
    // tests compare fields and not JSON text.
    BridgeDispatcherTest()
        : m_opener(m_dir.filePath("downloads"), m_dir.filePath("opened.txt"))
        , m_links({"--flag", "zentia://auth/apple?state=start"})
        , m_dispatcher(kApp, services(),
                       [this](const QString& m) { m_sent.append(QJsonDocument::fromJson(m.toUtf8()).object()); })
    {
    }

    // Runs inside the constructor's initializer list, before m_exitCode, m_restarted and
    // m_offTheRecord are initialized. That works because the lambdas keep only `this` and touch
    // those members when a command calls them later.
    BridgeServices services()
    {
        BridgeServices s;
        s.opener = &m_opener;
        s.deepLinks = &m_links;
        // Records the code and returns, so the test process survives process.exit and can still
        // read the reply.
        s.exit = [this](int code) { m_exitCode = code; };
        s.restart = [this] { m_restarted = true; };
        s.profileOffTheRecord = [this] { return m_offTheRecord; };
        return s;
    }

    // Invokes and returns the reply.
    QJsonObject invoke(const QString& cmd, const QJsonObject& args = {}, const InvokeOrigin& origin = kAppPage,
                       const QString& doc = QStringLiteral("doc-1"))
    {
        // Drops earlier messages, so afterwards m_sent holds just what this invoke caused. The
        // event test relies on that to count callbacks delivered during event.emit_to.
        m_sent.clear();
        // A new id for each invoke (1, 2, 3 and so on) ties the reply to this call.
        const int id = ++m_nextId;
        m_dispatcher.handle(
            origin,
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{"doc", doc}, {"kind", "invoke"}, {"id", id}, {"cmd", cmd}, {"args", args}})
                    .toJson(QJsonDocument::Compact)));
        // Callbacks may stand in m_sent beside the reply, so both kind and id must match. The
        // search starts as soon as handle() returns, which means the dispatcher has to answer
        // before returning; without a reply the caller gets an empty object.
        for (const QJsonObject& m : m_sent)
            if (m.value("kind") == "reply" && m.value("id").toInt() == id)
                return m;
        return {};
    }

    // Reads back what the Opener recorded, one entry a line in order of opening. The file does not
    // exist until something was opened, so failing to open it counts as an empty list.
    QStringList opened() const
    {
        QFile f(m_dir.filePath("opened.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Members are built in the order declared here, whatever the initializer list says. The opener
    // needs m_dir's path, and the dispatcher takes pointers to m_opener and m_links, so
    // m_dispatcher must stay below them; it is then also destroyed before them.
    QTemporaryDir m_dir;
    Opener m_opener;
    DeepLinks m_links;
    QList<QJsonObject> m_sent;
    BridgeDispatcher m_dispatcher;
    int m_nextId = 0;
    // Unset until process.exit reaches the service, which lets a test tell "not called" from
    // "called with 0".
    std::optional<int> m_exitCode;
    bool m_restarted = false;
    bool m_offTheRecord = false;
};

TEST_F(BridgeDispatcherTest, OpensAllowedUrlsAndRefusesLocalOnes)
{
    const QJsonObject ok = invoke("opener.open_url", {{"url", "https://zentia.example/e/1"}});
    EXPECT_TRUE(ok.value("ok").toBool());
    EXPECT_EQ(ok.value("doc"), "doc-1");

    const QJsonObject local = invoke("opener.open_url", {{"url", "file:///etc/passwd"}});
    EXPECT_FALSE(local.value("ok").toBool());
    EXPECT_EQ(local.value("code"), "permission_denied");

    const QJsonObject noUrl = invoke("opener.open_url", {});
    EXPECT_EQ(noUrl.value("code"), "invalid_args");

    // An otherwise acceptable address is refused once the page also chooses the program to open it
    // with.
    const QJsonObject withApp = invoke("opener.open_url", {{"url", "https://a.example/"}, {"with", "firefox"}});
    EXPECT_FALSE(withApp.value("ok").toBool());

    // One entry for four invokes: the three refusals did not reach the point of opening anything.
    EXPECT_EQ(opened(), QStringList{"https://zentia.example/e/1"});
}

// A mail link must not make the mail program attach local files (or anything else but the
// message's addresses and text).
TEST_F(BridgeDispatcherTest, MailLinksKeepOnlyAddressesSubjectAndBody)
{
    struct Case {
        const char* name;
        const char* url;
        const char* opened;
    };
    // Removing a field must leave a well-formed link. When ATTACHMENT goes, body moves up behind
    // the "?", and when both attach fields go, the "?" goes too. Field names are matched whatever
    // their case, and the last row shows that the filter applies to mail links only, since
    // attach=x survives in a web address.
    const Case cases[] = {
        {"attach", "mailto:a@b.example?subject=Hi&attach=/etc/passwd", "mailto:a@b.example?subject=Hi"},
        {"attachment in other case", "mailto:a@b.example?ATTACHMENT=%2Fhome%2Fu%2F.ssh%2Fid_rsa&body=x",
         "mailto:a@b.example?body=x"},
        {"every kept field", "mailto:a@b.example?to=c@d.example&cc=e@f.example&bcc=g@h.example&subject=S&body=B",
         "mailto:a@b.example?to=c@d.example&cc=e@f.example&bcc=g@h.example&subject=S&body=B"},
        {"only attachments", "mailto:a@b.example?attach=a&attach=b", "mailto:a@b.example"},
        {"web address untouched", "https://a.example/?attach=x", "https://a.example/?attach=x"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(invoke("opener.open_url", {{"url", c.url}}).value("ok").toBool()) << c.name;
        expected << c.opened;
    }
    // Comparing the whole list after the loop checks the rewritten text, the order and that each
    // invoke opened exactly one item.
    EXPECT_EQ(opened(), expected);
}

// Revealing tells the page nothing about the disk outside the download folder, not even
// whether a path exists there.
TEST_F(BridgeDispatcherTest, RevealsOnlyItemsInTheDownloadFolder)
{
    // Must be the same folder the fixture gave to m_opener, as the permitted area is measured
    // against it.
    const QString downloads = m_dir.filePath("downloads");
    ASSERT_TRUE(QDir().mkpath(downloads + "/sub"));
    // The temporary QFile is closed at the end of the statement, leaving an empty file to reveal.
    QFile(downloads + "/sub/report.csv").open(QIODevice::WriteOnly);
    QFile::link("/etc/passwd", downloads + "/link-out");
    struct Case {
        const char* name;
        QString path;
        const char* code; // empty: revealed
    };
    // The denied rows each defeat a simpler check. "downloads-other/x" begins with the folder's
    // text but is a sibling; "downloads/../opened.txt" begins with the folder and a slash but
    // leaves it, and names a file the first row has already created; link-out lies inside but
    // leads to /etc/passwd. A missing file inside the folder may be reported as such, hence
    // service_failed for gone.csv.
    const Case cases[] = {
        {"a download", downloads + "/sub/report.csv", ""},
        {"a file elsewhere", "/etc/passwd", "permission_denied"},
        {"a missing path elsewhere", "/no/such/place", "permission_denied"},
        {"climbing out", downloads + "/../opened.txt", "permission_denied"},
        {"a link out of the folder", downloads + "/link-out", "permission_denied"},
        {"a look-alike folder", downloads + "-other/x", "permission_denied"},
        {"a relative path", "sub/report.csv", "permission_denied"},
        {"a missing download", downloads + "/gone.csv", "service_failed"},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = invoke("opener.reveal_item_in_dir", {{"path", c.path}});
        EXPECT_EQ(reply.value("ok").toBool(), !*c.code) << c.name;
        EXPECT_EQ(reply.value("code").toString(), c.code) << c.name;
    }
    // Both refusals read the same, so the answer is no oracle for what exists.
    EXPECT_EQ(invoke("opener.reveal_item_in_dir", {{"path", "/etc/passwd"}}).value("message"),
              invoke("opener.reveal_item_in_dir", {{"path", "/no/such/place"}}).value("message"));
    // Revealing report.csv opens the folder that contains it, so the record shows the URL of "sub"
    // and not of the file. The seven failing rows add nothing.
    EXPECT_EQ(opened(), QStringList{QUrl::fromLocalFile(downloads + "/sub").toString()});
}

TEST_F(BridgeDispatcherTest, RefusesEveryInvokeOutsideThePermissionSetWithoutRunningIt)
{
    struct Case {
        const char* name;
        InvokeOrigin origin;
        const char* command;
        const char* code;
    };
    // The first three rows use a permitted command from a wrong page or window, the next two a
    // known command from the right page that is not granted. Only a name the dispatcher does not
    // know gives unknown_command.
    const Case cases[] = {
        {"foreign page", {"main", QUrl("https://evil.example/")}, "opener.open_url", "permission_denied"},
        {"foreign frame origin", {"main", QUrl("data:text/html,x")}, "opener.open_url", "permission_denied"},
        {"other window", {"other", QUrl("zentia-app://app/")}, "opener.open_url", "permission_denied"},
        {"open path", kAppPage, "opener.open_path", "permission_denied"},
        {"register scheme", kAppPage, "deep_link.register", "permission_denied"},
        {"unknown", kAppPage, "shell.execute", "unknown_command"},
    };
    for (const Case& c : cases) {
        // Both url and path are supplied, so a refusal cannot be put down to missing arguments.
        const QJsonObject reply = invoke(c.command, {{"url", "https://zentia.example/"}, {"path", "/tmp"}}, c.origin);
        EXPECT_FALSE(reply.value("ok").toBool()) << c.name;
        EXPECT_EQ(reply.value("code").toString(), c.code) << c.name;
        EXPECT_FALSE(reply.value("message").toString().isEmpty()) << c.name;
    }
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(BridgeDispatcherTest, MessagesWithoutADocumentAndIdGetNoAnswer)
{
    // Without a document and a usable id there is nothing to address a reply to, so silence is the
    // expected result. An id must be a whole, non-negative number in range: 1.5, 1e20 and -1 count
    // as no id, just like a missing one.
    for (const char* text : {"", "nope", "[]", R"({"kind":"invoke","id":1,"cmd":"update.check"})",
                             R"({"doc":"d","kind":"invoke","cmd":"update.check"})",
                             R"({"doc":"d","kind":"invoke","id":1.5,"cmd":"update.check"})",
                             R"({"doc":"d","kind":"invoke","id":1e20,"cmd":"update.check"})",
                             R"({"doc":"d","kind":"invoke","id":-1,"cmd":"update.check"})"}) {
        m_sent.clear();
        m_dispatcher.handle(kAppPage, text);
        EXPECT_TRUE(m_sent.isEmpty()) << text;
    }
}

// The page's promise settles whenever the Host can tell which invoke a message was.
TEST_F(BridgeDispatcherTest, MalformedOrOversizedInvokesGetAnErrorReply)
{
    // 5 << 20 is 5,242,880 letters in the url alone. doc and id stand at the front of the text,
    // ahead of the oversized part.
    const QString huge
        = QStringLiteral(R"({"doc":"d9","kind":"invoke","id":7,"cmd":"opener.open_url","args":{"url":"%1"}})")
              .arg(QString(5 << 20, QLatin1Char('a')));
    struct Case {
        const char* name;
        QString text;
        int id;
    };
    // The last row ends inside args, so the text as a whole does not parse, yet its doc and id
    // must still be found for the reply.
    const Case cases[] = {
        {"5 MB invoke", huge, 7},
        {"not an invoke", R"({"doc":"d9","kind":"reply","id":3})", 3},
        {"command not a string", R"({"doc":"d9","kind":"invoke","id":4,"cmd":5})", 4},
        {"cut-off JSON", R"({"doc":"d9","kind":"invoke","id":5,"cmd":"update.check","args":{)", 5},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        m_dispatcher.handle(kAppPage, c.text);
        // Has to stop the test on failure, because the checks below index m_sent[0].
        ASSERT_EQ(m_sent.size(), 1) << c.name;
        EXPECT_EQ(m_sent[0].value("kind"), "reply") << c.name;
        EXPECT_EQ(m_sent[0].value("doc"), "d9") << c.name;
        EXPECT_EQ(m_sent[0].value("id").toInt(), c.id) << c.name;
        EXPECT_FALSE(m_sent[0].value("ok").toBool()) << c.name;
        EXPECT_EQ(m_sent[0].value("code"), "invalid_message") << c.name;
    }
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(BridgeDispatcherTest, NumbersOutsideTheIntegerRangeAreInvalidArguments)
{
    // 2147483648 and -2147483649 lie one step outside a 32-bit int on either side, and 0.5 is in
    // range but not whole. Converting such a double to int would be undefined or lose the
    // fraction, so the range is checked first and the exit service stays uncalled.
    for (const double code : {1e20, -1e20, 2147483648.0, -2147483649.0, 0.5}) {
        EXPECT_EQ(invoke("process.exit", {{"code", code}}).value("code"), "invalid_args") << code;
        EXPECT_FALSE(m_exitCode.has_value()) << code;
    }
    EXPECT_TRUE(invoke("process.exit", {{"code", 2147483647.0}}).value("ok").toBool());
    EXPECT_EQ(m_exitCode, 2147483647);
}

TEST_F(BridgeDispatcherTest, EventsReachTheirListenersUntilUnlistened)
{
    // Two numbers are in play: the handler (7) is chosen by the page and comes back as "callback",
    // while the returned listener id is chosen by the dispatcher, appears in the payload and is
    // what event.unlisten takes.
    const int a = invoke("event.listen", {{"event", "deep-link://new-url"}, {"target", "any"}, {"handler", 7}})
                      .value("data")
                      .toInt();
    invoke("event.listen", {{"event", "other"}, {"target", "any"}, {"handler", 8}});
    ASSERT_EQ(m_dispatcher.listenerCount(), 2);

    m_sent.clear();
    m_dispatcher.emitEvent("deep-link://new-url", QJsonArray{"zentia://auth/apple?state=x"});
    // The listener for "other" is registered as well, so a single message shows that events are
    // matched by name.
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_EQ(m_sent[0].value("kind"), "callback");
    EXPECT_EQ(m_sent[0].value("callback").toInt(), 7);
    const QJsonObject payload = m_sent[0].value("payload").toObject();
    EXPECT_EQ(payload.value("event"), "deep-link://new-url");
    EXPECT_EQ(payload.value("id").toInt(), a);
    EXPECT_EQ(payload.value("payload").toArray().first(), "zentia://auth/apple?state=x");

    EXPECT_TRUE(invoke("event.unlisten", {{"event", "deep-link://new-url"}, {"eventId", a}}).value("ok").toBool());
    m_sent.clear();
    m_dispatcher.emitEvent("deep-link://new-url", QJsonArray{});
    EXPECT_TRUE(m_sent.isEmpty());

    // A page-side emit_to reaches only listeners of that target (or of any target).
    invoke("event.listen", {{"event", "ping"}, {"target", "main"}, {"handler", 9}});
    invoke("event.listen", {{"event", "ping"}, {"target", "elsewhere"}, {"handler", 10}});
    const QJsonObject emitted = invoke("event.emit_to", {{"target", "main"}, {"event", "ping"}, {"payload", 1}});
    EXPECT_TRUE(emitted.value("ok").toBool());
    int delivered = 0;
    for (const QJsonObject& m : m_sent)
        if (m.value("kind") == "callback") {
            ++delivered;
            EXPECT_EQ(m.value("callback").toInt(), 9);
        }
    EXPECT_EQ(delivered, 1);

    EXPECT_EQ(invoke("event.listen", {{"event", "bad name!"}, {"handler", 1}}).value("code"), "invalid_args");
}

TEST_F(BridgeDispatcherTest, ANewDocumentStartsWithoutTheOldListeners)
{
    invoke("event.listen", {{"event", "deep-link://new-url"}, {"target", "any"}, {"handler", 1}});
    EXPECT_EQ(m_dispatcher.listenerCount(), 1);
    // No explicit reset is sent. The first message carrying a different doc value is enough to
    // drop the listeners of doc-1, whose handlers belong to a page that is gone.
    const QJsonObject reply = invoke("update.check", {}, kAppPage, "doc-2");
    EXPECT_EQ(reply.value("doc"), "doc-2");
    EXPECT_EQ(m_dispatcher.listenerCount(), 0);
}

TEST_F(BridgeDispatcherTest, ServicesAnswerAsTheUiExpects)
{
    const QJsonObject check = invoke("update.check", {{"headers", QJsonArray{QJsonArray{"X-Install-Id", "abc"}}}});
    EXPECT_TRUE(check.value("ok").toBool());
    // isNull() is false for a missing key, so the reply has to carry an explicit null under
    // "data".
    EXPECT_TRUE(check.value("data").isNull());

    // No resource was registered under 5, so the install must fail, and the message has to name
    // the number it could not use.
    const QJsonObject install = invoke("update.download_and_install", {{"rid", 5}, {"onEvent", 3}});
    EXPECT_FALSE(install.value("ok").toBool());
    EXPECT_TRUE(install.value("message").toString().contains("5"));

    EXPECT_EQ(invoke("deep_link.get_current").value("data").toArray(), QJsonArray{"zentia://auth/apple?state=start"});

    // The first close gives the resource up, so closing the same rid again has to fail and not
    // report success twice.
    const int rid = m_dispatcher.addResource(std::make_shared<int>(1), "test");
    EXPECT_TRUE(invoke("resources.close", {{"rid", rid}}).value("ok").toBool());
    EXPECT_FALSE(invoke("resources.close", {{"rid", rid}}).value("ok").toBool());

    EXPECT_TRUE(invoke("process.exit", {{"code", 3}}).value("ok").toBool());
    EXPECT_EQ(m_exitCode, 3);
    EXPECT_EQ(invoke("process.exit", {}).value("code"), "invalid_args");
    EXPECT_TRUE(invoke("process.restart").value("ok").toBool());
    EXPECT_TRUE(m_restarted);

    const QJsonObject kept = invoke("profile.is_off_the_record");
    EXPECT_TRUE(kept.value("ok").toBool());
    // Compared with QJsonValue(false) because toBool() would also turn a missing "data" into
    // false.
    EXPECT_EQ(kept.value("data"), QJsonValue(false));
    // Changing the flag between two invokes shows that the service is asked each time and the
    // earlier answer is not kept.
    m_offTheRecord = true;
    EXPECT_EQ(invoke("profile.is_off_the_record").value("data"), QJsonValue(true));
}

// Built without the fixture so that profileOffTheRecord stays unset. Answering false here would
// tell the page that its storage is kept when the Host does not know, so the command must report
// service_failed.
TEST(BridgeDispatcherWithoutProfile, TheStorageQuestionFailsRatherThanGuesses)
{
    QList<QJsonObject> sent;
    BridgeDispatcher dispatcher(kApp, BridgeServices{}, [&sent](const QString& m) {
        sent.append(QJsonDocument::fromJson(m.toUtf8()).object());
    });
    dispatcher.handle(kAppPage,
                      QString::fromUtf8(QJsonDocument(QJsonObject{{"doc", "d"},
                                                                  {"kind", "invoke"},
                                                                  {"id", 1},
                                                                  {"cmd", "profile.is_off_the_record"},
                                                                  {"args", QJsonObject{}}})
                                            .toJson(QJsonDocument::Compact)));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent.first().value("ok").toBool());
    EXPECT_EQ(sent.first().value("code"), "service_failed");
}

TEST(DeepLinksTest, OnlyZentiaUrlsAreTakenFromALaunch)
{
    EXPECT_EQ(deepLinksIn({"--x", "zentia://auth/apple?state=x", "https://a.example/", "zentia:nohost", "ZENTIA://Auth",
                           "/tmp/file", "zentia://a b"}),
              (QStringList{"zentia://auth/apple?state=x", "ZENTIA://Auth"}));
    DeepLinks links({});
    QStringList got;
    QObject::connect(&links, &DeepLinks::received, [&](const QStringList& urls) { got = urls; });
    links.takeLaunch({"/", {"zentia://auth/apple?state=y", "zentia://b"}});
    EXPECT_EQ(got, (QStringList{"zentia://auth/apple?state=y", "zentia://b"}));
    // Emptied first, or the links of the previous launch would still be there and hide whether the
    // second launch delivered any.
    got.clear();
    links.takeLaunch({"/", {"--no-links"}});
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(links.current().isEmpty());
}

} // namespace
