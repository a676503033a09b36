// The entry points as the machine sees them: the argument bytes each one
// removes from the stack, and DLLDestroy's boolean in AL alone.
#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "callbacklog.h"
#include "probes/stackprobe.h"

#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace demoplugintests {

namespace {

// Takes a function of any type and calling convention, since StackImage calls it through a bare
// address.
template <class Fn>
const void* Address(Fn* fn) {
    return reinterpret_cast<const void*>(fn);
}

TEST(EntryPointStack, EachRemovesExactlyItsArgumentBytes) {
    testsupport::DialogRecorder boxes;
    testsupport::LoadedPlugin plugin;
    KitNameBlock name{};
    name.bytes[0] = 1;  // the empty name
    zephyra::ScopedValue zero;
    zephyra::MakeByteValue(zero.get(), 0);

    struct Row {
        const char* entryPoint;
        const void* address;
        probes::StackImage arguments;
        int removed;
    };
    // DLLCreate first: the others then act on a panel.
    const Row rows[] = {
        {"DLLCreate", Address(plugin.dll.DLLCreate),
         probes::StackImage().Word(0).Word(0).Word(0).Word(0).Pointer(Address(&RecordingHost<0>)), 20},
        {"DLLStart", Address(plugin.dll.DLLStart), probes::StackImage(), 0},
        {"DLLIdentify", Address(plugin.dll.DLLIdentify), probes::StackImage(), 0},
        {"DLLGetVersion", Address(plugin.dll.DLLGetVersion), probes::StackImage(), 0},
        {"DLLGetName", Address(plugin.dll.DLLGetName), probes::StackImage(), 0},
        {"DLLShow", Address(plugin.dll.DLLShow), probes::StackImage(), 0},
        {"DLLSendData", Address(plugin.dll.DLLSendData),
         probes::StackImage().Int(1).Int(0).Int(255).Int(5000).Pointer(&name), 20},
        {"DLLSendMessage", Address(plugin.dll.DLLSendMessage), probes::StackImage().Word(14).Value(zero.get()).Value(zero.get()),
         36},
        {"DLLDestroy", Address(plugin.dll.DLLDestroy), probes::StackImage(), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(row.arguments.Call(row.address).bytesRemoved, row.removed) << row.entryPoint;
    EXPECT_EQ(boxes.Boxes().size(), 3u) << "FormCreate, FormShow, FormHide";
}

TEST(EntryPointStack, DLLDestroyAnswersTrueInItsLowByte) {
    testsupport::DialogRecorder boxes;
    testsupport::LoadedPlugin plugin;
    const void* destroy = Address(plugin.dll.DLLDestroy);
    EXPECT_EQ(probes::StackImage().Call(destroy).eax & 0xFF, 1u) << "before DLLCreate";
    plugin.Create(RecordingHost<0>);
    plugin.dll.DLLShow();
    EXPECT_EQ(probes::StackImage().Call(destroy).eax & 0xFF, 1u) << "while shown";
    EXPECT_EQ(probes::StackImage().Call(destroy).eax & 0xFF, 1u) << "while hidden";
}

// The three texts answer the same, at the same address, before DLLCreate,
// while a panel exists and after DLLDestroy.
TEST(EntryPointStack, ConstantTextsAtAnyTime) {
    testsupport::DialogRecorder boxes;
    testsupport::LoadedPlugin plugin;
    struct Row {
        const char* entryPoint;
        DLLTextFn fn;
        const char* expected;
    };
    const Row rows[] = {{"DLLIdentify", plugin.dll.DLLIdentify, "Input"},
                        {"DLLGetName", plugin.dll.DLLGetName, "PluginSDK"},
                        {"DLLGetVersion", plugin.dll.DLLGetVersion, "v1.0"}};
    // Keeps the pointers, not copies of the texts, because the later checks compare addresses.
    std::vector<const char*> first;
    for (const Row& row : rows) {
        first.push_back(row.fn());
        EXPECT_STREQ(first.back(), row.expected) << row.entryPoint << " before DLLCreate";
    }
    plugin.Create(RecordingHost<0>);
    // EXPECT_EQ on two const char* compares the pointers, not the characters.
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].fn(), first[i]) << rows[i].entryPoint;
    plugin.dll.DLLDestroy();
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(rows[i].fn(), first[i]) << rows[i].entryPoint << " after DLLDestroy";
        // The same address could hold changed text, so the characters are compared again.
        EXPECT_STREQ(rows[i].fn(), rows[i].expected);
    }
}

}  // namespace

}  // namespace demoplugintests
