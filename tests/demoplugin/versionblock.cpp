/*
 * Parses the version resource into a tree of owned copies. ReadVersionBlocks fetches the raw data
 * and starts ReadBlock at the root; ReadBlock calls itself for each child, with the parent's end
 * as the limit, so no block may reach beyond the one that holds it. Child then looks up one level
 * of the finished tree.
 */
#include "versionblock.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace demoplugintests {

namespace {

// Rounds up to a multiple of four: 10 becomes 12, and 12 stays. Offsets count from the start of
// the root block.
size_t Aligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Keys and values of a 32-bit version resource are UTF-16; ours are ASCII.
std::string Narrow(const wchar_t* chars, size_t count) {
    // Stops at the first NUL even when count includes it, so "1.0" with a count of 4 gives three
    // characters.
    std::string text;
    for (size_t i = 0; i < count && chars[i] != L'\0'; ++i) text += static_cast<char>(chars[i]);
    return text;
}

// One block at `offset` of `data`: wLength, wValueLength, wType, the key,
// padding, the value, padding, the children up to wLength.
VersionBlock ReadBlock(const unsigned char* data, size_t offset, size_t end) {
    auto word = [&](size_t at) {
        // Checked against the parent's end, since the block's own length is itself read through
        // here.
        if (at + 2 > end) throw std::runtime_error("version block runs past its parent");
        return *reinterpret_cast<const WORD*>(data + at);
    };
    const size_t length = word(offset), valueLength = word(offset + 2);
    const size_t blockEnd = offset + length;
    // Six bytes are the three header words; a shorter length could not even hold those.
    if (length < 6 || blockEnd > end) throw std::runtime_error("version block of a bad length");
    VersionBlock block;
    block.isText = word(offset + 4) == 1;
    const wchar_t* key = reinterpret_cast<const wchar_t*>(data + offset + 6);
    size_t keyChars = 0;
    while (word(offset + 6 + 2 * keyChars) != 0) ++keyChars;
    block.key = Narrow(key, keyChars);
    // A three-letter key at offset 0 takes 6 + 2 * 4 = 14 bytes with its NUL, so the value starts
    // at 16.
    size_t at = Aligned(offset + 6 + 2 * (keyChars + 1));
    // wValueLength counts characters for text but bytes for binary data.
    const size_t valueBytes = block.isText ? 2 * valueLength : valueLength;
    if (at + valueBytes > blockEnd) throw std::runtime_error("version value runs past its block");
    if (block.isText)
        block.text = Narrow(reinterpret_cast<const wchar_t*>(data + at), valueLength);
    else
        block.bytes.assign(data + at, data + at + valueBytes);
    // ReadBlock has rejected lengths under 6 before the step reads the length again, so the loop
    // always moves forward.
    for (at = Aligned(at + valueBytes); at < blockEnd; at = Aligned(at + word(at)))
        block.children.push_back(ReadBlock(data, at, blockEnd));
    return block;
}

}  // namespace

// Takes the first exact match in stored order; the reference lives as long as this block's
// children stay unchanged.
const VersionBlock& VersionBlock::Child(const std::string& childKey) const {
    for (const VersionBlock& child : children)
        if (child.key == childKey) return child;
    throw std::runtime_error("no version block " + childKey + " under " + key);
}

VersionBlock ReadVersionBlocks(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<unsigned char> data(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, data.data()))
        throw std::runtime_error(path + " has no version resource");
    const size_t rootLength = *reinterpret_cast<const WORD*>(data.data());
    // A root length beyond the buffer is cut to size here, and ReadBlock then throws because the
    // block passes its end.
    return ReadBlock(data.data(), 0, std::min<size_t>(rootLength, size));
}

}  // namespace demoplugintests
