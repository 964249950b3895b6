// The credential store over qtkeychain against a real Secret Service. scripts/suites/10-host.sh
// starts one on a private session bus with a throwaway keyring and sets
// ZENTIA_PRIVATE_SECRET_SERVICE; without it these tests skip rather than touch a user's keyring.
#include "SecretRules.h"
#include "SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kKey = QLatin1String(secretrules::kSessionKey);

bool onPrivateBus()
{
    return qgetenv("ZENTIA_PRIVATE_SECRET_SERVICE") == "1";
}

class KeychainSecretStoreTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "host_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // Runs one store operation and waits for its answer; a store that never answers fails the test.
    static BridgeResult await(const std::function<void(SecretStore::Done)>& operation)
    {
        QEventLoop loop;
        std::optional<BridgeResult> answer;
        operation([&](const BridgeResult& r) {
            answer = r;
            loop.quit();
        });
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        if (!answer)
            loop.exec();
        return answer.value_or(
            BridgeResult::failure(QStringLiteral("test_timeout"), QStringLiteral("no answer in 20 s")));
    }

    // A service name of this test run only, so runs never see each other's entries.
    const QString m_service
        = QStringLiteral("app.zentia.cabinet.test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
};

TEST_F(KeychainSecretStoreTest, KeepsTheSessionAcrossStoreInstancesUntilDeleted)
{
    if (!onPrivateBus())
        GTEST_SKIP() << "needs the private Secret Service of scripts/test";
    const QString session = QStringLiteral("{\"access_token\":\"tok-%1\",\"expires_at\":1700000000000}").arg(m_service);
    {
        KeychainSecretStore first(m_service);
        const BridgeResult written = await([&](auto done) { first.write(kKey, session, done); });
        ASSERT_TRUE(written.ok) << written.message.toStdString();
    }
    // A new instance stands for the next start of the app.
    KeychainSecretStore next(m_service);
    EXPECT_EQ(await([&](auto done) { next.read(kKey, done); }).data.toString(), session);

    ASSERT_TRUE(await([&](auto done) { next.write(kKey, QStringLiteral("replaced"), done); }).ok);
    EXPECT_EQ(await([&](auto done) { next.read(kKey, done); }).data.toString(), "replaced");

    ASSERT_TRUE(await([&](auto done) { next.remove(kKey, done); }).ok);
    const BridgeResult gone = await([&](auto done) { next.read(kKey, done); });
    EXPECT_TRUE(gone.ok);
    EXPECT_TRUE(gone.data.isNull());
    EXPECT_TRUE(await([&](auto done) { next.remove(kKey, done); }).ok) << "deleting an absent entry is done";
}

TEST_F(KeychainSecretStoreTest, TheStoredTokenIsNotInTheClearInTheKeyringFiles)
{
    if (!onPrivateBus())
        GTEST_SKIP() << "needs the private Secret Service of scripts/test";
    const QString folder = QString::fromLocal8Bit(qgetenv("ZENTIA_TEST_KEYRING_DIR"));
    ASSERT_FALSE(folder.isEmpty()) << "scripts/suites/10-host.sh names the keyring folder";
    const QByteArray token = QStringLiteral("plain-token-%1").arg(m_service).toUtf8();
    KeychainSecretStore store(m_service);
    ASSERT_TRUE(await([&](auto done) { store.write(kKey, QString::fromUtf8(token), done); }).ok);

    int files = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_FALSE(f.readAll().contains(token)) << f.fileName().toStdString();
        ++files;
    }
    EXPECT_GT(files, 0) << "the keyring was written to disk at once";
    await([&](auto done) { store.remove(kKey, done); });
}

// Registered a second time by CMake with the session bus pointing nowhere.
TEST_F(KeychainSecretStoreTest, WithoutASecretServiceEveryOperationSaysSoPromptly)
{
    if (qgetenv("ZENTIA_EXPECT_NO_SECRET_SERVICE") != "1")
        GTEST_SKIP() << "run by the secret_store_without_service test";
    KeychainSecretStore store(m_service);
    for (const auto& [name, result] : {
             std::pair{"read", await([&](auto done) { store.read(kKey, done); })},
             std::pair{"write", await([&](auto done) { store.write(kKey, QStringLiteral("v"), done); })},
             std::pair{"delete", await([&](auto done) { store.remove(kKey, done); })},
         }) {
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.code, secretrules::kUnavailable) << name << ": " << result.message.toStdString();
    }
}

} // namespace
