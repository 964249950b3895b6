#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// One file of the UI build, Brotli-compressed. The generated asset table holds these sorted
// by path, so lookups are a binary search over compiled-in data.
struct AssetEntry {
    std::string_view path;    // absolute, starting with "/"
    std::string_view brotli;  // one Brotli stream
    std::size_t originalSize; // decompressed size, checked when decoding
};

struct AssetTable {
    std::span<const AssetEntry> entries; // sorted by path

    const AssetEntry* find(std::string_view path) const;
};

// The table compiled into the executable (generated at build time by embed_assets).
const AssetTable& embeddedAssets();
