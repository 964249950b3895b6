/*
 * Finds an asset by binary search, which works only while the entries are sorted by path.
 */
#include "AssetTable.h"

#include <algorithm>

const AssetEntry* AssetTable::find(std::string_view path) const
{
    auto it = std::lower_bound(entries.begin(), entries.end(), path,
                               [](const AssetEntry& e, std::string_view p) { return e.path < p; });
    // lower_bound gives the first path not less than the asked one, so equality is still to be
    // tested.
    if (it == entries.end() || it->path != path)
        return nullptr;
    return &*it;
}
