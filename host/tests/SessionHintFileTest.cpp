// The hint the next start reads to decide whether its first document waits for the store.
#include "SessionHintFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed assertion here leaves only this helper, not the calling test. The file is flushed and
// closed when it goes out of scope.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SessionHintFile, OnlyAKeptWordIsReadAsAHint)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nullopt: no file
        std::optional<bool> stored;
    };
    // Three results are possible: true, false, and nullopt for unknown. A line end after the word
    // is tolerated, but the word repeated ten times is not a hint.
    const Case cases[] = {
        {"first start: no file", std::nullopt, std::nullopt},
        {"stored", QByteArray("stored"), true},
        {"none", QByteArray("none"), false},
        {"with a line end", QByteArray("stored\n"), true},
        {"empty", QByteArray(), std::nullopt},
        {"another word", QByteArray("yes"), std::nullopt},
        {"a word inside a larger file", QByteArray("stored").repeated(10), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("start-session"));
        if (c.content)
            put(path, *c.content);
        EXPECT_EQ(SessionHintFile(path).stored(), c.stored);
    }
}

TEST(SessionHintFile, WhatIsRecordedIsWhatTheNextStartReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start-session"));
    {
        SessionHintFile hint(path);
        hint.record(true);
        EXPECT_EQ(hint.stored(), true);
    }
    // A fresh object has only the path in common with the first, so this answer must come from the
    // file.
    EXPECT_EQ(SessionHintFile(path).stored(), true);
    {
        SessionHintFile hint(path);
        hint.record(false);
    }
    EXPECT_EQ(SessionHintFile(path).stored(), false);
}

TEST(SessionHintFile, AnUnwritableFolderLeavesTheHintUnknownAndTriesAgain)
{
    QTemporaryDir dir;
    // The parent folder does not exist yet, so the first record cannot create the file.
    const QString path = dir.filePath(QStringLiteral("missing/start-session"));
    SessionHintFile hint(path);
    hint.record(true);
    // The failed write must not be remembered as if it had been stored.
    EXPECT_EQ(hint.stored(), std::nullopt);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("missing")));
    // The same value again: it must be written now, not skipped as unchanged since the failed
    // attempt.
    hint.record(true);
    EXPECT_EQ(SessionHintFile(path).stored(), true);
}

} // namespace
