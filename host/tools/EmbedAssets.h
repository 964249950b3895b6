#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace embed {

struct SourceFile {
    std::string path; // "/" + path relative to the assets folder, with "/" separators
    std::string bytes;
};

using Compressor = std::function<std::string(std::string_view)>;

// Reads every regular file under dir, sorted by table path.
std::vector<SourceFile> collect(const std::filesystem::path& dir);

// Compresses every file and writes a C++ source defining embeddedAssets(). Each entry is
// decoded again and compared with its source; any mismatch, a missing "/index.html", or an
// unreadable file is an error, so a corrupt table never gets built. Returns the error text
// (empty on success).
std::string writeTableSource(const std::vector<SourceFile>& files, const Compressor& compress, std::ostream& out,
                             std::size_t* compressedTotal = nullptr);

} // namespace embed
