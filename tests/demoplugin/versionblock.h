// The version resource of a file as raw blocks: GetFileVersionInfoA's copy,
// walked block by block, so the order of the strings and the strings with
// empty values are seen as they are stored.
#pragma once

#include <string>
#include <vector>

namespace demoplugintests {

struct VersionBlock {
    std::string key;
    bool isText = false;
    std::string text;                  // a text value, without its closing NULs
    std::vector<unsigned char> bytes;  // a binary value
    std::vector<VersionBlock> children;

    // The child with this key; throws when there is none.
    const VersionBlock& Child(const std::string& childKey) const;
};

// The root block ("VS_VERSION_INFO"); throws when the file has no version resource.
VersionBlock ReadVersionBlocks(const std::string& path);

}  // namespace demoplugintests
