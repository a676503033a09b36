#include "entrypointcall.h"

#include <cstring>

namespace plugintester {

std::string CallTextEntryPoint(DLLTextFn slot, const char* name) {
    if (!slot) throw UnboundEntryPoint(name);
    const char* text = nullptr;
    size_t length = 0;
    callguard::CallPlugin([&] {
        text = slot();
        length = text ? std::strlen(text) : 0;
    });
    return std::string(text ? text : "", length);
}

}  // namespace plugintester
