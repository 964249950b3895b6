/*
 * Checks the path from a folder of web assets to a generated source file. embed::collect reads the
 * files into memory, and writeTableSource compresses them with the function it is given and
 * returns an error text, empty on success. Passing the compressor in lets the tests supply damaged
 * output and see it refused. The last test runs the built tool as a separate process to check its
 * exit status and its handling of the output file.
 */
#include "EmbedAssets.h"
#include "Brotli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const embed::Compressor kBrotli = [](std::string_view s) { return brotli::compress(s, 11); };

TEST(Brotli, RoundTripsAndRejectsDamage)
{
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "line " + std::to_string(i) + "\n";
    // Even an empty input must give a non-empty stream, so an empty result from compress can be
    // told apart from compressed nothing.
    for (const std::string& input : {std::string(), std::string("a"), big}) {
        const std::string stream = brotli::compress(input);
        ASSERT_FALSE(stream.empty());
        EXPECT_EQ(brotli::decompress(stream, input.size()), input);
    }
    const std::string stream = brotli::compress(big);
    EXPECT_FALSE(brotli::decompress(stream.substr(0, stream.size() / 2), big.size())) << "truncated";
    EXPECT_FALSE(brotli::decompress(stream, big.size() - 1)) << "decodes to more than recorded";
    EXPECT_FALSE(brotli::decompress(stream, big.size() + 1)) << "decodes to less than recorded";
    EXPECT_FALSE(brotli::decompress("not brotli at all", 100));
}

TEST(EmbedAssets, CollectsFilesSortedWithTablePaths)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("embed-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "_app/js");
    std::ofstream(dir / "index.html") << "<!doctype html>";
    std::ofstream(dir / "_app/js/entry.js") << "x";
    // Written with an explicit length because the bytes include NULs, at which << would stop.
    std::ofstream(dir / "favicon.ico", std::ios::binary).write("\0\0\1\0", 4);

    const auto files = embed::collect(dir);
    // Removed before the checks, so a failing ASSERT does not leave the folder behind; the
    // collected files already hold their bytes.
    fs::remove_all(dir);
    ASSERT_EQ(files.size(), 3u);
    // Byte order puts "_" before the lower-case letters, so _app comes first.
    EXPECT_EQ(files[0].path, "/_app/js/entry.js");
    EXPECT_EQ(files[1].path, "/favicon.ico");
    EXPECT_EQ(files[1].bytes.size(), 4u);
    EXPECT_EQ(files[2].path, "/index.html");
}

TEST(EmbedAssets, WritesATableSource)
{
    std::ostringstream out;
    const std::string error
        = embed::writeTableSource({{"/index.html", "<!doctype html>"}, {"/a\"b.js", "1"}}, kBrotli, out);
    EXPECT_EQ(error, "");
    EXPECT_NE(out.str().find("embeddedAssets()"), std::string::npos);
    // A raw quote would end the string literal early in the generated source.
    EXPECT_EQ(out.str().find("a\"b"), std::string::npos) << "paths must be escaped";
}

TEST(EmbedAssets, RefusesABrokenTable)
{
    std::ostringstream out;
    const embed::Compressor corrupting = [](std::string_view s) {
        std::string c = brotli::compress(s, 11);
        // Changes one byte in the middle and keeps the length, so the damage cannot be noticed
        // from the stream's size.
        c[c.size() / 2] ^= 0x5a;
        return c;
    };
    const std::vector<embed::SourceFile> files{{"/index.html", std::string(5000, 'x') + "<p>page</p>"}};
    EXPECT_NE(embed::writeTableSource(files, corrupting, out), "");
    // A compressor that returns nothing must also be reported, not written out as an empty entry.
    EXPECT_NE(embed::writeTableSource(
                  files, [](std::string_view) { return std::string(); }, out),
              "");
    EXPECT_NE(embed::writeTableSource({{"/app.js", "x"}}, kBrotli, out), "") << "no page";
}

} // namespace

namespace {

// Runs the built tool; its exit status and what it wrote to standard error.
std::pair<int, std::string> runEmbedAssets(const fs::path& assets, const fs::path& out)
{
    // Standard error goes to a file because std::system gives back only a status. The folder that
    // is to hold the output must therefore exist before the call.
    const fs::path log = out.parent_path() / "embed-stderr.txt";
    const std::string command = std::string("'") + EMBED_ASSETS_TOOL + "' '" + assets.string() + "' '" + out.string()
        + "' >/dev/null 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, so the exit code has to be extracted; -1 stands for a run
    // that did not exit normally and fails both the zero check and any look at the text stays
    // possible.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(EmbedAssetsTool, FailsWhenTheOutputCannotBeMovedIntoPlace)
{
    const fs::path dir = fs::temp_directory_path() / ("embed-tool-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since an old table.cpp
    // would make the first check pass by itself.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "assets/index.html") << "<!doctype html>";

    const auto [ok, okErrors] = runEmbedAssets(dir / "assets", dir / "table.cpp");
    EXPECT_EQ(ok, 0) << okErrors;
    EXPECT_TRUE(fs::is_regular_file(dir / "table.cpp"));

    // A folder where the table should go: the rename into place fails.
    fs::create_directories(dir / "blocked.cpp/inside");
    const auto [status, errors] = runEmbedAssets(dir / "assets", dir / "blocked.cpp");
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("blocked.cpp"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "blocked.cpp.tmp")) << "the temporary file is left behind";
    fs::remove_all(dir);
}

} // namespace
