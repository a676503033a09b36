#include "nameblock.h"

#include <algorithm>
#include <cstring>

namespace hostcontract {

KitNameBlock MakeNameBlock(const std::string& name) {
    KitNameBlock block{};
    const size_t length = std::min<size_t>(name.size(), KIT_NAME_MAX_CHARS);
    block.bytes[0] = static_cast<unsigned char>(length + 1);
    std::memcpy(&block.bytes[1], name.data(), length);
    block.bytes[length + 1] = '\0';
    return block;
}

}  // namespace hostcontract
