#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brotli {

// Compresses at the given quality (0..11) into one Brotli stream.
std::string compress(std::string_view input, int quality = 11);

// Decodes one complete Brotli stream; nullopt when the stream is corrupt, truncated, or its
// decoded size differs from expectedSize.
std::optional<std::string> decompress(std::string_view stream, std::size_t expectedSize);

} // namespace brotli
