#include "faultwatch.h"

#include <atomic>

#include "callguard/failuretext.h"
#include "plugincall.h"

namespace plugincheck {

namespace {

// The checks run on one thread; a watch inside another one (a callback that
// calls in again) takes over until it ends.
FaultWatch* current = nullptr;

// Enough for every block a group lends at once; one beyond is not watched.
struct PoisonedPages {
    std::atomic<uintptr_t> begin{0}, end{0};
};
PoisonedPages poisoned[128];

bool TouchedPoisonedPages(const EXCEPTION_RECORD& record) noexcept {
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2) return false;
    const uintptr_t at = record.ExceptionInformation[1];
    for (const PoisonedPages& pages : poisoned)
        if (pages.begin.load() != 0 && at >= pages.begin.load() && at < pages.end.load()) return true;
    return false;
}

}  // namespace

void WatchPoisonedPages(const void* begin, size_t size) noexcept {
    const uintptr_t from = reinterpret_cast<uintptr_t>(begin);
    for (PoisonedPages& pages : poisoned) {
        uintptr_t free = 0;
        if (pages.begin.load() == from) return;
        if (pages.begin.load() == 0 && pages.begin.compare_exchange_strong(free, from)) {
            pages.end = from + size;
            return;
        }
    }
}

void ForgetPoisonedPages(const void* begin) noexcept {
    for (PoisonedPages& pages : poisoned)
        if (pages.begin.load() == reinterpret_cast<uintptr_t>(begin)) pages.begin = 0;
}

ImageRange ImageRange::Of(HMODULE module) noexcept {
    ImageRange range;
    if (module == nullptr) return range;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(reinterpret_cast<const char*>(module) + dos->e_lfanew);
    range.begin = reinterpret_cast<uintptr_t>(module);
    range.end = range.begin + nt->OptionalHeader.SizeOfImage;
    return range;
}

FaultWatch::FaultWatch(ImageRange plugin) noexcept
    : plugin_(plugin), outer_(current), handler_(AddVectoredExceptionHandler(1, &FaultWatch::Note)) {
    current = this;
}

FaultWatch::~FaultWatch() {
    current = outer_;
    if (handler_ != nullptr) RemoveVectoredExceptionHandler(handler_);
}

LONG CALLBACK FaultWatch::Note(EXCEPTION_POINTERS* pointers) {
    FaultWatch* watch = current;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (watch != nullptr && !watch->seen_ && IsFaultCode(record.ExceptionCode) &&
        (watch->plugin_.Holds(reinterpret_cast<uintptr_t>(record.ExceptionAddress)) || TouchedPoisonedPages(record))) {
        watch->seen_ = true;
        watch->failure_.code = record.ExceptionCode;
        watch->failure_.facts = callguard::FailureFacts::Of(record);
        watch->failure_.text = callguard::DescribePlatformFailure(watch->failure_.facts, watch->failure_.callee);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace plugincheck
