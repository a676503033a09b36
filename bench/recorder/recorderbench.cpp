// recorderbench: what the recording plugin costs a host per DLLSendData,
// the session written to a file: demoplugin called through the recorder
// against demoplugin called directly, both loaded in this one run, the same
// calls of changing channels and values, best of five rounds each. Prints a
// Markdown table with the ratio and the session's bytes per call (the whole
// file, its head and the other events included).
#include <windows.h>

#include <cstdio>
#include <string>

#include "processwatch/bestofrounds.h"
#include "plugincheck/desktop/boxwatch.h"
#include "plugincheck/desktop/messagepump.h"
#include "hostcontract/nameblock.h"
#include "hosttext/programpath.h"
#include "plugincheck/harness/recordinghost.h"

using namespace plugincheck;

namespace {

// A null sendData stands for every failure: a DLL that does not load leaves both members null.
struct Loaded {
    HMODULE module = nullptr;
    DLLSendDataFn sendData = nullptr;
};

// Looks up the exports by name and calls DLLCreate if there is one. A DLL without it is still
// returned with its sendData, uncreated.
Loaded LoadAndCreate(const std::string& path) {
    Loaded loaded;
    loaded.module = LoadLibraryA(path.c_str());
    if (loaded.module == nullptr) return loaded;
    auto create = reinterpret_cast<DLLCreateFn>(reinterpret_cast<void*>(GetProcAddress(loaded.module, "DLLCreate")));
    loaded.sendData = reinterpret_cast<DLLSendDataFn>(reinterpret_cast<void*>(GetProcAddress(loaded.module, "DLLSendData")));
    HostCallbacks callbacks = RecordingHost::Callbacks();
    if (create)
        create(callbacks.CallbackSetDLLValues, callbacks.CallbackGetDLLValueEvent, callbacks.CallbackGetDLLNames,
               callbacks.CallbackSetDLLValue, callbacks.CallbackSendMessage);
    return loaded;
}

// DLLDestroy has to run first, as its code is gone once the library is freed. The module must not
// be null.
void DestroyAndUnload(const Loaded& loaded) {
    auto destroy = reinterpret_cast<DLLDestroyFn>(reinterpret_cast<void*>(GetProcAddress(loaded.module, "DLLDestroy")));
    if (destroy) destroy();
    FreeLibrary(loaded.module);
}

// Returns -1 when the file cannot be queried. The size comes in two 32-bit halves: high 1 and low
// 0 give 4,294,967,296.
long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main() {
    // Under other names than demoplugin.dll: both load side by side.
    const std::string bin = hosttext::ProgramFolder(), folder = bin + "recorderbench\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string plain = folder + "plain.dll", recorded = folder + "recorded.dll", session = folder + "recorded.session";
    if (!CopyFileA((bin + "demoplugin.dll").c_str(), plain.c_str(), FALSE) ||
        !CopyFileA((bin + "demoplugin.dll").c_str(), (folder + "recorded.real.dll").c_str(), FALSE) ||
        !CopyFileA((bin + "pluginrecorder.dll").c_str(), recorded.c_str(), FALSE)) {
        std::fprintf(stderr, "recorderbench: demoplugin.dll and pluginrecorder.dll must lie beside it\n");
        return 2;
    }
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    BoxWatch boxes(nullptr);
    RecordingHost host;
    Loaded direct = LoadAndCreate(plain), through = LoadAndCreate(recorded);
    if (direct.sendData == nullptr || through.sendData == nullptr) {
        std::fprintf(stderr, "recorderbench: cannot load and create %s or %s\n", plain.c_str(), recorded.c_str());
        return 2;
    }
    PumpMessages(50);
    const KitNameBlock name = hostcontract::MakeNameBlock("Kanalname");
    const long repetitions = 100000;
    // A show's frames: every channel in turn, each with its own value.
    auto run = [&](DLLSendDataFn sendData) {
        return BestNanosecondsPer(repetitions, [&](long n) {
            for (long i = 0; i < n; ++i)
                sendData(1 + (i * 37) % 512, 0, static_cast<int>((i * 13 + i / 512) & 255), 0, &name);
        });
    };
    double directNs = run(direct.sendData);
    double recordedNs = run(through.sendData);
    DestroyAndUnload(through);
    DestroyAndUnload(direct);
    const long long written = FileSize(session);

    std::printf("| DLLSendData | ns per call | ratio |\n|---|---:|---:|\n");
    std::printf("| demoplugin directly | %.0f | 1.00 |\n", directNs);
    std::printf("| through pluginrecorder, recorded to a file | %.0f | %.2f |\n", recordedNs, recordedNs / directNs);
    std::printf("\n%.0f ns more per call; %.1f bytes of session per call (%ld calls in 5 rounds)\n", recordedNs - directNs,
                static_cast<double>(written) / (5.0 * repetitions), 5 * repetitions);
    return 0;
}
