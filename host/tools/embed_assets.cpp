// embed_assets ASSETS_DIR OUT.cpp
// Generates the Host's asset table from the UI build output.
#include "Brotli.h"
#include "EmbedAssets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: embed_assets ASSETS_DIR OUT.cpp\n";
        return 2;
    }
    try {
        const auto files = embed::collect(argv[1]);
        // The table is built beside its destination and renamed at the end, so a failed run leaves
        // an earlier OUT.cpp as it was.
        const std::string tmp = std::string(argv[2]) + ".tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        std::size_t compressed = 0;
        const std::string error = embed::writeTableSource(
            files, [](std::string_view s) { return brotli::compress(s, 11); }, out, &compressed);
        // Closing flushes the buffered output, so a late write failure shows up in the stream
        // state tested next.
        out.close();
        // An error text from writeTableSource takes precedence; an empty one here means the stream
        // itself failed.
        if (!error.empty() || !out) {
            std::remove(tmp.c_str());
            std::cerr << "embed_assets: " << (error.empty() ? "cannot write " + tmp : error) << "\n";
            return 1;
        }
        if (std::rename(tmp.c_str(), argv[2]) != 0) {
            // Saved before std::remove, which may overwrite errno.
            const std::string reason = std::strerror(errno);
            std::remove(tmp.c_str());
            std::cerr << "embed_assets: cannot move " << tmp << " into place as " << argv[2] << ": " << reason << "\n";
            return 1;
        }
        // Sizes are summed from the sources, while the compressed total was filled in by
        // writeTableSource; the summary is written only once the table is in place.
        std::size_t total = 0;
        for (const auto& f : files)
            total += f.bytes.size();
        std::ofstream summary(std::string(argv[2]) + ".summary");
        summary << "files " << files.size() << "\nbytes " << total << "\ncompressed " << compressed << "\n";
        std::cout << "embed_assets: " << files.size() << " files, " << total << " bytes before compression\n";
    } catch (const std::exception& e) {
        std::cerr << "embed_assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
