// Packages signed with a key pair made for this run, checked the way the Host checks downloads.
#include "UpdateSignature.h"
#include "UpdateSigning.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds a key pair and a package for one test and writes package variants to disk, because the
// check reads a file and not memory.
class UpdateSignatureTest : public testing::Test {
protected:
    // The counter gives each variant its own file. QFile flushes and closes when it goes out of
    // scope, so the returned path already holds the complete bytes.
    QString writePackage(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("package-%1.tar.gz").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Takes the key through its configured text form, the way a real key would arrive. value_or
    // lets the test go on after a failed parse, which the line before has already reported.
    UpdatePublicKey publicKeyOf(const UpdateSigningKey& key)
    {
        const auto parsed = parseUpdatePublicKey(QString::fromStdString(configuredPublicKey(key)));
        EXPECT_TRUE(parsed);
        return parsed.value_or(UpdatePublicKey{});
    }

    static QString signatureOf(const UpdateSigningKey& key, const QByteArray& bytes)
    {
        return QString::fromStdString(signUpdatePackage(key, bytes.toStdString()));
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    // googletest builds a new fixture object for each test, so keys are not shared between tests.
    const UpdateSigningKey m_key = generateUpdateSigningKey();
    // Large enough for several read chunks.
    const QByteArray m_package = QByteArray(3 * 1024 * 1024 + 17, 'z') + "end";
};

TEST_F(UpdateSignatureTest, GoodBadWrongKeyAndTruncatedPackages)
{
    const QString signature = signatureOf(m_key, m_package);
    QByteArray tampered = m_package;
    // The package is filled with z, so this really changes a byte while the size stays the same.
    tampered[1000] = 'y';
    const UpdateSigningKey otherKey = generateUpdateSigningKey();
    // Signs with the other secret key but carries m_key's id. It gets past the comparison of ids,
    // so only the signature check itself can turn it down.
    UpdateSigningKey sameIdOtherKey = otherKey;
    sameIdOtherKey.keyId = m_key.keyId;

    struct Case {
        const char* name;
        QByteArray file;
        QString signature;
        // Half a signature may fail as base64 or as a file layout depending on where the cut
        // falls, so that case expects just the word "not".
        const char* error; // empty: valid
    };
    const Case cases[] = {
        {"good", m_package, signature, ""},
        {"one byte changed", tampered, signature, "does not match"},
        {"truncated download", m_package.left(m_package.size() - 1), signature, "does not match"},
        {"empty file", QByteArray(), signature, "does not match"},
        {"signed with another key", m_package, signatureOf(otherKey, m_package), "another key"},
        {"another key claiming this key's id", m_package, signatureOf(sameIdOtherKey, m_package), "does not match"},
        {"not base64", m_package, QStringLiteral("%%%"), "not base64"},
        {"truncated signature", m_package, signature.left(signature.size() / 2), "not"},
        {"empty signature", m_package, QString(), "not a signature file"},
    };
    const UpdatePublicKey key = publicKeyOf(m_key);
    for (const Case& c : cases) {
        const QString error = verifyUpdatePackage(key, c.signature, writePackage(c.file));
        if (*c.error == '\0')
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.name << ": " << error.toStdString();
    }
}

TEST_F(UpdateSignatureTest, TheTrustedCommentCannotBeChanged)
{
    // The signature is base64 around a small text file, so it is unpacked, edited and packed
    // again.
    QByteArray file = QByteArray::fromBase64(signatureOf(m_key, m_package).toLatin1());
    // One letter changes and the length stays. The package still matches its signature, so the
    // error has to come from the comment being covered by a signature too.
    file.replace("trusted comment: zentia update package", "trusted comment: zentia update packagf");
    const QString error
        = verifyUpdatePackage(publicKeyOf(m_key), QString::fromLatin1(file.toBase64()), writePackage(m_package));
    EXPECT_TRUE(error.contains(QLatin1String("trusted comment"))) << error.toStdString();
}

TEST_F(UpdateSignatureTest, PublicKeyIsTakenAsTheFileTextOrTheKeyLine)
{
    const std::string file = publicKeyFile(m_key);
    // Takes the second line without its newline. For "ab\ncd\n" the size is 6 and the first
    // newline is at 2, so it copies 6 - 2 - 2 = 2 characters from position 3: "cd".
    const std::string keyLine = file.substr(file.find('\n') + 1, file.size() - file.find('\n') - 2);
    // 152 base64 characters stand for at most 114 bytes, which is the whole key file and not just
    // its key line.
    EXPECT_EQ(QString::fromStdString(configuredPublicKey(m_key)).size(), 152);
    const auto fromFile = parseUpdatePublicKey(QString::fromStdString(configuredPublicKey(m_key)));
    const auto fromLine = parseUpdatePublicKey(QString::fromStdString(keyLine));
    ASSERT_TRUE(fromFile && fromLine);
    EXPECT_EQ(fromFile->key, m_key.publicKey);
    EXPECT_EQ(fromLine->keyId, m_key.keyId);
    for (const char* bad : {"", "not base64!", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKYWJj"})
        EXPECT_FALSE(parseUpdatePublicKey(QString::fromLatin1(bad))) << bad;
}

} // namespace
