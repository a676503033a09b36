// What the checker sees of a plugin's releases, with this test program in the
// plugin's place: its own imports of the release functions are watched, so
// the frees below are the "plugin's". A text in a block freed during the
// watch is named, one in a live block or a block handed out again is not; an
// array destroyed twice is named, one freed once per allocation is not.
#include <gtest/gtest.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "callguard/guardedcall.h"
#include "plugincheck/memory/lentarrays.h"
#include "plugincheck/memory/releasewatch.h"

using namespace plugincheck;

namespace {

HMODULE ThisProgram() { return GetModuleHandleA(nullptr); }

}  // namespace

TEST(ReleaseWatch, NamesATextInABlockFreedDuringTheWatchOnly) {
    HANDLE heap = HeapCreate(0, 0, 0);
    char* lasting = static_cast<char*>(HeapAlloc(heap, 0, 40));
    ReleaseWatch releases(ThisProgram());
    char* freed = static_cast<char*>(std::malloc(40));
    std::strcpy(freed, "Broken plugin, number 7");
    // Addresses only from here on: the block is gone, nothing reads through them.
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(freed);
    std::free(freed);
    auto at = [block](std::uintptr_t offset) { return reinterpret_cast<const void*>(block + offset); };
    const ReleasedBlock* found = releases.FreedHolding(at(7));  // inside the block, not at its start
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->function, "free");
    EXPECT_EQ(releases.FreedHolding(lasting), nullptr);
    // Past its end (where the test's own freed blocks may lie), the block is not the one named.
    const ReleasedBlock* after = releases.FreedHolding(at(64));
    EXPECT_TRUE(after == nullptr || after->start != at(0));
    HeapFree(heap, 0, lasting);
    HeapDestroy(heap);
}

TEST(ReleaseWatch, TakesNoBlockHandedOutAgainForFreed) {
    HANDLE heap = HeapCreate(0, 0, 0);
    struct Allocator {
        const char* name;
        std::function<void*()> allocate;
        std::function<void(void*)> release;
    } allocators[] = {
        {"a heap of the plugin's", [heap] { return HeapAlloc(heap, 0, 24); }, [heap](void* b) { HeapFree(heap, 0, b); }},
        {"the C runtime", [] { return std::malloc(24); }, [](void* b) { std::free(b); }},
    };
    for (const Allocator& a : allocators) {
        ReleaseWatch releases(ThisProgram());
        void* first = a.allocate();
        a.release(first);
        ASSERT_NE(releases.FreedHolding(first), nullptr) << a.name;
        // The heap hands the slot out again once the group it is in is the one in use.
        std::vector<void*> blocks;
        blocks.reserve(20000);  // the vector's own blocks stay out of the way
        bool landed = false;
        for (int i = 0; i < 20000 && !landed; ++i) {
            blocks.push_back(a.allocate());
            landed = blocks.back() == first;
        }
        ASSERT_TRUE(landed) << a.name << ": no new block landed on the freed one";
        EXPECT_EQ(releases.FreedHolding(first), nullptr) << a.name << ": a live block again, a text may lie there";
        for (void* block : blocks) a.release(block);
    }
    HeapDestroy(heap);
}

TEST(ArrayLoan, NamesAnArrayDestroyedTwiceAndNothingFreedOncePerAllocation) {
    struct Case {
        const char* what;
        std::function<void(KitValue& data2)> plugin;
        const char* problem;  // empty: none
    } cases[] = {
        {"copy destroyed twice",
         [](KitValue& data2) {
             VARIANT copy;
             VariantInit(&copy);
             ASSERT_EQ(VariantCopy(&copy, &data2), S_OK);
             SafeArrayDestroy(copy.parray);
             VariantClear(&copy);
         },
         "its copy of the array in Data2 was destroyed twice (SafeArrayDestroy, then VariantClear)"},
        {"copy destroyed once",
         [](KitValue& data2) {
             VARIANT copy;
             VariantInit(&copy);
             ASSERT_EQ(VariantCopy(&copy, &data2), S_OK);
             VariantClear(&copy);
         },
         ""},
        // The heap hands a large freed block out again at once: the same
        // data block freed once per allocation, several times in the call.
        {"arrays made and destroyed one after the other",
         [](KitValue&) {
             SAFEARRAYBOUND bounds = {20000, 0};
             for (int i = 0; i < 10; ++i) SafeArrayDestroy(SafeArrayCreate(VT_I4, 1, &bounds));
         },
         ""},
    };
    for (const Case& c : cases) {
        SAFEARRAYBOUND bounds = {3, 0};
        KitValue data1 = {}, data2 = {};
        data1.vt = VT_I4;
        data2.vt = VT_ARRAY | VT_I4;
        data2.parray = SafeArrayCreate(VT_I4, 1, &bounds);
        std::vector<std::string> problems;
        {
            ArrayLoan loan({{&data1, "Data1"}, {&data2, "Data2"}});
            ReleaseWatch releases(ThisProgram());
            c.plugin(data2);
            problems = loan.Return(releases);
        }
        if (*c.problem == 0) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.what << ": " << problems.front();
        }
        VariantClear(reinterpret_cast<VARIANT*>(&data2));
    }
}

// The checker's lent array: the platform copies and types it as one of its
// own during the call, a plugin that destroys it frees nothing of the heap,
// and once poisoned any look at it faults at an address it holds.
TEST(PoisonedArray, IsThePlatformsArrayDuringItsCallAndFaultsAfter) {
    PoisonedArray lent({144, 60, 100});
    KitValue value = lent.Value();
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, reinterpret_cast<VARIANT*>(&value)), S_OK);
    VARTYPE type = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(copy.parray, &type), S_OK);
    EXPECT_EQ(type, VT_I4);
    const LONG elements[] = {144, 60, 100};
    for (LONG index = 0; index < 3; ++index) {
        LONG element = 0;
        ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
        EXPECT_EQ(element, elements[index]) << index;
    }
    VariantClear(&copy);
    {
        // Destroyed by the "plugin" during the call: the loan says so, and the heap stays whole.
        KitValue data1 = lent.Value();
        ArrayLoan loan({{&data1, "Data1"}});
        ReleaseWatch releases(ThisProgram());
        SafeArrayDestroy(data1.parray);
        std::vector<std::string> problems = loan.Return(releases);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find("the checker's array in Data1 was destroyed by the plugin"), std::string::npos)
            << problems.front();
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    }
    lent.Poison();
    struct Look {
        const char* what;
        std::function<void()> look;
    } looks[] = {
        {"the descriptor read", [&] { (void)*static_cast<volatile USHORT*>(&value.parray->cDims); }},
        {"an element written through the platform",
         [&] {
             LONG index = 0, element = 7;
             SafeArrayPutElement(value.parray, &index, &element);
         }},
    };
    for (const Look& l : looks) {
        callguard::CallFailure failure;
        EXPECT_FALSE(callguard::Guarded(l.look, failure)) << l.what;
        EXPECT_EQ(failure.facts.code, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION)) << l.what;
        ASSERT_GE(failure.facts.infoCount, 2u) << l.what;
        EXPECT_TRUE(lent.Holds(failure.facts.info[1])) << l.what;
    }
}
