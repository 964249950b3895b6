/*
 * Decides which asset a request path means and which content type it is sent with. resolveAsset
 * decodes the path and tries a fixed series of table keys, ending at the single page.
 * contentTypeFor looks at the first bytes of the data and turns to the extension when they tell
 * nothing. The functions keep no state between calls.
 */
#include "AssetResolver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

int hexValue(char c)
{
    // Gives 0 to 15, or -1 for a character that is no hex digit; percentDecode relies on the sign
    // to tell them apart.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr stops at the end of the view, so data shorter than the prefix compares unequal and is
    // not read past its end.
    return s.substr(0, prefix.size()) == prefix;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7f can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Signatures of the binary formats the UI ships, and HTML. Plain text gives nothing here.
std::string_view bySignature(std::string_view d)
{
    using namespace std::string_view_literals;
    if (startsWith(d, "\x89PNG\r\n\x1a\n"sv))
        return "image/png";
    // The sv suffix matters for signatures with zero bytes. As a plain C string this one would end
    // at its first byte, and the empty prefix would match all data.
    if (startsWith(d, "\x00\x00\x01\x00"sv))
        return "image/vnd.microsoft.icon";
    if (startsWith(d, "\x00\x01\x00\x00"sv) || startsWith(d, "true"sv))
        return "font/ttf";
    if (startsWith(d, "OTTO"sv))
        return "font/otf";
    if (startsWith(d, "wOFF"sv))
        return "font/woff";
    if (startsWith(d, "wOF2"sv))
        return "font/woff2";
    if (startsWith(d, "\xff\xd8\xff"sv))
        return "image/jpeg";
    if (startsWith(d, "GIF87a"sv) || startsWith(d, "GIF89a"sv))
        return "image/gif";
    // RIFF is a container shared with other formats such as WAV, so the format name in bytes 8 to
    // 11 has to be checked as well.
    if (startsWith(d, "RIFF"sv) && d.size() >= 12 && d.substr(8, 4) == "WEBP"sv)
        return "image/webp";
    if (startsWith(d, "%PDF-"sv))
        return "application/pdf";
    if (startsWith(d, "\0asm"sv))
        return "application/wasm";
    if (startsWith(d, "\x1a\x45\xdf\xa3"sv))
        return "video/webm";
    // An MP4 file begins with a four-byte box size, so its marker stands at offset 4 rather than
    // at the start.
    if (d.size() >= 12 && d.substr(4, 4) == "ftyp"sv)
        return "video/mp4";

    // HTML may begin with a UTF-8 byte order mark and white space; both are skipped before the tag
    // is compared.
    std::size_t i = 0;
    if (startsWith(d, "\xef\xbb\xbf"sv))
        i = 3;
    while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i])))
        ++i;
    // 14 characters are just enough for "<!doctype html", the longest of the prefixes below.
    const std::string head = lower(d.substr(i, 14));
    if (startsWith(head, "<!doctype html") || startsWith(head, "<html") || startsWith(head, "<head")
        || startsWith(head, "<body"))
        return "text/html";
    return {};
}

std::string_view byExtension(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> types{{
        {"css", "text/css"},          {"html", "text/html"},
        {"htm", "text/html"},         {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},    {"mjs", "text/javascript"},
        {"json", "application/json"}, {"map", "application/json"},
        {"svg", "image/svg+xml"},     {"txt", "text/plain"},
        {"png", "image/png"},         {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},       {"gif", "image/gif"},
        {"webp", "image/webp"},       {"ttf", "font/ttf"},
        {"otf", "font/otf"},          {"woff", "font/woff"},
        {"woff2", "font/woff2"},      {"mp4", "video/mp4"},
        {"webm", "video/webm"},       {"wasm", "application/wasm"},
    }};
    // The directory part is cut off first, so a dot in it is not taken for an extension:
    // "/v1.2/data" has none and gives application/octet-stream.
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return "application/octet-stream";
    const std::string ext = lower(name.substr(dot + 1));
    for (const auto& [e, type] : types)
        if (e == ext)
            return type;
    // A name with an extension outside the table gets text/html, unlike a name with no dot at all.
    return "text/html";
}

} // namespace

std::string percentDecode(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Two more characters must follow the "%", so a "%4" at the end is copied as it stands.
        if (path[i] == '%' && i + 2 < path.size()) {
            const int hi = hexValue(path[i + 1]);
            const int lo = hexValue(path[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "%2F" this is 2 * 16 + 15 = 47, the "/" character.
                out.push_back(static_cast<char>(hi * 16 + lo));
                // Together with the loop's own step this moves past all three characters.
                i += 2;
                continue;
            }
        }
        out.push_back(path[i]);
    }
    return out;
}

AssetLookup resolveAsset(const AssetTable& table, std::string_view requestPath)
{
    std::string path = percentDecode(requestPath);
    // Only one leading slash is removed, and the key below puts it back, so paths with and without
    // it find the same entry.
    if (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (path.empty())
        path = "index.html";

    const std::string key = "/" + path;
    // For "/login" the keys are "/login", "/login.html" and "/login/index.html", in that order,
    // and the first one present wins.
    for (const std::string& candidate : {key, key + ".html", key + "/index.html"}) {
        if (const AssetEntry* e = table.find(candidate))
            return {e, false};
    }
    // A request for "/" does not get here while the page exists: it became "index.html" above and
    // matched exactly, so it is not marked as a fallback.
    return {table.find("/index.html"), true};
}

std::string contentTypeFor(std::string_view path, std::string_view data)
{
    // The length test comes first because size() - 4 would wrap around to a huge offset for a
    // shorter path.
    const bool svg = path.size() >= 4 && lower(path.substr(path.size() - 4)) == ".svg";
    if (!svg) {
        const std::string_view sig = bySignature(data);
        if (!sig.empty())
            return std::string(sig);
    }
    return std::string(byExtension(path));
}
