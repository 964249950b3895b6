/*
 * Checks how a suggested download name becomes a file on disk. safeDownloadName reduces the
 * suggestion to a bare name, numberedName adds a counter, and claimDownloadFile combines such
 * names with the folder's contents and creates the file it settles on. discardDownload undoes a
 * claim by removing that file and its partial file. The claim tests work on real temporary
 * folders, since a claim depends on what already exists there, including links and partial files.
 */
#include "DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DownloadNames, KeepsOnlyAPlainSafeBaseName)
{
    struct Case {
        const char* name;
        QString suggested;
        QString expected;
    };
    // Both slash styles separate folders on any platform, and a name with nothing left becomes
    // "download". The bidi row matters because U+202E makes "invoice" plus "fdp.exe" display as
    // "invoiceexe.pdf". The control-character literal is split before "et" because "e" is a hex
    // digit and would otherwise be read as part of \x7f.
    const Case cases[] = {
        {"plain", "participants.xlsx", "participants.xlsx"},
        {"unicode kept", QString::fromUtf8("Učesnici — događaj.xlsx"), QString::fromUtf8("Učesnici — događaj.xlsx")},
        {"unix folders dropped", "../../.ssh/authorized_keys", "authorized_keys"},
        {"windows folders dropped", "..\\..\\Startup\\run.bat", "run.bat"},
        {"absolute path", "/etc/passwd", "passwd"},
        {"hidden file", ".bashrc", "bashrc"},
        {"only dots", "..", "download"},
        {"trailing slash", "report/", "download"},
        {"control characters",
         QString::fromUtf8("tick\x01\x1f\x7f"
                           "et\n.pdf"),
         "ticket.pdf"},
        {"bidi override", QString::fromUtf8("invoice\u202Efdp.exe"), QString::fromUtf8("invoicefdp.exe")},
        {"zero-width", QString::fromUtf8("a\u200Bb.txt"), "ab.txt"},
        {"trailing dots and spaces", "notes.txt. . ", "notes.txt"},
        {"tab dropped", "a\tb.txt", "ab.txt"},
        {"spaces kept", "a  b.txt", "a  b.txt"},
        {"empty", "", "download"},
        {"only control", "\x01\x02", "download"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeDownloadName(c.suggested), c.expected) << c.name;
}

TEST(DownloadNames, LongNamesAreCutKeepingTheExtensionAndWholeCharacters)
{
    // 405 bytes in all. With ".xlsx" taking 5 of the 200 allowed, at most 195 letters can remain.
    const QString longAscii = QString(400, QLatin1Char('a')) + ".xlsx";
    const QString cut = safeDownloadName(longAscii);
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_TRUE(cut.endsWith(".xlsx"));

    QString emoji;
    // Each emoji takes 4 bytes in UTF-8 and two QChars, so 120 of them make 480 bytes. After
    // ".pdf" at most 49 fit, and a cut counted in QChars could split a pair.
    for (int i = 0; i < 120; ++i)
        emoji += QString::fromUtf8("😀");
    const QString cutEmoji = safeDownloadName(emoji + ".pdf");
    EXPECT_LE(cutEmoji.toUtf8().size(), 200);
    EXPECT_TRUE(cutEmoji.endsWith(".pdf"));
    EXPECT_FALSE(cutEmoji.toUtf8().contains("\xef\xbf\xbd")) << "no broken surrogate pair";
    // Half a surrogate pair cannot survive the trip through UTF-8, so the result would differ from
    // cutEmoji.
    EXPECT_EQ(QString::fromUtf8(cutEmoji.toUtf8()), cutEmoji);
}

TEST(DownloadNames, NumbersGoBeforeTheExtension)
{
    // Number 0 stands for the plain name. ".tar.gz" moves as one extension, while in
    // "my.report.v2.pdf" only ".pdf" does; a name without a dot gets the number at its end.
    EXPECT_EQ(numberedName("report.csv", 0), "report.csv");
    EXPECT_EQ(numberedName("report.csv", 1), "report (1).csv");
    EXPECT_EQ(numberedName("backup.tar.gz", 2), "backup (2).tar.gz");
    EXPECT_EQ(numberedName("README", 3), "README (3)");
    EXPECT_EQ(numberedName("my.report.v2.pdf", 1), "my.report.v2 (1).pdf");
}

TEST(DownloadNames, ClaimsTheFirstFreeNameExclusivelyAndNeverFollowsLinks)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath("Downloads");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = home.filePath("secret.txt");
    {
        // The block closes the file, so its bytes are on disk before the claims start.
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    {
        QFile f(QDir(folder).filePath("report.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A link under the next name must be skipped, not written through.
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath("report (1).csv")));

    // report.csv is taken and "report (1).csv" is the link, so 2 is the first free number.
    // Claiming creates the file, which is why the same request then yields 3.
    EXPECT_EQ(claimDownloadFile(folder, "report.csv"), QString("report (2).csv"));
    EXPECT_EQ(claimDownloadFile(folder, "report.csv"), QString("report (3).csv"));
    // The folder part is stripped before the search, so this competes for the same names and gets
    // 4 instead of landing in the parent folder.
    EXPECT_EQ(claimDownloadFile(folder, "../report.csv"), QString("report (4).csv"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("report.csv")));

    QFile secret(outside);
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), "keep me");
    QFile old(QDir(folder).filePath("report.csv"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST(DownloadNames, ClaimFailsWhenTheFolderIsMissingOrEveryNumberIsTaken)
{
    QTemporaryDir home;
    EXPECT_FALSE(claimDownloadFile(home.filePath("missing"), "a.txt"));
    // The last argument is the highest number tried. With 1 there are two candidates, "a.txt" and
    // "a (1).txt", and the third claim finds both taken.
    EXPECT_EQ(claimDownloadFile(home.path(), "a.txt", 1), QString("a.txt"));
    EXPECT_EQ(claimDownloadFile(home.path(), "a.txt", 1), QString("a (1).txt"));
    EXPECT_FALSE(claimDownloadFile(home.path(), "a.txt", 1));
}

} // namespace

namespace {

// Returns void because ASSERT_TRUE needs that; a failure ends only this helper, not the test
// calling it. Existing content is replaced, which lets a test fill a file that was claimed
// earlier.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DownloadNames, AFailedDownloadLeavesNoFileUnderItsNameNorAPartialOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir folder(home.path());
    const auto name = claimDownloadFile(home.path(), "participants.xlsx");
    ASSERT_EQ(name, QString("participants.xlsx"));
    const QString path = folder.filePath(*name);
    // The engine wrote part of the body beside the reserved name before the connection broke;
    // another download's finished file sits next to it.
    writeFile(partialDownloadPath(path), "PK\x03\x04 half a workbook");
    writeFile(folder.filePath("participants (1).xlsx"), "a finished export");

    EXPECT_TRUE(discardDownload(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(partialDownloadPath(path)));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("participants (1).xlsx")));

    // Bytes under the final name itself are part of the failed download too: the name was ours.
    const auto again = claimDownloadFile(home.path(), "participants.xlsx");
    // Getting the plain name again proves the first discard left neither file, as a leftover of
    // either kind would have pushed the claim on to "(1)".
    ASSERT_EQ(again, QString("participants.xlsx"));
    writeFile(folder.filePath(*again), "PK\x03\x04 cut short");
    // This time no partial file was written, and the discard still has to report success.
    EXPECT_TRUE(discardDownload(folder.filePath(*again)));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(*again)));
}

TEST(DownloadNames, ANameWhosePartialFileExistsIsPassedOver)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Someone else's partial file: a failure of the new download must not remove it.
    writeFile(QDir(home.path()).filePath("report.csv.download"), "not ours");
    // report.csv itself is free; the partial file beside it is enough to move the claim to the
    // next number.
    EXPECT_EQ(claimDownloadFile(home.path(), "report.csv"), QString("report (1).csv"));
    EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath("report.csv.download")));
}

} // namespace
