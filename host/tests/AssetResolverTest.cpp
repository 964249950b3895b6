/*
 * Tests how a request path becomes an asset and a content type, using small in-memory tables
 * instead of a real bundle. resolveAsset() and contentTypeFor() run over case lists, one test per
 * row, while percentDecode() and the missing-page case have tests of their own. A new rule usually
 * needs just a new row, whose name becomes part of the test's name and so must be unique and made
 * of letters, digits and underscores.
 */
#include "AssetResolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Paths only: resolution never looks at the data.
const AssetEntry kEntries[] = {
    {"/_app/static/js/web/entry-3f2a.js", {}, 0},
    {"/assets/Fonts/Feather.ttf", {}, 0},
    {"/docs.html", {}, 0},
    {"/favicon.ico", {}, 0},
    {"/guide/index.html", {}, 0},
    {"/index.html", {}, 0},
    {"/odd name.png", {}, 0},
};
const AssetTable kTable{kEntries};

// `fellBack` tells two ways to reach /index.html apart: "/" and "" ask for it and expect false,
// while a path that matches nothing gets it as a substitute and expects true.
struct ResolveCase {
    const char* name;
    std::string request;
    std::string_view expected;
    bool fellBack;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ResolveCase; without
// it a failure would print the struct's raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, ResolvesToTheExpectedEntry)
{
    const auto& c = GetParam();
    const AssetLookup hit = resolveAsset(kTable, c.request);
    // Must stop the test here, since the next check dereferences the entry.
    ASSERT_NE(hit.entry, nullptr);
    EXPECT_EQ(hit.entry->path, c.expected);
    EXPECT_EQ(hit.fellBackToPage, c.fellBack);
}

// The rows follow the lookup from exact key to substitute page: "/docs" matches once ".html" is
// added, "/guide" once "/index.html" is added, and "/events/42/edit" matches nothing. Paths are
// decoded but not tidied up, so ".." and a double slash are ordinary characters that match no key.
// "/favicon.ico%00.png" decodes to a name with a NUL inside; a comparison that stopped there would
// wrongly find /favicon.ico.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTest,
    testing::Values(ResolveCase{"root", "/", "/index.html", false}, ResolveCase{"empty", "", "/index.html", false},
                    ResolveCase{"exact_script", "/_app/static/js/web/entry-3f2a.js",
                                "/_app/static/js/web/entry-3f2a.js", false},
                    ResolveCase{"html_suffix", "/docs", "/docs.html", false},
                    ResolveCase{"folder_index", "/guide", "/guide/index.html", false},
                    ResolveCase{"client_route", "/events/42/edit", "/index.html", true},
                    ResolveCase{"percent_encoded_space", "/odd%20name.png", "/odd name.png", false},
                    ResolveCase{"invalid_percent_kept", "/%zz", "/index.html", true},
                    ResolveCase{"truncated_percent", "/favicon.ico%", "/index.html", true},
                    ResolveCase{"dot_dot_never_leaves_table", "/../../etc/passwd", "/index.html", true},
                    ResolveCase{"encoded_dot_dot", "/%2e%2e/%2e%2e/etc/passwd", "/index.html", true},
                    ResolveCase{"encoded_slash_is_just_a_key", "/guide%2Findex.html", "/guide/index.html", false},
                    ResolveCase{"nul_byte_does_not_truncate", "/favicon.ico%00.png", "/index.html", true},
                    ResolveCase{"double_slash", "//favicon.ico", "/index.html", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolveAsset, NoPageMeansNotFound)
{
    // Without /index.html in the table there is no page to fall back to, so the entry is null.
    const AssetEntry only[] = {{"/favicon.ico", {}, 0}};
    const AssetLookup hit = resolveAsset(AssetTable{only}, "/missing");
    EXPECT_EQ(hit.entry, nullptr);
}

TEST(PercentDecode, DecodesValidAndKeepsInvalidSequences)
{
    EXPECT_EQ(percentDecode("/a%20b"), "/a b");
    EXPECT_EQ(percentDecode("/%E2%82%AC"), "/\xE2\x82\xAC");
    EXPECT_EQ(percentDecode("/%4"), "/%4");
    EXPECT_EQ(percentDecode("/%g1"), "/%g1");
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "/".
    EXPECT_EQ(percentDecode("/%00x"), std::string("/\0x", 3));
}

struct TypeCase {
    const char* name;
    std::string_view path;
    std::string_view data;
    std::string_view type;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContentTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypeTest, PicksTheType)
{
    const auto& c = GetParam();
    EXPECT_EQ(contentTypeFor(c.path, c.data), c.type);
}

// The rows fix which evidence wins. PNG bytes beat the .bin extension, yet .svg stays SVG even
// when its data looks like HTML. An unknown extension gives text/html, but no extension gives
// application/octet-stream, and the dot in "/v1.2/readme" belongs to the folder, so it counts as
// none. Data that starts with a NUL needs the `sv` suffix: a plain literal would become an empty
// view and the signature would be lost.
INSTANTIATE_TEST_SUITE_P(
    Types, ContentTypeTest,
    testing::Values(
        TypeCase{"html_page", "/index.html", "<!DOCTYPE html><html>", "text/html"},
        TypeCase{"html_lowercase_with_bom", "/index.html", "\xEF\xBB\xBF  <!doctype html>", "text/html"},
        TypeCase{"script", "/_app/static/js/web/entry-3f2a.js", "(()=>{})()", "text/javascript"},
        TypeCase{"stylesheet", "/_app/static/css/web-1.css", "body{margin:0}", "text/css"},
        TypeCase{"json", "/metadata.json", "{\"version\":0}", "application/json"},
        TypeCase{"font_by_signature", "/assets/Fonts/Feather.9d1f", "\x00\x01\x00\x00\x00\x0d"sv, "font/ttf"},
        TypeCase{"png_by_signature_despite_extension", "/x.bin", "\x89PNG\r\n\x1a\n...."sv, "image/png"},
        TypeCase{"ico_by_signature", "/favicon.ico", "\x00\x00\x01\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
        TypeCase{"woff2_by_signature", "/f.woff2", "wOF2....", "font/woff2"},
        TypeCase{"svg_by_extension_even_if_html_like", "/icon.svg", "<html>", "image/svg+xml"},
        TypeCase{"text", "/robots.txt", "User-agent: *", "text/plain"},
        TypeCase{"no_extension", "/LICENSE", "MIT", "application/octet-stream"},
        TypeCase{"unknown_extension", "/file.xyz", "abc", "text/html"},
        TypeCase{"extension_case_insensitive", "/APP.JS", "x", "text/javascript"},
        TypeCase{"dot_in_folder_only", "/v1.2/readme", "x", "application/octet-stream"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
