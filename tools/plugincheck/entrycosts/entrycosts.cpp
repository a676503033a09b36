// plugincheck --bench: what each entry point of the plugin costs, against an
// empty call of the same shape (the same argument list, through a function
// pointer, measured in the same run), as a Markdown table. Runs in a child
// process like every group, the plugin created and started first.
#include <windows.h>

#include <cstdio>
#include <string>

#include "plugincheck/harness/callimages.h"
#include "plugincheck/memory/checkertext.h"
#include "plugincheck/checks/groupstate.h"
#include "plugincheck/memory/nameblocks.h"
#include "processwatch/bestofrounds.h"

namespace plugincheck {

namespace {

void KIT_CALL EmptySendData(int, int, int, int, const KitNameBlock*) {}
void KIT_CALL EmptySendMessage(KitMsgSlot, KitValue, KitValue) {}
const char* KIT_CALL EmptyText() { return ""; }
KitBool KIT_CALL EmptyBoolean() { return 0; }

void PrintRow(const std::string& what, double ns, double emptyNs) {
    char line[256];
    std::snprintf(line, sizeof line, "| %s | %.1f | %.1f | %.2f |", what.c_str(), ns, emptyNs, ns / emptyNs);
    EmitLine(line);
}

template <class Fn>
Fn Typed(const void* address) {
    return reinterpret_cast<Fn>(const_cast<void*>(address));
}

}  // namespace

void RunEntryCostsGroup(const ChildOptions& options) {
    HostedState s(options);
    std::string problem = Prepare(s);
    if (!problem.empty()) {
        EmitLine("plugincheck --bench: " + problem);
        return;
    }
    const long calls = 200000;
    GuardedNameBlock block;
    const KitNameBlock* name = block.Counted("Kanalname");
    CheckerText text("Neue Show");
    KitValue integer = IntegerImage(1), byte0 = ByteImage(0), textValue = text.Value();
    // Through volatile pointers, so neither side is inlined or folded away.
    DLLSendDataFn volatile emptyData = &EmptySendData;
    DLLSendMessageFn volatile emptyMessage = &EmptySendMessage;
    DLLTextFn volatile emptyText = &EmptyText;
    DLLIsSendingFn volatile emptyBoolean = &EmptyBoolean;
    EmitLine("| entry point | ns per call | empty call ns | ratio |");
    EmitLine("|---|---:|---:|---:|");
    if (s.library.Has(Entry::DLLSendData)) {
        auto send = Typed<DLLSendDataFn>(s.library.Address(Entry::DLLSendData));
        PrintRow(InfoOf(Entry::DLLSendData).name, BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) send(1 + (i & 511), 0, 255, 0, name);
                 }),
                 BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) emptyData(1 + (i & 511), 0, 255, 0, name);
                 }));
    }
    if (s.library.Has(Entry::DLLSendMessage)) {
        auto send = Typed<DLLSendMessageFn>(s.library.Address(Entry::DLLSendMessage));
        double empty = BestNanosecondsPer(calls, [&](long n) {
            for (long i = 0; i < n; ++i) emptyMessage(14, integer, byte0);
        });
        PrintRow("DLLSendMessage, integer values (number 14, ignored)", BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) send(14, integer, byte0);
                 }),
                 empty);
        PrintRow("DLLSendMessage, text values (number 14, ignored)", BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) send(14, textValue, textValue);
                 }),
                 empty);
    }
    for (Entry entry : {Entry::DLLIdentify, Entry::DLLGetName, Entry::DLLGetVersion})
        if (s.library.Has(entry)) {
            auto get = Typed<DLLTextFn>(s.library.Address(entry));
            PrintRow(InfoOf(entry).name, BestNanosecondsPer(calls, [&](long n) {
                         for (long i = 0; i < n; ++i) get();
                     }),
                     BestNanosecondsPer(calls, [&](long n) {
                         for (long i = 0; i < n; ++i) emptyText();
                     }));
        }
    if (s.library.Has(Entry::DLLIsSending)) {
        auto sending = Typed<DLLIsSendingFn>(s.library.Address(Entry::DLLIsSending));
        PrintRow(InfoOf(Entry::DLLIsSending).name, BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) sending();
                 }),
                 BestNanosecondsPer(calls, [&](long n) {
                     for (long i = 0; i < n; ++i) emptyBoolean();
                 }));
    }
}

}  // namespace plugincheck
