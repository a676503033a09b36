// pluginbench [PLUGIN.dll]: nanoseconds per call into a plugin (demoplugin by
// default) and the ratio to an empty stdcall call with the same argument list
// into bench_emptycalls.dll, measured in the same run; then the share of one
// core that 512 channels at 44 frames a second cost, and the heap growth over
// 10 million calls. Prints a Markdown table.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "processwatch/bestofrounds.h"
#include "findexport.h"
#include "plugincheck/desktop/boxwatch.h"
#include "plugincheck/harness/callimages.h"
#include "plugincheck/memory/checkertext.h"
#include "hostcontract/entrynames.h"
#include "processwatch/heapusage.h"
#include "plugincheck/desktop/messagepump.h"
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/desktop/panelcontrols.h"
#include "plugincheck/harness/recordinghost.h"

#include <zephyra/messagesystem.h>
#include <zephyra/values.hpp>

using namespace plugincheck;

namespace {

template <class Fn>
Fn Find(HMODULE module, const char* name) {
    return FindExport<Fn>(module, name, "pluginbench");
}

struct Row {
    std::string what;
    double ns;
    double baselineNs;
    double target;  // 0: none
};

}  // namespace

int main(int argc, char** argv) {
    const char* pluginPath = argc > 1 ? argv[1] : "demoplugin.dll";
    BoxWatch boxes(nullptr);
    RecordingHost host;
    HMODULE empty = LoadLibraryA("bench_emptycalls.dll");
    HMODULE plugin = LoadLibraryA(pluginPath);
    if (empty == nullptr || plugin == nullptr) {
        std::fprintf(stderr, "pluginbench: cannot load bench_emptycalls.dll or %s\n", pluginPath);
        return 2;
    }
    auto emptyData = Find<DLLSendDataFn>(empty, "EmptySendData");
    auto emptyMessage = Find<DLLSendMessageFn>(empty, "EmptySendMessage");
    auto sendData = Find<DLLSendDataFn>(plugin, hostcontract::EntryName::DLLSendData);
    auto sendMessage = Find<DLLSendMessageFn>(plugin, hostcontract::EntryName::DLLSendMessage);
    HostCallbacks callbacks = RecordingHost::Callbacks();
    Find<DLLCreateFn>(plugin, hostcontract::EntryName::DLLCreate)(
        callbacks.CallbackSetDLLValues, callbacks.CallbackGetDLLValueEvent, callbacks.CallbackGetDLLNames,
        callbacks.CallbackSetDLLValue, callbacks.CallbackSendMessage);
    Find<DLLActionFn>(plugin, hostcontract::EntryName::DLLShow)();
    PumpMessages(100);

    GuardedNameBlock nameBlock;
    const KitNameBlock* kanal = nameBlock.Counted("Kanalname");
    std::vector<KitNameBlock> names(16);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name = "Kanal " + std::to_string(i * 37);
        names[i] = KitNameBlock{};
        names[i].bytes[0] = static_cast<unsigned char>(name.size() + 1);
        name.copy(reinterpret_cast<char*>(names[i].bytes + 1), name.size());
    }
    CheckerText text("Neue Show");
    KitValue integer = IntegerImage(1), byte0 = ByteImage(0), textValue = text.Value();
    zephyra::ScopedValue array;
    zephyra::MakeArrayValue(array.get(), 0, 2);

    const long many = 1000000, few = 2000;
    double baseData = BestNanosecondsPer(many, [&](long n) {
        for (long i = 0; i < n; ++i) emptyData(1 + (i & 511), 0, 255, 0, kanal);
    });
    double baseMessage = BestNanosecondsPer(many, [&](long n) {
        for (long i = 0; i < n; ++i) emptyMessage(14, integer, byte0);
    });
    std::vector<Row> rows;
    double dataChanging = BestNanosecondsPer(many, [&](long n) {
        for (long i = 0; i < n; ++i) sendData(1 + (i & 511), 0, 255, 0, &names[i & 15]);
    });
    rows.push_back({"DLLSendData, same name", BestNanosecondsPer(many, [&](long n) {
                        for (long i = 0; i < n; ++i) sendData(1 + (i & 511), 0, 255, 0, kanal);
                    }), baseData, 3});
    rows.push_back({"DLLSendData, changing names", dataChanging, baseData, 3});
    rows.push_back({"DLLSendMessage ignored, integer values", BestNanosecondsPer(many, [&](long n) {
                        for (long i = 0; i < n; ++i) sendMessage(14, integer, byte0);
                    }), baseMessage, 3});
    rows.push_back({"DLLSendMessage ignored, text values", BestNanosecondsPer(many, [&](long n) {
                        for (long i = 0; i < n; ++i) sendMessage(14, textValue, textValue);
                    }), baseMessage, 6});
    rows.push_back({"DLLSendMessage ignored, array values", BestNanosecondsPer(100000, [&](long n) {
                        for (long i = 0; i < n; ++i) sendMessage(14, array.get(), byte0);
                    }), baseMessage, 0});
    rows.push_back({"MSG_AUDIO_TIMECODE, label updated", BestNanosecondsPer(few, [&](long n) {
                        for (long i = 0; i < n; ++i) sendMessage(MSG_AUDIO_TIMECODE, IntegerImage(i), byte0);
                    }), baseMessage, 0});
    PanelControls panel = FindPanelControls();
    int messagesBefore = host.messages();
    double trackBar = 0;
    if (!panel.trackBars.empty()) {
        trackBar = BestNanosecondsPer(few, [&](long n) {
            for (long i = 0; i < n; ++i) PressPanelKey(panel.trackBars[0], (i & 1) ? VK_LEFT : VK_RIGHT);
        });
        rows.push_back({"track bar key to CallbackSendMessage", trackBar, baseMessage, 0});
    }
    double callbacksPerKey = static_cast<double>(host.messages() - messagesBefore) / (5.0 * few);

    std::printf("| call | ns per call | empty call ns | ratio | target |\n|---|---:|---:|---:|---|\n");
    bool met = true;
    for (const Row& r : rows) {
        double ratio = r.ns / r.baselineNs;
        bool ok = r.target == 0 || ratio <= r.target;
        met &= ok;
        std::printf("| %s | %.1f | %.1f | %.2f | %s |\n", r.what.c_str(), r.ns, r.baselineNs, ratio,
                    r.target == 0 ? "-" : (std::string(ok ? "<= " : "MISSED <= ") + std::to_string(static_cast<int>(r.target)) + "x").c_str());
    }
    std::printf("\nCallbackSendMessage calls per track bar key press: %.2f\n", callbacksPerKey);
    std::printf("512 channels at 44 frames a second (DLLSendData, changing names): %.4f %% of one core\n",
                dataChanging * 512 * 44 / 1e9 * 100);

    // Heap growth over 10 million calls: channel data and ignored messages, after one warm-up round.
    for (long i = 0; i < 1024; ++i) sendData(1 + (i & 511), 0, 255, 0, &names[i & 15]);
    size_t heapBefore = processwatch::ProcessHeapBytesInUse();
    for (long i = 0; i < 5000000; ++i) {
        sendData(1 + (i & 511), 0, 255, 0, &names[i & 15]);
        sendMessage(14, (i & 1) ? integer : textValue, byte0);
    }
    size_t heapAfter = processwatch::ProcessHeapBytesInUse();
    std::printf("heap growth over 10,000,000 calls: %lld bytes\n",
                static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore));
    std::printf("targets: %s\n", met && heapAfter <= heapBefore ? "met" : "MISSED");
    return 0;
}
