#include "textplace.h"

#include <cstring>
#include <vector>

#include "heapholding.h"

namespace plugincheck {

namespace {

constexpr const char* kLastingTextCure = "return a constant or a text that lives while the library is loaded";

bool OnThisThreadsStack(const void* address) {
    MEMORY_BASIC_INFORMATION text = {}, stack = {};
    volatile char here = 0;
    if (!VirtualQuery(address, &text, sizeof text) || !VirtualQuery(const_cast<const char*>(&here), &stack, sizeof stack))
        return false;
    return text.AllocationBase == stack.AllocationBase;
}

// Whether new blocks of about the text's size, taken from the heap that
// holds it, land on the text: then its block was free. (The platform's walk
// of a heap shows small freed blocks as part of a busy group, and hands a
// freed slot out again only once the group it is in is the one in use:
// enough new blocks to fill a few groups prove it.) A live block is never
// handed out, so a text that lasts is never taken for freed.
bool OverwrittenByNewBlocks(const char* address, const std::string& copied) {
    HANDLE heap = HeapHolding(address);
    if (heap == nullptr) return false;
    std::vector<void*> blocks;
    for (size_t size = 1; size <= copied.size() + 32; ++size)
        for (int i = 0; i < 64; ++i)
            if (void* block = HeapAlloc(heap, 0, size)) {
                std::memset(block, '#', size);
                blocks.push_back(block);
            }
    bool overwritten = std::memcmp(address, copied.c_str(), copied.size() + 1) != 0;
    for (void* block : blocks) HeapFree(heap, 0, block);
    return overwritten;
}

}  // namespace

std::string WhyTextPlaceDoesNotLast(const char* text, const std::string& copied, const ReleaseWatch& releases) {
    if (const ReleasedBlock* freed = releases.FreedHolding(text))
        return std::string("a text in a heap block that was already freed before the call returned (the call gave "
                           "the block to ") +
               freed->function + "), a temporary such as a std::string that ended with the call: " + kLastingTextCure;
    MEMORY_BASIC_INFORMATION region = {};
    if (!VirtualQuery(text, &region, sizeof region)) return {};
    if (region.Type == MEM_IMAGE) return {};  // a constant of some module
    if (OnThisThreadsStack(text))
        return "a text on the stack, in the call's own frame, which is gone when the call returns: return a constant "
               "or a text of the library's (static)";
    if (region.Type == MEM_PRIVATE && OverwrittenByNewBlocks(text, copied))
        return std::string("a text in a heap block that was already freed (the checker's next allocations wrote "
                           "over it), a temporary such as a std::string that ended with the call: ") +
               kLastingTextCure;
    return {};
}

}  // namespace plugincheck
