// The counted channel name that DLLSendData takes.
#pragma once

#include <zephyra/plugininterface.h>

#include <string>

// Byte 0 the count (characters + 1), then the characters, then a NUL. A name
// longer than KIT_NAME_MAX_CHARS is cut to that length, so the NUL always
// fits in the block.
namespace hostcontract {

KitNameBlock MakeNameBlock(const std::string& name);

}  // namespace hostcontract
