#pragma once

#include "AssetTable.h"

#include <string>
#include <string_view>

// Decodes %XX sequences into bytes. A "%" not followed by two hex digits is kept as it is,
// so malformed input still resolves (to the page) instead of failing the request.
std::string percentDecode(std::string_view path);

struct AssetLookup {
    const AssetEntry* entry = nullptr; // nullptr when not even the page exists
    bool fellBackToPage = false;       // the last fallback step was taken
};

// Maps a request path (still percent-encoded, as it arrives from the web view) to a table entry:
// exact match, then ".html", then "/index.html" appended, then "/index.html" itself, so that a
// reload of any client-side route gets the single page. The path is only ever compared with
// the table's keys; it never names a file.
AssetLookup resolveAsset(const AssetTable& table, std::string_view requestPath);

// Content type by the data's signature first (except for ".svg"), then by the path's extension.
std::string contentTypeFor(std::string_view path, std::string_view data);
