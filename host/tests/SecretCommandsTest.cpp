// The credential-store commands as the page reaches them through the dispatcher, with a store
// that answers when the test says so.
#include "BridgeDispatcher.h"
#include "SecretRules.h"
#include "SecretStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kApp = QStringLiteral("zentia-app://app");
const InvokeOrigin kAppPage{QStringLiteral("main"), QUrl(QStringLiteral("zentia-app://app/"))};
const QString kKey = QLatin1String(secretrules::kSessionKey);

// Keeps entries in memory and holds every answer back until release().
class HeldStore : public SecretStore {
public:
    void read(const QString& key, Done done) override
    {
        // The lookup runs at release time, not at call time, so a read queued behind a write sees
        // the written value. The closure holds this, so the store must outlive any release. An
        // absent key answers success without data.
        held.append([this, key, done] {
            done(entries.contains(key) ? BridgeResult::success(entries.value(key)) : BridgeResult::success());
        });
    }
    void write(const QString& key, const QString& value, Done done) override
    {
        held.append([this, key, value, done] {
            // Checked when the answer is released; a failing write leaves entries untouched.
            if (failure) {
                done(*failure);
                return;
            }
            entries.insert(key, value);
            done(BridgeResult::success());
        });
    }
    void remove(const QString& key, Done done) override
    {
        held.append([this, key, done] {
            entries.remove(key);
            done(BridgeResult::success());
        });
    }
    void release()
    {
        // The queue is emptied before the first answer runs, so a store call made from inside an
        // answer lands in the fresh list instead of changing the one being iterated. Such a call
        // waits for the next release().
        const auto now = std::exchange(held, {});
        for (const auto& answer : now)
            answer();
    }

    QMap<QString, QString> entries;
    QList<std::function<void()>> held;
    // Only write() looks at this; reads and removals succeed even when it is set.
    std::optional<BridgeResult> failure;
};

class SecretCommandsTest : public testing::Test {
protected:
    // Only the secrets pointer is filled in; the other services keep their defaults. Passing
    // nullptr gives a host without a credential store.
    BridgeServices services(SecretStore* store)
    {
        BridgeServices s;
        s.secrets = store;
        return s;
    }

    std::unique_ptr<BridgeDispatcher> makeDispatcher(SecretStore* store)
    {
        // Every message the dispatcher sends is parsed back into m_sent. The callback holds the
        // fixture, so the dispatcher has to be gone before the fixture is; as a local of the test
        // body it is.
        return std::make_unique<BridgeDispatcher>(kApp, services(store), [this](const QString& m) {
            m_sent.append(QJsonDocument::fromJson(m.toUtf8()).object());
        });
    }

    // Sends one invoke as the JSON text a page would post and returns its id, which replyTo()
    // takes to find the answer. The doc argument names the page load the request belongs to.
    int send(BridgeDispatcher& d, const QString& cmd, const QJsonObject& args, const QString& doc = "doc-1")
    {
        // Ids start at 1. A message without a numeric id reads as 0 through toInt(), so it can
        // never pass for the reply to a request.
        const int id = ++m_nextId;
        d.handle(
            kAppPage,
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{"doc", doc}, {"kind", "invoke"}, {"id", id}, {"cmd", cmd}, {"args", args}})
                    .toJson(QJsonDocument::Compact)));
        return id;
    }

    // Gives a copy of the first reply with this id, or nullopt while none has been sent, which is
    // how the tests see that an answer is still held back or was dropped.
    std::optional<QJsonObject> replyTo(int id) const
    {
        for (const QJsonObject& m : m_sent)
            if (m.value("kind") == "reply" && m.value("id").toInt() == id)
                return m;
        return std::nullopt;
    }

    QList<QJsonObject> m_sent;
    int m_nextId = 0;
};

TEST_F(SecretCommandsTest, RepliesWhenTheStoreAnswersNotBefore)
{
    HeldStore store;
    auto d = makeDispatcher(&store);
    const int write = send(*d, "secrets.write", {{"key", kKey}, {"value", "{\"t\":1}"}});
    const int read = send(*d, "secrets.read", {{"key", kKey}});
    // Both calls sit in store.held at this point, so a reply now could not have come from the
    // store.
    EXPECT_FALSE(replyTo(write));
    EXPECT_FALSE(replyTo(read));

    store.release();
    ASSERT_TRUE(replyTo(write));
    EXPECT_TRUE(replyTo(write)->value("ok").toBool());
    // The read was queued after the write and release() keeps that order, so it finds the value
    // written just before.
    EXPECT_EQ(replyTo(read)->value("data"), "{\"t\":1}");
    EXPECT_EQ(replyTo(read)->value("doc"), "doc-1");

    const int removed = send(*d, "secrets.delete", {{"key", kKey}});
    const int after = send(*d, "secrets.read", {{"key", kKey}});
    store.release();
    EXPECT_TRUE(replyTo(removed)->value("ok").toBool());
    // The reply must carry an explicit null: a missing "data" field would read as undefined, for
    // which isNull() is false.
    EXPECT_TRUE(replyTo(after)->value("data").isNull());
}

TEST_F(SecretCommandsTest, RefusesBadRequestsAtOnceWithoutAskingTheStore)
{
    HeldStore store;
    auto d = makeDispatcher(&store);
    // A well-formed request for a foreign key is denied, while missing, mistyped, empty or too
    // long arguments are invalid. The oversized value has kMaxValueChars + 1 characters, the first
    // length past the limit.
    const struct {
        const char* name;
        const char* cmd;
        QJsonObject args;
        const char* code;
    } cases[] = {
        {"another key", "secrets.read", {{"key", "ssh.private_key"}}, "permission_denied"},
        {"no key", "secrets.delete", {}, "invalid_args"},
        {"a key that is not text", "secrets.read", {{"key", 5}}, "invalid_args"},
        {"no value", "secrets.write", {{"key", kKey}}, "invalid_args"},
        {"an empty value", "secrets.write", {{"key", kKey}, {"value", ""}}, "invalid_args"},
        {"an oversized value",
         "secrets.write",
         {{"key", kKey}, {"value", QString(secretrules::kMaxValueChars + 1, 'x')}},
         "invalid_args"},
    };
    for (const auto& c : cases) {
        // Nothing is released in this loop, so the reply must already exist when send() returns.
        const auto reply = replyTo(send(*d, c.cmd, c.args));
        ASSERT_TRUE(reply) << c.name;
        EXPECT_FALSE(reply->value("ok").toBool()) << c.name;
        EXPECT_EQ(reply->value("code").toString(), c.code) << c.name;
    }
    // A refused request that still reached the store would have left its closure here.
    EXPECT_TRUE(store.held.isEmpty());
}

TEST_F(SecretCommandsTest, WithoutAStoreEveryCommandSaysTheStoreIsUnavailable)
{
    auto d = makeDispatcher(nullptr);
    for (const char* cmd : {"secrets.read", "secrets.write", "secrets.delete"}) {
        // The arguments are valid for all three commands, so the absent store is the only thing
        // left to fail on. The reply comes without any release.
        const auto reply = replyTo(send(*d, cmd, {{"key", kKey}, {"value", "v"}}));
        ASSERT_TRUE(reply) << cmd;
        EXPECT_EQ(reply->value("code").toString(), secretrules::kUnavailable) << cmd;
    }
}

TEST_F(SecretCommandsTest, AFailingStoreAnswersWithItsCode)
{
    HeldStore store;
    store.failure = BridgeResult::failure(secretrules::kRefused, "locked");
    auto d = makeDispatcher(&store);
    const int id = send(*d, "secrets.write", {{"key", kKey}, {"value", "v"}});
    store.release();
    EXPECT_EQ(replyTo(id)->value("code").toString(), secretrules::kRefused);
    // The store's message reaches the page unchanged, next to its code.
    EXPECT_EQ(replyTo(id)->value("message").toString(), "locked");
}

TEST_F(SecretCommandsTest, AnAnswerForAReloadedOrClosedPageIsDropped)
{
    HeldStore store;
    auto d = makeDispatcher(&store);
    const int stale = send(*d, "secrets.read", {{"key", kKey}}, "doc-1");
    // Sent only for its document id: a request from doc-2 shows the dispatcher that doc-1 has been
    // replaced. Its own reply is not looked at.
    send(*d, "update.check", {}, "doc-2");
    store.release();
    EXPECT_FALSE(replyTo(stale));

    // This request belongs to the current document, so only the destruction of the dispatcher can
    // be the reason its answer is dropped.
    const int orphan = send(*d, "secrets.read", {{"key", kKey}}, "doc-2");
    d.reset();
    store.release(); // must not reach the destroyed dispatcher
    // m_sent belongs to the fixture, so it can still be searched after the dispatcher is gone.
    EXPECT_FALSE(replyTo(orphan));
}

TEST(SecretRules, StoreOutcomesBecomeTheAnswersThePageTellsApart)
{
    using secretrules::StoreOperation;
    using secretrules::StoreOutcome;
    // The same outcome can mean different things per operation: NotFound is a null result for a
    // read, success for a delete, and kServiceFailed for a write, which had no entry to look for.
    const struct {
        const char* name;
        StoreOperation op;
        StoreOutcome outcome;
        bool ok;
        QString code;
        QJsonValue data;
    } cases[] = {
        {"a read that finds the entry", StoreOperation::Read, StoreOutcome::Done, true, {}, QJsonValue("stored")},
        {"a read that finds nothing is null, not an error",
         StoreOperation::Read,
         StoreOutcome::NotFound,
         true,
         {},
         QJsonValue()},
        {"a delete of nothing is done", StoreOperation::Delete, StoreOutcome::NotFound, true, {}, QJsonValue()},
        {"a write reporting a missing entry failed",
         StoreOperation::Write,
         StoreOutcome::NotFound,
         false,
         bridgeerror::kServiceFailed,
         {}},
        {"no service on the bus", StoreOperation::Write, StoreOutcome::NoBackend, false, secretrules::kUnavailable, {}},
        {"a platform without a store",
         StoreOperation::Read,
         StoreOutcome::NotSupported,
         false,
         secretrules::kUnavailable,
         {}},
        {"a locked store whose unlock was declined",
         StoreOperation::Read,
         StoreOutcome::Denied,
         false,
         secretrules::kRefused,
         {}},
        {"an entry the store would not delete",
         StoreOperation::Delete,
         StoreOutcome::CouldNotDelete,
         false,
         secretrules::kRefused,
         {}},
        {"anything else counts as no store",
         StoreOperation::Write,
         StoreOutcome::Other,
         false,
         secretrules::kUnavailable,
         {}},
    };
    for (const auto& c : cases) {
        // Every row passes the same detail and the value "stored", even where no entry was found.
        // A read with NotFound must therefore ignore that value and answer null.
        const BridgeResult r
            = secretrules::answerFor(c.op, c.outcome, QStringLiteral("detail"), QStringLiteral("stored"));
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        // Data is compared only for successes; for failures the message must end with the detail
        // text, whatever wording comes before it.
        if (c.ok)
            EXPECT_EQ(r.data, c.data) << c.name;
        else
            EXPECT_TRUE(r.message.endsWith(": detail")) << c.name << ": the store's own words reach the log";
    }
}

TEST(SecretRules, OnlyTheSessionEntryIsThePages)
{
    EXPECT_TRUE(secretrules::isAllowedKey(QStringLiteral("zentia.auth.session")));
    // The match is exact: a trailing space, a capital letter or a mere prefix of the key is enough
    // to be refused.
    for (const char* other : {"", "zentia.auth.session ", "Zentia.auth.session", "zentia.auth", "login"})
        EXPECT_FALSE(secretrules::isAllowedKey(QString::fromLatin1(other))) << other;
}

} // namespace
