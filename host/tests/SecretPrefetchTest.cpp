// The session read asked at start-up: who gets the early answer, and when the store is asked
// again instead.
#include "SecretPrefetch.h"

#include <QCoreApplication>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kKey = QStringLiteral("zentia.auth.session");

// Keeps entries in memory, counts reads, and holds every answer back until release().
class HeldStore : public SecretStore {
public:
    void read(const QString& key, Done done) override
    {
        ++reads;
        held.push_back([this, key, done] {
            if (failNextRead) {
                failNextRead = false;
                done(BridgeResult::failure(QStringLiteral("secret_store_unavailable"), QStringLiteral("not up yet")));
                return;
            }
            done(entries.contains(key) ? BridgeResult::success(entries.value(key)) : BridgeResult::success());
        });
    }
    void write(const QString& key, const QString& value, Done done) override
    {
        held.push_back([this, key, value, done] {
            entries.insert(key, value);
            done(BridgeResult::success());
        });
    }
    void remove(const QString& key, Done done) override
    {
        held.push_back([this, key, done] {
            entries.remove(key);
            done(BridgeResult::success());
        });
    }
    // Answers in the order the calls came, as the store does.
    void release()
    {
        while (!held.empty()) {
            const auto now = std::exchange(held, {});
            for (const auto& answer : now)
                answer();
        }
    }

    QMap<QString, QString> entries;
    std::vector<std::function<void()>> held;
    int reads = 0;
    bool failNextRead = false;
};

// What a read answered: the stored text, "null" for none, "error" for a failure, "-" for no answer yet.
struct Answer {
    std::optional<QString> text;
    SecretStore::Done done()
    {
        return [this](const BridgeResult& r) {
            text = !r.ok ? QStringLiteral("error") : r.data.isNull() ? QStringLiteral("null") : r.data.toString();
        };
    }
    QString seen() const { return text.value_or(QStringLiteral("-")); }
};

// Early answers come from the event loop, which needs the application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void runEventLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(SecretPrefetchTest, TheStoreIsAskedOnceAtStartAndEveryEarlyReadGetsThatAnswer)
{
    ensureApplication();
    HeldStore store;
    store.entries.insert(kKey, QStringLiteral("session-1"));
    PrefetchingSecretStore prefetching(store, kKey);
    EXPECT_EQ(store.reads, 1);

    Answer beforeTheAnswer;
    prefetching.read(kKey, beforeTheAnswer.done());
    EXPECT_EQ(beforeTheAnswer.seen(), QStringLiteral("-"));
    store.release();
    EXPECT_EQ(beforeTheAnswer.seen(), QStringLiteral("session-1"));

    // Never inside the call: the bridge sends a reply only once the call returned.
    Answer afterTheAnswer;
    prefetching.read(kKey, afterTheAnswer.done());
    EXPECT_EQ(afterTheAnswer.seen(), QStringLiteral("-"));
    runEventLoop();
    EXPECT_EQ(afterTheAnswer.seen(), QStringLiteral("session-1"));
    EXPECT_EQ(store.reads, 1);
}

// After the page changes the entry, the early answer is history: reads see the store again.
TEST(SecretPrefetchTest, AWriteOrRemovalOfTheKeyEndsTheEarlyAnswer)
{
    struct Case {
        const char* name;
        std::function<void(SecretStore&)> change;
        QString afterwards;
        bool toldStored;
    };
    const std::vector<Case> cases{
        {"a sign-in writes a new session",
         [](SecretStore& s) { s.write(kKey, QStringLiteral("session-2"), [](const BridgeResult&) {}); },
         QStringLiteral("session-2"), true},
        {"a sign-out removes it", [](SecretStore& s) { s.remove(kKey, [](const BridgeResult&) {}); },
         QStringLiteral("null"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldStore store;
        store.entries.insert(kKey, QStringLiteral("session-1"));
        PrefetchingSecretStore prefetching(store, kKey);
        std::vector<bool> told;
        prefetching.onKeyChanged([&told](bool stored) { told.push_back(stored); });
        Answer askedBefore;
        prefetching.read(kKey, askedBefore.done());
        c.change(prefetching);
        EXPECT_EQ(told, std::vector<bool>{c.toldStored});
        Answer askedAfter;
        prefetching.read(kKey, askedAfter.done());
        store.release();
        EXPECT_EQ(askedBefore.seen(), QStringLiteral("session-1"));
        EXPECT_EQ(askedAfter.seen(), c.afterwards);
    }
}

TEST(SecretPrefetchTest, OtherKeysAlwaysGoToTheStore)
{
    ensureApplication();
    HeldStore store;
    store.entries.insert(QStringLiteral("other"), QStringLiteral("x"));
    PrefetchingSecretStore prefetching(store, kKey);
    int toldChanged = 0;
    prefetching.onKeyChanged([&toldChanged](bool) { ++toldChanged; });
    Answer other;
    prefetching.read(QStringLiteral("other"), other.done());
    prefetching.write(QStringLiteral("other"), QStringLiteral("y"), [](const BridgeResult&) {});
    prefetching.remove(QStringLiteral("another"), [](const BridgeResult&) {});
    store.release();
    EXPECT_EQ(toldChanged, 0);
    EXPECT_EQ(other.seen(), QStringLiteral("x"));
    EXPECT_EQ(store.reads, 2);
    EXPECT_EQ(store.entries.value(QStringLiteral("other")), QStringLiteral("y"));

    // The key's early answer was not spent by the other key's write.
    Answer session;
    prefetching.read(kKey, session.done());
    runEventLoop();
    EXPECT_EQ(session.seen(), QStringLiteral("null"));
    EXPECT_EQ(store.reads, 2);
}

// A store that was not ready at start-up must not make the page think it is unavailable now.
TEST(SecretPrefetchTest, AFailedEarlyReadIsAskedAgainForEveryReader)
{
    HeldStore store;
    store.entries.insert(kKey, QStringLiteral("session-1"));
    store.failNextRead = true;
    PrefetchingSecretStore prefetching(store, kKey);
    Answer waiting;
    prefetching.read(kKey, waiting.done());
    store.release();
    EXPECT_EQ(waiting.seen(), QStringLiteral("session-1"));

    Answer later;
    prefetching.read(kKey, later.done());
    store.release();
    EXPECT_EQ(later.seen(), QStringLiteral("session-1"));
    EXPECT_EQ(store.reads, 3);
}

TEST(SecretPrefetchTest, AnswersAfterThePrefetchingStoreIsGoneAreDropped)
{
    ensureApplication();
    HeldStore store;
    {
        PrefetchingSecretStore prefetching(store, kKey);
        Answer never;
        prefetching.read(kKey, never.done());
    }
    store.release(); // must not reach the destroyed reader
    EXPECT_EQ(store.reads, 1);

    // Nor an answer already posted when it went.
    auto gone = std::make_unique<Answer>();
    {
        PrefetchingSecretStore prefetching(store, kKey);
        store.release();
        prefetching.read(kKey, gone->done());
    }
    gone.reset();
    runEventLoop();
}

// What the Host learns before the page runs, to choose the document it serves first.
TEST(SecretPrefetchTest, TheHostLearnsWhatTheStartUpReadSettledOn)
{
    // "-": not told yet; otherwise what it was told, as Answer shows it, or "unknown" for nullopt.
    struct Told {
        std::optional<QString> text;
        PrefetchingSecretStore::Settled settled()
        {
            return [this](const std::optional<BridgeResult>& r) {
                text = !r ? QStringLiteral("unknown") : r->data.isNull() ? QStringLiteral("null") : r->data.toString();
            };
        }
        QString seen() const { return text.value_or(QStringLiteral("-")); }
    };
    struct Case {
        const char* name;
        std::optional<QString> stored;
        bool failRead;
        std::function<void(SecretStore&)> beforeAnswer; // what the page does while the read is out
        QString toldBefore;                             // told at once when asked before the answer
        QString toldAfter;                              // to a caller asking after the answer
    };
    const auto signIn = [](SecretStore& s) { s.write(kKey, QStringLiteral("session-2"), [](const BridgeResult&) {}); };
    const std::vector<Case> cases{
        {"no session stored", std::nullopt, false, nullptr, QStringLiteral("null"), QStringLiteral("null")},
        {"a session stored", QStringLiteral("session-1"), false, nullptr, QStringLiteral("session-1"),
         QStringLiteral("session-1")},
        {"the read failed", std::nullopt, true, nullptr, QStringLiteral("unknown"), QStringLiteral("unknown")},
        {"the page wrote the key meanwhile", std::nullopt, false, signIn, QStringLiteral("unknown"),
         QStringLiteral("unknown")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldStore store;
        if (c.stored)
            store.entries.insert(kKey, *c.stored);
        store.failNextRead = c.failRead;
        PrefetchingSecretStore prefetching(store, kKey);
        Told before;
        prefetching.whenSettled(before.settled());
        if (c.beforeAnswer)
            c.beforeAnswer(prefetching);
        EXPECT_EQ(before.seen(), QStringLiteral("-"));
        store.release();
        EXPECT_EQ(before.seen(), c.toldBefore);
        Told after;
        prefetching.whenSettled(after.settled());
        EXPECT_EQ(after.seen(), c.toldAfter);
    }
}

} // namespace
