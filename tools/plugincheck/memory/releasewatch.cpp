#include "releasewatch.h"

#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <utility>

#include "callguard/guardedcall.h"
#include "heapholding.h"
#include "plugincheck/harness/importredirect.h"

namespace plugincheck {

namespace {

constexpr int kKept = 256;
constexpr int kCopiesKept = 16;

struct Record {
    std::atomic<DWORD> thread{0};  // the watching thread, 0 while nobody watches
    std::atomic<int> count{0};
    ReleasedBlock released[kKept] = {};
    int copies = 0;
    std::pair<const void*, const void*> copied[kCopiesKept] = {};  // array made, array it copies
};
Record record;

int Kept() { return record.count < kKept ? static_cast<int>(record.count) : kKept; }

bool Watching() { return record.thread == GetCurrentThreadId(); }

// `size` is asked only while watching: outside the checker's calls a release costs nothing more.
void Note(const char* function, const void* start, size_t size) {
    if (!Watching() || start == nullptr) return;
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
using SafeArrayDestroyFn = HRESULT(WINAPI*)(SAFEARRAY*);
using VariantClearFn = HRESULT(WINAPI*)(VARIANTARG*);
using VariantCopyFn = HRESULT(WINAPI*)(VARIANTARG*, const VARIANTARG*);

// The functions the imports had: one plugin module is watched in a process
// (loaded again, it binds the same functions).
FreeFn realFree = nullptr;
MsizeFn realMsize = nullptr;  // the size routine of the same C runtime as realFree
HeapFreeFn realHeapFree = nullptr;
LocalFreeFn realLocalFree = nullptr;
GlobalFreeFn realGlobalFree = nullptr;
CoTaskMemFreeFn realCoTaskMemFree = nullptr;
SysFreeStringFn realSysFreeString = nullptr;
SafeArrayDestroyFn realSafeArrayDestroy = nullptr;
SafeArrayDestroyFn realSafeArrayDestroyDescriptor = nullptr;
VariantClearFn realVariantClear = nullptr;
VariantCopyFn realVariantCopy = nullptr;

void __cdecl WatchedFree(void* block) {
    Note("free", block, Watching() && block != nullptr && realMsize != nullptr ? realMsize(block) : 0);
    realFree(block);
}
BOOL WINAPI WatchedHeapFree(HANDLE heap, DWORD flags, void* block) {
    Note("HeapFree", block, Watching() && block != nullptr ? HeapSize(heap, 0, block) : 0);
    return realHeapFree(heap, flags, block);
}
HLOCAL WINAPI WatchedLocalFree(HLOCAL block) {
    Note("LocalFree", block, Watching() && block != nullptr ? LocalSize(block) : 0);
    return realLocalFree(block);
}
HGLOBAL WINAPI WatchedGlobalFree(HGLOBAL block) {
    Note("GlobalFree", block, Watching() && block != nullptr ? GlobalSize(block) : 0);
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

HRESULT WINAPI WatchedSafeArrayDestroy(SAFEARRAY* array) {
    Note("SafeArrayDestroy", array, 0);
    return realSafeArrayDestroy(array);
}
HRESULT WINAPI WatchedSafeArrayDestroyDescriptor(SAFEARRAY* array) {
    Note("SafeArrayDestroyDescriptor", array, 0);
    return realSafeArrayDestroyDescriptor(array);
}
bool HoldsArray(const VARIANTARG* value) {
    return value != nullptr && (value->vt & VT_ARRAY) != 0 && (value->vt & VT_BYREF) == 0;
}
// Of the values VariantClear empties, the arrays: their descriptor is what it destroys.
HRESULT WINAPI WatchedVariantClear(VARIANTARG* value) {
    if (HoldsArray(value)) Note("VariantClear", value->parray, 0);
    return realVariantClear(value);
}

HRESULT WINAPI WatchedVariantCopy(VARIANTARG* target, const VARIANTARG* source) {
    HRESULT copied = realVariantCopy(target, source);
    if (SUCCEEDED(copied) && Watching() && HoldsArray(source) && HoldsArray(target) && record.copies < kCopiesKept)
        record.copied[record.copies++] = {target->parray, source->parray};
    return copied;
}

// The C runtime's size routine beside the free the plugin imports.
MsizeFn MsizeBeside(FreeFn free) {
    HMODULE runtime = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const char*>(free), &runtime))
        return nullptr;
    return reinterpret_cast<MsizeFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "_msize")));
}

bool Holds(const ReleasedBlock& r, const char* address) {
    return address >= r.start && address < r.start + (r.size == 0 ? 1 : r.size);
}

// A block given back can be handed out again in the same call: then what
// lies there is a live block of the plugin's. The address may by now lie
// inside another block, whose bytes the validation reads as a block header:
// this platform's HeapValidate can then fault instead of answering FALSE,
// holding the heap's lock, which is given back here. A fault means the
// address starts no block, so nothing was handed out there again.
bool AllocatedAgain(const ReleasedBlock& r) {
    HANDLE heap = HeapHolding(r.start);
    if (heap == nullptr) return false;
    BOOL valid = FALSE;
    callguard::CallFailure failure;
    if (callguard::Guarded([&] { valid = HeapValidate(heap, 0, r.start); }, failure)) return valid != FALSE;
    HeapUnlock(heap);
    return false;
}

}  // namespace

ReleaseWatch::ReleaseWatch(HMODULE plugin) {
    RedirectImportTo(plugin, "free", &WatchedFree, realFree);
    RedirectImportTo(plugin, "HeapFree", &WatchedHeapFree, realHeapFree);
    RedirectImportTo(plugin, "LocalFree", &WatchedLocalFree, realLocalFree);
    RedirectImportTo(plugin, "GlobalFree", &WatchedGlobalFree, realGlobalFree);
    RedirectImportTo(plugin, "CoTaskMemFree", &WatchedCoTaskMemFree, realCoTaskMemFree);
    RedirectImportTo(plugin, "SysFreeString", &WatchedSysFreeString, realSysFreeString);
    RedirectImportTo(plugin, "SafeArrayDestroy", &WatchedSafeArrayDestroy, realSafeArrayDestroy);
    RedirectImportTo(plugin, "SafeArrayDestroyDescriptor", &WatchedSafeArrayDestroyDescriptor, realSafeArrayDestroyDescriptor);
    RedirectImportTo(plugin, "VariantClear", &WatchedVariantClear, realVariantClear);
    RedirectImportTo(plugin, "VariantCopy", &WatchedVariantCopy, realVariantCopy);
    if (realFree != nullptr && realMsize == nullptr) realMsize = MsizeBeside(realFree);
    record.count = 0;
    record.copies = 0;
    record.thread = GetCurrentThreadId();
}

ReleaseWatch::~ReleaseWatch() { record.thread = 0; }

std::vector<ReleasedBlock> ReleaseWatch::Released() const {
    return std::vector<ReleasedBlock>(record.released, record.released + Kept());
}

const ReleasedBlock* ReleaseWatch::FreedHolding(const void* address) const {
    const char* at = static_cast<const char*>(address);
    for (int i = Kept() - 1; i >= 0; --i)
        if (Holds(record.released[i], at)) return AllocatedAgain(record.released[i]) ? nullptr : &record.released[i];
    return nullptr;
}

const ReleasedBlock* ReleaseWatch::ReleasedWithin(const void* start, const void* end) const {
    for (int i = 0, n = Kept(); i < n; ++i)
        if (record.released[i].start >= start && record.released[i].start < end) return &record.released[i];
    return nullptr;
}

const void* ReleaseWatch::CopiedFrom(const void* array) const {
    for (int i = 0; i < record.copies; ++i)
        if (record.copied[i].first == array) return record.copied[i].second;
    return nullptr;
}

}  // namespace plugincheck
