#include "lentarrays.h"

#include <objidl.h>
#include <oleauto.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "plugincheck/harness/faultwatch.h"
#include "releasewatch.h"

namespace plugincheck {

namespace {

// Every block freed through the platform's allocator while armed. Arrays
// live there (SafeArrayCreate, SafeArrayDestroy), so their destruction shows.
class FreeSpy : public IMallocSpy {
public:
    void Arm() noexcept {
        count_ = 0;
        twice_ = nullptr;
        armed_ = true;
    }
    void Disarm() noexcept { armed_ = false; }
    // Whether a block from `low` to `high` (inclusive) was freed while armed.
    bool FreedWithin(const void* low, const void* high) const noexcept {
        for (int i = 0, n = Kept(); i < n; ++i)
            if (freed_[i] >= low && freed_[i] <= high) return true;
        return false;
    }
    // The first block freed a second time while armed, or null.
    const void* FreedTwice() const noexcept { return twice_; }
    // Pages of the checker's own from `low` to `high` (exclusive): a free
    // there, which a plugin that destroys a lent array asks for, is noted
    // and then handed to the platform as a free of nothing.
    void Shield(const void* low, const void* high) noexcept {
        for (Shielded& slot : shielded_)
            if (slot.low.load() == 0) {
                slot.high = reinterpret_cast<uintptr_t>(high);
                slot.low = reinterpret_cast<uintptr_t>(low);
                return;
            }
    }
    void Unshield(const void* low) noexcept {
        for (Shielded& slot : shielded_)
            if (slot.low.load() == reinterpret_cast<uintptr_t>(low)) slot.low = 0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        *out = riid == IID_IUnknown || riid == IID_IMallocSpy ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // static: never freed
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T bytes) override { return bytes; }
    // A block handed out again is a new block: freeing it once more is no double release.
    void* STDMETHODCALLTYPE PostAlloc(void* block) override {
        if (armed_)
            for (int i = 0, n = Kept(); i < n; ++i)
                if (freed_[i] == block) allocatedAgain_[i] = true;
        return block;
    }
    void* STDMETHODCALLTYPE PreFree(void* block, BOOL) override {
        if (armed_) {
            for (int i = 0, n = Kept(); i < n && twice_ == nullptr; ++i)
                if (freed_[i] == block && !allocatedAgain_[i]) twice_ = block;
            int at = count_++;
            if (at < kKept) {
                freed_[at] = block;
                allocatedAgain_[at] = false;
            }
        }
        const uintptr_t at = reinterpret_cast<uintptr_t>(block);
        for (const Shielded& slot : shielded_)
            if (slot.low.load() != 0 && at >= slot.low.load() && at < slot.high.load()) return nullptr;
        return block;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T bytes, void** out, BOOL) override {
        *out = block;
        return bytes;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override { return PostAlloc(block); }
    void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T bytes, BOOL) override { return bytes; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int answer) override { return answer; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    static constexpr int kKept = 64;
    struct Shielded {
        std::atomic<uintptr_t> low{0}, high{0};
    };
    int Kept() const noexcept { return count_ < kKept ? static_cast<int>(count_) : kKept; }

    std::atomic<bool> armed_{false};
    std::atomic<int> count_{0};
    const void* freed_[kKept] = {};
    bool allocatedAgain_[kKept] = {};
    const void* twice_ = nullptr;
    Shielded shielded_[kKept];
};

// Registered once for the process and never revoked: the spy sees every
// block it was there for.
FreeSpy& Spy() {
    static FreeSpy spy;
    static const bool registered = SUCCEEDED(CoRegisterMallocSpy(&spy));
    (void)registered;
    return spy;
}

// The platform keeps a descriptor's own data (its element type) in front of
// it, in the same block (16 bytes: room for an interface ID).
constexpr size_t kHiddenBeforeDescriptor = 16;
// A poisoned array's elements start here in its pages, after the hidden
// data and a descriptor of one dimension.
constexpr size_t kPoisonedElements = 64;
constexpr size_t kArrayPage = 4096;

// "element 0 set to 0 (was 144)" for the first 32-bit element that differs.
std::string ChangedElement(const void* now, const std::vector<unsigned char>& before) {
    for (size_t at = 0; at + 4 <= before.size(); at += 4) {
        int32_t was, is;
        std::memcpy(&was, before.data() + at, 4);
        std::memcpy(&is, static_cast<const unsigned char*>(now) + at, 4);
        if (was != is)
            return "element " + std::to_string(at / 4) + " set to " + std::to_string(is) + " (was " +
                   std::to_string(was) + ")";
    }
    return "its elements changed";
}

// What a plugin that destroyed an array twice is told: which array, through
// which calls (those that were given its descriptor), and the cure.
std::string DestroyedTwice(const char* descriptor, const std::string& which, const ReleaseWatch& releases) {
    std::string how;
    for (const ReleasedBlock& release : releases.Released())
        if (release.start == descriptor) how += (how.empty() ? "" : ", then ") + std::string(release.function);
    return which + " was destroyed twice" + (how.empty() ? "" : " (" + how + ")") +
           ": the platform's allocator, which the host shares, was given the same block twice; destroy each array "
           "once, by clearing the value that holds it (VariantClear, which leaves the value empty, or zephyra::ReleaseValue)";
}

}  // namespace

PoisonedArray::PoisonedArray(std::initializer_list<int32_t> elements) {
    static_assert(kHiddenBeforeDescriptor + sizeof(SAFEARRAY) <= kPoisonedElements, "the descriptor fits before the elements");
    const size_t bytes = elements.size() * sizeof(int32_t);
    size_ = (kPoisonedElements + bytes + kArrayPage - 1) / kArrayPage * kArrayPage;
    SAFEARRAYBOUND bounds = {static_cast<ULONG>(elements.size()), 0};
    SAFEARRAY* made = SafeArrayCreate(VT_I4, 1, &bounds);
    pages_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (made == nullptr || pages_ == nullptr) {
        SafeArrayDestroy(made);
        if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    std::memcpy(pages_, reinterpret_cast<const unsigned char*>(made) - kHiddenBeforeDescriptor,
                kHiddenBeforeDescriptor + sizeof(SAFEARRAY));
    SafeArrayDestroy(made);
    descriptor_ = reinterpret_cast<SAFEARRAY*>(pages_ + kHiddenBeforeDescriptor);
    descriptor_->pvData = pages_ + kPoisonedElements;
    std::memcpy(descriptor_->pvData, elements.begin(), bytes);
    Spy().Shield(pages_, pages_ + size_);
}

PoisonedArray::~PoisonedArray() {
    ForgetPoisonedPages(pages_);
    Spy().Unshield(pages_);
    VirtualFree(pages_, 0, MEM_RELEASE);
}

KitValue PoisonedArray::Value() const noexcept {
    KitValue value = {};
    value.vt = VT_ARRAY | VT_I4;
    value.parray = descriptor_;
    return value;
}

void PoisonedArray::Poison() noexcept {
    DWORD old;
    if (!VirtualProtect(pages_, size_, PAGE_READWRITE, &old)) return;
    std::memset(pages_, 0xA5, size_);
    VirtualProtect(pages_, size_, PAGE_NOACCESS, &old);
    WatchPoisonedPages(pages_, size_);
}

bool PoisonedArray::Holds(uintptr_t address) const noexcept {
    uintptr_t start = reinterpret_cast<uintptr_t>(pages_);
    return address >= start && address < start + size_;
}

ArrayLoan::ArrayLoan(std::initializer_list<std::pair<KitValue*, const char*>> values) {
    for (const auto& [value, name] : values) {
        if (value->vt != (VT_ARRAY | VT_I4) || value->parray == nullptr || value->parray->cDims != 1) continue;
        Lent lent{value, name, value->parray, *value->parray, {}};
        const unsigned char* data = static_cast<const unsigned char*>(lent.array->pvData);
        lent.elements.assign(data, data + lent.array->cbElements * lent.array->rgsabound[0].cElements);
        arrays_.push_back(std::move(lent));
    }
    if (!arrays_.empty()) Spy().Arm();
}

ArrayLoan::~ArrayLoan() {
    if (!arrays_.empty()) Spy().Disarm();
}

std::vector<std::string> ArrayLoan::Return(const ReleaseWatch& releases) {
    std::vector<std::string> problems;
    if (arrays_.empty()) return problems;
    FreeSpy& spy = Spy();
    spy.Disarm();
    for (Lent& lent : arrays_) {
        const char* descriptor = reinterpret_cast<const char*>(lent.array);
        std::string array = std::string("the checker's array in ") + lent.name;
        if (spy.FreedWithin(descriptor - kHiddenBeforeDescriptor, descriptor) ||
            spy.FreedWithin(lent.descriptor.pvData, lent.descriptor.pvData)) {
            lent.value->vt = VT_EMPTY;
            lent.value->parray = nullptr;
            problems.push_back(array + " was destroyed by the plugin: it is the caller's, which destroys it after "
                                       "the call; destroy only the copy you adopted (zephyra::ReleaseValue of it)");
        } else if (lent.value->parray != lent.array ||
                   std::memcmp(lent.array, &lent.descriptor, sizeof lent.descriptor) != 0) {
            problems.push_back(array + " had its descriptor changed (bounds, locks or data): it is the caller's; "
                                       "adopt a copy (zephyra::AdoptValue, VariantCopy) and change that");
        } else if (std::memcmp(lent.array->pvData, lent.elements.data(), lent.elements.size()) != 0) {
            problems.push_back(array + " had " + ChangedElement(lent.array->pvData, lent.elements) +
                               ": it is the caller's; adopt a copy (zephyra::AdoptValue, VariantCopy) and write "
                               "into that");
        }
    }
    if (const void* twice = spy.FreedTwice()) {
        const char* descriptor = static_cast<const char*>(twice) + kHiddenBeforeDescriptor;
        const void* original = releases.CopiedFrom(descriptor);
        std::string which = "an array it made during the call";
        for (const Lent& lent : arrays_) {
            if (lent.array == original) which = std::string("its copy of the array in ") + lent.name;
            if (reinterpret_cast<const char*>(lent.array) == descriptor)
                which = std::string("the checker's array in ") + lent.name;
        }
        problems.push_back(DestroyedTwice(descriptor, which, releases));
    }
    return problems;
}

}  // namespace plugincheck
