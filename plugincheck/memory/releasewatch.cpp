#include "releasewatch.h"

#include <objbase.h>
#include <oleauto.h>

#include <atomic>

#include "heapholding.h"
#include "importredirect.h"

namespace plugincheck {

namespace {

constexpr int kKept = 256;

struct Record {
    std::atomic<DWORD> thread{0};  // the watching thread, 0 while nobody watches
    std::atomic<int> count{0};
    ReleasedBlock released[kKept] = {};
};
Record record;

void Note(const char* function, const void* start, size_t size) {
    if (record.thread != GetCurrentThreadId() || start == nullptr) return;
    int at = record.count++;
    if (at < kKept) record.released[at] = {function, static_cast<const char*>(start), size == SIZE_MAX ? 0 : size};
}

using FreeFn = void(__cdecl*)(void*);
using MsizeFn = size_t(__cdecl*)(void*);
using HeapFreeFn = BOOL(WINAPI*)(HANDLE, DWORD, void*);
using LocalFreeFn = HLOCAL(WINAPI*)(HLOCAL);
using GlobalFreeFn = HGLOBAL(WINAPI*)(HGLOBAL);
using CoTaskMemFreeFn = void(WINAPI*)(void*);
using SysFreeStringFn = void(WINAPI*)(BSTR);

FreeFn realFree = nullptr;
MsizeFn realMsize = nullptr;  // the size routine of the same C runtime as realFree
HeapFreeFn realHeapFree = nullptr;
LocalFreeFn realLocalFree = nullptr;
GlobalFreeFn realGlobalFree = nullptr;
CoTaskMemFreeFn realCoTaskMemFree = nullptr;
SysFreeStringFn realSysFreeString = nullptr;

void __cdecl WatchedFree(void* block) {
    Note("free", block, block != nullptr && realMsize != nullptr ? realMsize(block) : 0);
    realFree(block);
}
BOOL WINAPI WatchedHeapFree(HANDLE heap, DWORD flags, void* block) {
    Note("HeapFree", block, block != nullptr ? HeapSize(heap, 0, block) : 0);
    return realHeapFree(heap, flags, block);
}
HLOCAL WINAPI WatchedLocalFree(HLOCAL block) {
    Note("LocalFree", block, block != nullptr ? LocalSize(block) : 0);
    return realLocalFree(block);
}
HGLOBAL WINAPI WatchedGlobalFree(HGLOBAL block) {
    Note("GlobalFree", block, block != nullptr ? GlobalSize(block) : 0);
    return realGlobalFree(block);
}
void WINAPI WatchedCoTaskMemFree(void* block) {
    Note("CoTaskMemFree", block, 0);
    realCoTaskMemFree(block);
}
void WINAPI WatchedSysFreeString(BSTR text) {
    Note("SysFreeString", text, 0);
    realSysFreeString(text);
}

template <class Fn>
void Redirect(HMODULE module, const char* name, Fn replacement, Fn& real) {
    if (void* bound = RedirectImport(module, name, reinterpret_cast<void*>(replacement)))
        real = reinterpret_cast<Fn>(bound);
}

// The C runtime's size routine beside the free the plugin imports.
MsizeFn MsizeBeside(FreeFn free) {
    HMODULE runtime = nullptr;
    // The flags make the second argument an address inside the module instead of a name, and leave
    // the module's reference count alone, so nothing has to be released. The size routine must
    // come from this same runtime, as another one may not know the blocks.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const char*>(free), &runtime))
        return nullptr;
    return reinterpret_cast<MsizeFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "_msize")));
}

bool Holds(const ReleasedBlock& r, const char* address) {
    // The end is exclusive: a block of 16 bytes holds offsets 0 to 15. With size 0 just the start
    // itself counts.
    return address >= r.start && address < r.start + (r.size == 0 ? 1 : r.size);
}

// A block given back can be handed out again in the same call: then what
// lies there is a live block of the plugin's.
bool AllocatedAgain(const ReleasedBlock& r) {
    HANDLE heap = HeapHolding(r.start);
    return heap != nullptr && HeapValidate(heap, 0, r.start);
}

}  // namespace

ReleaseWatch::ReleaseWatch(HMODULE plugin) {
    Redirect(plugin, "free", &WatchedFree, realFree);
    Redirect(plugin, "HeapFree", &WatchedHeapFree, realHeapFree);
    Redirect(plugin, "LocalFree", &WatchedLocalFree, realLocalFree);
    Redirect(plugin, "GlobalFree", &WatchedGlobalFree, realGlobalFree);
    Redirect(plugin, "CoTaskMemFree", &WatchedCoTaskMemFree, realCoTaskMemFree);
    Redirect(plugin, "SysFreeString", &WatchedSysFreeString, realSysFreeString);
    if (realFree != nullptr && realMsize == nullptr) realMsize = MsizeBeside(realFree);
    record.count = 0;
    record.thread = GetCurrentThreadId();
}

ReleaseWatch::~ReleaseWatch() { record.thread = 0; }

std::vector<ReleasedBlock> ReleaseWatch::Released() const {
    int n = record.count < kKept ? static_cast<int>(record.count) : kKept;
    return std::vector<ReleasedBlock>(record.released, record.released + n);
}

const ReleasedBlock* ReleaseWatch::FreedHolding(const void* address) const {
    const char* at = static_cast<const char*>(address);
    int n = record.count < kKept ? static_cast<int>(record.count) : kKept;
    for (int i = n - 1; i >= 0; --i)
        if (Holds(record.released[i], at)) return AllocatedAgain(record.released[i]) ? nullptr : &record.released[i];
    return nullptr;
}

const ReleasedBlock* ReleaseWatch::ReleasedWithin(const void* start, const void* end) const {
    int n = record.count < kKept ? static_cast<int>(record.count) : kKept;
    for (int i = 0; i < n; ++i)
        if (record.released[i].start >= start && record.released[i].start < end) return &record.released[i];
    return nullptr;
}

}  // namespace plugincheck
