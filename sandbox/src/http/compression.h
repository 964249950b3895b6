#pragma once
// gzip for large answers. An offline manifest of a hundred thousand tickets is tens of
// megabytes of JSON that repeats the same keys on every row; compressed it is a small
// fraction of that, which is what decides the download time on a slow door connection.
#include <string>
#include <string_view>

// Whether an Accept-Encoding header value admits gzip: listed (or "*") without q=0.
bool acceptsGzip(std::string_view acceptEncoding);

// The text as a gzip stream (RFC 1952). Throws std::runtime_error when zlib fails.
std::string gzipText(std::string_view text);
