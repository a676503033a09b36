// floatingstepbench: what the host's floating-point step costs per call.
// demoplugin.dll takes it (after); bench_demoplugin_unstepped.dll is built
// from the same sources without it (before). DLLSendData and the two ignored
// messages of the plugin benchmark, each against the empty call of its shape
// (bench_emptycalls.dll), under the word a MinGW host runs with (all masked:
// the step loads no word) and under the host's word 0x1372 (the step masks
// on the way in and gives the word back on the way out). Prints a Markdown
// table; the goal is at most 1 ns more per call under the masked word.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "processwatch/bestofrounds.h"
#include "findexport.h"
#include "plugincheck/desktop/boxwatch.h"
#include "hostcontract/entrynames.h"
#include "hostcontract/hostwords.h"

#include <zephyra/values.hpp>

namespace {

template <class Fn>
Fn Find(HMODULE module, const char* name) {
    return FindExport<Fn>(module, name, "floatingstepbench");
}

HMODULE Load(const char* path) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        std::fprintf(stderr, "floatingstepbench: cannot load %s\n", path);
        ExitProcess(2);
    }
    return module;
}

struct Plugin {
    DLLSendDataFn sendData;
    DLLSendMessageFn sendMessage;

    explicit Plugin(HMODULE module)
        : sendData(Find<DLLSendDataFn>(module, hostcontract::EntryName::DLLSendData)),
          sendMessage(Find<DLLSendMessageFn>(module, hostcontract::EntryName::DLLSendMessage)) {
        Find<DLLCreateFn>(module, hostcontract::EntryName::DLLCreate)(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

// The best of three alternating measurements of each, so that a disturbance
// of the machine falls on neither side alone.
struct Figures {
    double empty = 1e300, before = 1e300, after = 1e300;
};

}  // namespace

int main() {
    plugincheck::BoxWatch boxes(nullptr);  // confirms the panels' notices
    HMODULE empty = Load("bench_emptycalls.dll");
    const Plugin before(Load("bench_demoplugin_unstepped.dll"));
    const Plugin after(Load("demoplugin.dll"));
    auto emptyData = Find<DLLSendDataFn>(empty, "EmptySendData");
    auto emptyMessage = Find<DLLSendMessageFn>(empty, "EmptySendMessage");

    KitNameBlock kanal{};
    const std::string name = "Kanalname";
    kanal.bytes[0] = static_cast<unsigned char>(name.size() + 1);
    name.copy(reinterpret_cast<char*>(kanal.bytes + 1), name.size());
    zephyra::ScopedValue integer, byte0, text;
    zephyra::MakeIntegerValue(integer.get(), 1);
    zephyra::MakeByteValue(byte0.get(), 0);
    zephyra::MakeTextValue(text.get(), std::string("Neue Show"));

    struct Shape {
        const char* what;
        std::function<void(const Plugin*, long)> run;  // null plugin: the empty call
    };
    const Shape shapes[] = {
        {"DLLSendData",
         [&](const Plugin* p, long n) {
             DLLSendDataFn fn = p ? p->sendData : emptyData;
             for (long i = 0; i < n; ++i) fn(1 + (i & 511), 0, 255, 0, &kanal);
         }},
        {"DLLSendMessage ignored, integer values",
         [&](const Plugin* p, long n) {
             DLLSendMessageFn fn = p ? p->sendMessage : emptyMessage;
             for (long i = 0; i < n; ++i) fn(14, integer.get(), byte0.get());
         }},
        {"DLLSendMessage ignored, text values",
         [&](const Plugin* p, long n) {
             DLLSendMessageFn fn = p ? p->sendMessage : emptyMessage;
             for (long i = 0; i < n; ++i) fn(14, text.get(), text.get());
         }},
    };

    const long many = 1000000;
    bool met = true;
    std::printf("| word | call | empty call ns | before ns | after ns | after - before ns | goal |\n"
                "|---|---|---:|---:|---:|---:|---|\n");
    for (bool hostsWord : {false, true}) {
        const hostcontract::UnderHostFloatingWords host;
        if (!hostsWord) KitLoadX87ControlWord(hostcontract::kHostX87ControlWord | KIT_X87_EXCEPTIONS);
        const char* word = hostsWord ? "0x1372" : "0x137F (all masked)";
        for (const Shape& shape : shapes) {
            Figures f;
            for (int round = 0; round < 3; ++round) {
                f.empty = std::min(f.empty, BestNanosecondsPer(many, [&](long n) { shape.run(nullptr, n); }));
                f.before = std::min(f.before, BestNanosecondsPer(many, [&](long n) { shape.run(&before, n); }));
                f.after = std::min(f.after, BestNanosecondsPer(many, [&](long n) { shape.run(&after, n); }));
            }
            const double more = f.after - f.before;
            const bool ok = hostsWord || more <= 1.0;
            met &= ok;
            std::printf("| %s | %s | %.1f | %.1f | %.1f | %+.2f | %s |\n", word, shape.what, f.empty, f.before, f.after,
                        more, hostsWord ? "-" : (ok ? "<= 1 ns" : "MISSED <= 1 ns"));
        }
    }
    std::printf("goal: %s\n", met ? "met" : "MISSED");
    return 0;
}
