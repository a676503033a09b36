// A host that dies in the middle of a show: it loads a plugin (the recorder
// in front of fx_callbacks.dll), creates it, sends it channel data, then
// calls DLLShow, whose callbacks reach the host's CallbackSetDLLValues, and
// there the host ends: "terminate" ends the process with TerminateProcess,
// "fault" writes to address 0 with nobody to handle it.
//   recorder_dyinghost.exe terminate|fault PLUGIN SENDS
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include <zephyra/plugininterface.h>

namespace {

bool g_fault = false;

void KIT_CALL Dies(int, int, int, int, int) {
    if (!g_fault) TerminateProcess(GetCurrentProcess(), 7);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
void KIT_CALL GetValueEvent(int, int) {}
void KIT_CALL GetNames(int, const char*) {}
int KIT_CALL SetValue(int) { return 0; }
void KIT_CALL SendMessageToHost(KitMsgSlot, KitValue, KitValue) {}

// The process ends with the fault's code, as a host's does with no handler
// of its own, without a debugger's window in between.
LONG WINAPI EndWithFault(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

template <class Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    g_fault = std::strcmp(argv[1], "fault") == 0;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&EndWithFault);
    HMODULE plugin = LoadLibraryA(argv[2]);
    if (plugin == nullptr) return 3;
    auto create = Export<DLLCreateFn>(plugin, "DLLCreate");
    auto sendData = Export<DLLSendDataFn>(plugin, "DLLSendData");
    auto show = Export<DLLActionFn>(plugin, "DLLShow");
    if (!create || !sendData || !show) return 4;
    create(&Dies, &GetValueEvent, &GetNames, &SetValue, &SendMessageToHost);
    KitNameBlock name = {};
    name.bytes[0] = 5;
    std::memcpy(name.bytes + 1, "Kanal", 5);
    const int sends = std::atoi(argv[3]);
    for (int i = 0; i < sends; ++i) {
        sendData(1 + i % 512, 0, i & 255, 0, &name);
        if (i % 10000 == 9999) Sleep(2);  // the show goes on for a while
    }
    show();
    return 5;  // never reached: the host died in DLLShow
}
