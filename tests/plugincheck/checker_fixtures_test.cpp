// plugincheck.exe run on real DLLs: the good plugins pass every check; each
// rule-breaking fixture fails the check for its rule, with the right reason,
// and (unless noted) nothing else. Every row of the catalogue is proved able
// to fail by one of these fixtures, or says why no fixture can exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "builtfiles.h"
#include "plugincheck/catalogue/checkcatalogue.h"
#include "checkeroutput.h"
#include "hosttext/programpath.h"

using namespace plugincheck;

namespace {

// One demand on one row of a report. ExpectReport looks the row up by check, compares status
// exactly and searches the row's reason for reasonPart. The same check may be listed twice to ask
// for two separate parts of its one reason, as the cure beside the finding.
struct Expected {
    const char* check;
    // Any status word may stand here, even "pass": broken_direction.dll lists road-send-data as
    // "pass" to pin that the breach shows in its own row and leaves the road's row untouched.
    const char* status;
    // A substring, so addresses, thread numbers and other values that change from run to run are
    // left out or cut off just before them, as in "access violation at 0x".
    const char* reasonPart;
};

// One run of the checker with the rows it must report. A non-empty expected list also means exit
// code 1, so a fixture whose listed rows all pass would not fit this table.
struct FixtureCase {
    // The whole command line after the program's name, so options can stand before the DLL, as in
    // "--call-timeout 2 broken_hangs.dll".
    const char* arguments;
    std::vector<Expected> expected;
    bool othersMayFail;  // the fixture breaks so much that other checks fail too
};

// Plugins that keep every rule.
const char* const kGoodPlugins[] = {"demoplugin.dll", "minimalplugin.dll", "cplugin.dll", "outputplugin.dll",
                                    "broken_none.dll"};

// The recording fixtures that keep the contract but for the name block.
const char* const kRecorderFixtures[] = {"fx_recorder.dll", "fx_activate.dll", "fx_both.dll",
                                         "fx_callbacks.dll", "fx_nostart.dll", "fx_output.dll"};

// Plugins that make no callback at all: the checks of what they send have nothing to judge.
const std::set<std::string> kSendsNothing = {"minimalplugin.dll", "cplugin.dll", "outputplugin.dll", "broken_none.dll",
                                            "slow_calls.dll", "guest_keeps.dll"};
// Both sets must match before "skipped" is demanded: the DLL is in kSendsNothing and the row is
// one of these. A new row that judges callbacks has to be added here, or EveryCheckPasses will
// expect "pass" from plugins that give it nothing to judge.
const std::set<std::string> kChecksOfCallbacks = {"messages-to-host", "host-callback-fails"};

// The statuses a row may have when a fixture does not list it. "hung" and "crashed" are not among
// them, which is why the hanging fixtures spell out each row that the hang reaches.
bool Tolerated(const std::string& status) { return status == "pass" || status == "warning" || status == "skipped"; }

// The rows of the host's process and thread, which share one road: a hang
// in it is every row's.
const char* const kHostProcessChecks[] = {
    "exception-filter-kept", "com-apartment-kept", "current-folder-kept",   "dll-folder-kept",
    "environment-kept",      "thread-locale-kept", "c-runtime-locale-kept", "error-mode-kept",
    "thread-priority-kept",  "thread-affinity-kept", "console-kept",        "clipboard-closed",
    "host-handles-kept",     "host-window-kept",   "focus-kept"};

std::vector<Expected> AndHostProcessRows(std::vector<Expected> expected, const char* status, const char* reasonPart) {
    for (const char* check : kHostProcessChecks) expected.push_back({check, status, reasonPart});
    return expected;
}

// `expected`, and `notRun` and the host-process rows each skipped with `reasonPart`.
std::vector<Expected> AndRowsNotRun(std::vector<Expected> expected, std::vector<const char*> notRun, const char* reasonPart) {
    for (const char* check : notRun) expected.push_back({check, "skipped", reasonPart});
    return AndHostProcessRows(expected, "skipped", reasonPart);
}


const std::vector<FixtureCase>& BrokenCases() {
    static const std::vector<FixtureCase> cases = {
        {"broken_decorated.dll",
         {{"export-near-misses", "fail", "\"DLLSendData = DLLSendData@20\""}, {"kind-export-set", "fail", "DLLSendData"}},
         false},
        {"broken_miscased.dll",
         {{"export-near-misses", "fail", "case-sensitive"}, {"kind-export-set", "fail", "DLLSendMessage"}},
         false},
        {"broken_noidentify.dll",
         {{"exports-found", "fail", "DLLIdentify"}, {"plugin-kind", "fail", "not exported"},
          {"road-identify", "fail", "not exported"}},
         false},
        {"broken_refusesload.dll", {{"library-loads", "fail", "error 1114"}}, true},
        {"broken_cdecl.dll", {{"stack-bytes", "fail", "DLLSendData removed 0 bytes, the contract says 20: it looks like cdecl"}}, false},
        {"broken_argbytes.dll", {{"stack-bytes", "fail", "DLLCreate removed 16 bytes, the contract says 20"}}, false},
        {"broken_bool.dll", {{"bool-in-al", "fail", "true lies outside AL"}}, false},
        {"broken_cppthrow.dll",
         {{"failures-as-platform-exceptions", "crashed", "a C++ exception left the plugin"},
          // A date the platform has no text of fails MSG_NEW's conversion too:
          // the same call, reported once.
          {"host-floating-point-state", "skipped",
           "not run: needs DLLSendMessage, which crashed (see failures-as-platform-exceptions)"}},
         false},
        {"broken_keepstext.dll",
         {{"text-block-count", "fail", "count is 2 instead of 1"},
          {"failures-as-platform-exceptions", "fail", "count is 2 instead of 1"}},
         false},
        {"broken_writesname.dll",
         {{"road-send-data", "fail", "wrote into the caller's name block"},
          {"name-count-zero", "fail", "writing to address"}},
         false},
        {"broken_failsmessage.dll", {{"road-send-message", "fail", "\"Zeitcode abgelehnt\""}}, false},
        {"broken_destroyfails.dll", {{"road-destroy", "fail", "\"Fenster nicht gefunden\""}}, false},
        {"broken_lateback.dll",
         {{"no-callback-after-destroy", "fail", "CallbackSendMessage after DLLDestroy"},
          {"nothing-left-after-unload", "fail", "a timer"}},
         false},
        // It marks its first DLLCreate in the process's environment, and leaves the mark.
        {"broken_onceonly.dll",
         {{"road-reload", "fail", "\"schon einmal erzeugt\""},
          {"environment-kept", "fail", "DLLCreate left the environment block with \"BROKEN_ONCE_CREATED=1\" added"}},
         false},
        // The tests run with a longer call limit (cmake/KitTests.cmake): here the checker's own.
        // One cause, one row: the first row whose call hung carries the hang
        // and its cure; every other row that needed that call says so.
        {"--call-timeout 2 broken_hangs.dll",
         AndRowsNotRun({{"road-show", "hung", "no return within 2000 ms, ended by the checker during DLLShow; cure: return within the limit"}},
                       {"nothing-left-after-unload", "messages-to-host", "host-callback-fails", "text-pointer-kept",
                        "name-pointer-kept", "keeps-ebx", "keeps-esi", "keeps-edi", "keeps-ebp", "direction-flag-clear",
                        "exception-chain-kept", "host-floating-point-state", "x87-stack-empty", "caller-stack-kept"},
                       "not run: needs DLLShow, which hung (see road-show)"),
         false},
        {"--call-timeout 2 broken_senddatahangs.dll",
         AndRowsNotRun({{"road-send-data", "hung", "ended by the checker during DLLSendData(1, 0, 255, 5000, name of 9 characters); cure: "},
                        {"send-data-time", "skipped", "needs road-send-data"}},
                       {"name-count-zero", "name-block-tail", "text-pointer-kept", "name-pointer-kept", "host-callback-fails",
                        "keeps-ebx", "keeps-esi", "keeps-edi", "keeps-ebp", "direction-flag-clear", "exception-chain-kept",
                        "host-floating-point-state", "x87-stack-empty", "caller-stack-kept"},
                       "not run: needs DLLSendData, which hung (see road-send-data)"),
         false},
        {"broken_movingname.dll", {{"texts-stable", "fail", "DLLGetName after DLLCreate gave \"Broken B\" at another address"}}, false},
        {"broken_keepspointer.dll",
         {{"text-pointer-kept", "fail", "read the text \"Neue Show\" of DLLSendMessage(MSG_NEW, text \"Neue Show\""}},
         false},
        // The ID of every plugin scene message to the plugin is lent for its call only, as the other texts.
        {"broken_keptscene.dll",
         {{"text-pointer-kept", "fail",
           "DLLSendData(1, 0, 255, 0, \"Kanal\") read the text \"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\" of "
           "DLLSendMessage(MSG_PLUGINSCENE_STARTED"}},
         false},
        {"broken_emptynameread.dll", {{"name-count-zero", "fail", "went past the count byte of an empty name"}}, false},
        {"broken_copiesname.dll", {{"name-block-tail", "fail", "read past the NUL"}}, false},
        {"broken_badmessage.dll",
         {{"messages-to-host", "fail", "MSG_DEBUGLOG_ENTRY Data1 is integer, the catalogue says text"},
          {"messages-to-host", "fail", "garbage in the reserved words"},
          {"road-messages-to-host", "fail", "during DLLShow: MSG_DEBUGLOG_ENTRY Data1 is integer, the catalogue says text"}},
         false},
        // A fault or a hang in the window procedure, in a turn of the message
        // loop after DLLShow had returned: named in that turn.
        {"broken_windowfaults.dll",
         {{"road-show", "fail",
           "20 ms of the message loop after DLLShow failed in the plugin's window procedure: fault 0xC0000005 "
           "\"access violation at 0x"},
          {"messages-to-host", "fail", "working the plugin's panel (keys, clicks and buttons) failed in the plugin's window procedure"}},
         false},
        {"--call-timeout 2 broken_windowhangs.dll",
         AndRowsNotRun({{"road-show", "hung", "no return within 2000 ms, ended by the checker during 20 ms of the message loop after DLLShow"},
                        {"messages-to-host", "hung", "during working the plugin's panel"},
                        {"host-callback-fails", "skipped", "not run: needs working the plugin's panel, which hung (see messages-to-host)"}},
                       {"text-pointer-kept", "name-pointer-kept", "nothing-left-after-unload", "keeps-ebx", "keeps-esi",
                        "keeps-edi", "keeps-ebp", "direction-flag-clear", "exception-chain-kept", "x87-stack-empty",
                        "host-floating-point-state", "caller-stack-kept"},
                       "not run: needs the message loop, which hung (see road-show)"),
         false},
        {"broken_stuckcallback.dll", {{"host-callback-fails", "fail", "calls back no more"}}, false},
        {"broken_leaksload.dll", {{"load-unload-flat", "fail", "bytes of private memory behind"}}, false},
        {"broken_owndllmain.dll",
         {{"load-unload-flat", "fail", "TLS slot(s)"},
          {"load-unload-flat", "fail", "calls zephyra::ReleaseRuntimeAtUnload(reason, reserved) from it"}},
         false},
        {"broken_showfails.dll", {{"road-show", "fail", "DLLShow failed: platform exception 0xE04B4954 \"Fenster nicht erzeugt\""}}, false},
        // The processor state: each fault in its own row, with the call, the
        // value before and after, and the cure; the checker goes on unharmed.
        {"broken_changesebx.dll",
         {{"keeps-ebx", "fail", "DLLSendData(1, 0, 255, 5000, \"Kanalname\") returned with EBX 0x0BAD0EBB, the caller had 0x5EB05EB0"},
          {"keeps-ebx", "fail", "save it and put it back before returning"}},
         false},
        {"broken_changesesi.dll", {{"keeps-esi", "fail", "DLLSendMessage(MSG_NEW, integer 1, one-byte 0) returned with ESI 0x0BAD0E51, the caller had 0x5E515E51"}}, false},
        {"broken_changesedi.dll", {{"keeps-edi", "fail", "DLLShow returned with EDI 0x0BAD0ED1, the caller had 0x5ED15ED1"}}, false},
        {"broken_changesebp.dll", {{"keeps-ebp", "fail", "DLLGetVersion returned with EBP 0x0BAD0EB9, the caller had 0x5EB95EB9"}}, false},
        {"broken_direction.dll",
         {{"direction-flag-clear", "fail", "DLLSendData(1, 0, 255, 5000, \"Kanalname\") returned with the direction flag set"},
          {"direction-flag-clear", "fail", "clear it (cld) before returning"},
          {"road-send-data", "pass", "every call returned normally"}},
         false},
        // Every rule a register, the flag or the word breaks, in one call.
        {"broken_breaksstate.dll",
         {{"keeps-ebx", "fail", "DLLSendData(1, 0, 255, 5000, \"Kanalname\") returned with EBX 0x0BAD0EBB"},
          {"keeps-esi", "fail", "returned with ESI 0x0BAD0E51"}, {"keeps-edi", "fail", "returned with EDI 0x0BAD0ED1"},
          {"keeps-ebp", "fail", "returned with EBP 0x0BAD0EB9"},
          {"direction-flag-clear", "fail", "returned with the direction flag set"},
          {"host-floating-point-state", "fail", "returned with the x87 control word 0x027F"}},
         false},
        {"broken_leavesrecord.dll", {{"exception-chain-kept", "fail", "DLLCreate returned with FS:[0] 0x"}, {"exception-chain-kept", "fail", "take every record off"}}, false},
        {"broken_x87left.dll", {{"x87-stack-empty", "fail", "DLLSendMessage(MSG_NEW, integer 1, one-byte 0) returned with the x87 register stack holding 1 value(s)"}}, false},
        {"broken_x87timer.dll", {{"x87-stack-empty", "fail", "a turn of the message loop (the plugin's window procedures) returned with the x87 register stack holding 1 value(s)"}}, false},
        {"broken_x87load.dll", {{"x87-stack-empty", "fail", "LoadLibrary (the plugin's DllMain) returned with the x87 register stack holding 1 value(s)"}}, false},
        // Only the second load in a process breaks it: the state group loads
        // once, the reload group's second load shows it to the state row.
        // It marks its first load in the process's environment, and leaves the mark.
        {"broken_x87reload.dll",
         {{"x87-stack-empty", "fail", "in road-reload: LoadLibrary (the plugin's DllMain) returned with the x87 register stack"},
          {"environment-kept", "fail", "LoadLibrary (the plugin's DllMain) left the environment block with \"BROKEN_X87_LOADED=1\" added"}},
         false},
        // The host's floating-point state: each fails with the call, the
        // word and the runtime's step as the cure.
        {"broken_dividesbyzero.dll",
         {{"host-floating-point-state", "fail",
           "DLLSendData(1, 0, 255, 5000, \"Kanalname\") raised a floating-point exception, "
           "\"Gleitkommaausnahme 0xC000008E (Division durch Null)"},
          {"host-floating-point-state", "fail", "take the runtime's floating-point step: zephyra::AtBoundary"}},
         false},
        {"broken_singleprecision.dll",
         {{"host-floating-point-state", "fail", "DLLCreate returned with the x87 control word 0x1072, the caller had 0x1372"},
          {"host-floating-point-state", "fail", "take the runtime's floating-point step"},
          {"host-floating-point-state", "fail", "zephyra::AtBoundary around each entry point (in C KitEnterPluginCode"}},
         false},
        {"broken_unmasks.dll",
         {{"host-floating-point-state", "fail",
           "DLLSendData(1, 0, 255, 5000, \"Kanalname\") returned with the x87 control word 0x1340, the caller had 0x1372"},
          {"host-floating-point-state", "fail", "take the runtime's floating-point step"},
          {"road-send-data", "pass", "every call returned normally"}},
         false},
        // Its window stays behind as well.
        {"broken_windowdivides.dll",
         {{"host-floating-point-state", "fail",
           "20 ms of the message loop after DLLShow raised a floating-point exception"},
          {"host-floating-point-state", "fail", "the kit's forms around window procedures"}},
         true},
        {"broken_leaves.dll",
         {{"nothing-left-after-unload", "fail", "window class \"BrokenLeftover\""},
          {"nothing-left-after-unload", "fail", "a timer"},
          {"nothing-left-after-unload", "fail", "1 thread(s) still running"},
          {"nothing-left-after-unload", "fail", "1 window(s)"}},
         false},
        {"broken_offthread.dll", {{"callbacks-on-host-thread", "fail", "CallbackSetDLLValue on thread 0x"}}, false},
        // The panel worked over each control's whole range, a failure named with the control and the position.
        {"broken_throwsabove9.dll",
         {{"messages-to-host", "fail",
           "working the plugin's panel: track bar 1 (0..20) moved to position 10 failed in the plugin's window "
           "procedure: platform exception 0xE04B4954 \"Stufe 10 gibt es nicht\""}},
         false},
        {"broken_grandrange.dll",
         {{"messages-to-host", "fail",
           "track bar 1 (0..1000) moved to position 265: MSG_GRAND_MASTER Data1 is 265, outside the catalogue's range 0..255"}},
         false},
        {"broken_workercallback.dll",
         {{"callbacks-on-host-thread", "fail", "CallbackSendMessage on thread 0x"}},
         false},
        {"broken_postsquit.dll", {{"host-queue-clean", "fail", "DLLDestroy left WM_QUIT in the host's queue"}}, false},
        // What a plugin was lent for one call and kept: each poisoned once its
        // call has returned, named with the later call or turn that touched it.
        {"--only array-pointer-kept broken_keepsarray.dll",
         {{"array-pointer-kept", "fail",
           "DLLSendData(1, 0, 255, 0, \"Kanal\") read the array in Data1 of DLLSendMessage(14, array [144, 60, 100], "
           "array [144, 60, 100]) after that call had returned: the plugin kept the pointer"}},
         false},
        {"--only array-pointer-kept broken_paintsarray.dll",
         {{"array-pointer-kept", "fail",
           "window procedure wrote the array in Data2 of DLLSendMessage(MSG_NEW, integer 1, array [144, 60, 100]) after "
           "that call had returned"}},
         false},
        {"--only text-pointer-kept broken_paintstext.dll",
         {{"text-pointer-kept", "fail",
           "window procedure read the text \"Neue Show\" of DLLSendMessage(MSG_NEW, text \"Neue Show\", one-byte 0) "
           "after that call had returned"}},
         false},
        // A message sent from an entry point is judged as one from the panel.
        {"--only road-messages-to-host broken_grandsenddata.dll",
         {{"road-messages-to-host", "fail",
           "during DLLSendData(1, 0, 255, 5000, name of 9 characters): MSG_GRAND_MASTER Data1 is 1000, outside the "
           "catalogue's range 0..255"}},
         false},
        {"broken_writesarray.dll",
         {{"lent-array-intact", "fail", "array in Data1 had element 0 set to 0 (was 144)"},
          {"failures-as-platform-exceptions", "fail", "element 0 set to 0 (was 144)"}},
         false},
        {"broken_destroysarray.dll",
         {{"lent-array-intact", "fail", "array in Data1 was destroyed by the plugin"},
          {"failures-as-platform-exceptions", "fail", "was destroyed by the plugin"}},
         false},
        {"broken_deepstack.dll",
         {{"stack-within-reserve", "fail", "DLLSendMessage(MSG_PLUGINSCENE_EDIT, text GUID, one-byte 0) overflowed the stack"},
          {"road-send-message", "fail", "fault 0xC00000FD"}},
         false},
        {"broken_leaveshooks.dll",
         {{"nothing-left-after-unload", "fail", "a message hook (WH_GETMESSAGE, SetWindowsHookExA): UnhookWindowsHookEx it"},
          {"nothing-left-after-unload", "fail", "a vectored exception handler (AddVectoredExceptionHandler)"}},
         false},
        {"broken_unterminated.dll",
         {{"texts-before-create", "fail", "DLLGetVersion returned an unterminated text: 4 readable bytes (\"v1.0\") and no NUL"},
          {"texts-stable", "fail", "unterminated text"}},
         false},
        {"broken_stackname.dll",
         {{"texts-before-create", "fail", "DLLGetName returned a text on the stack"}, {"texts-stable", "fail", "on the stack"}},
         false},
        // The plugin's own free of the block, inside the call, names it at every reading.
        {"broken_freedname.dll",
         {{"texts-before-create", "fail", "DLLGetName returned a text in a heap block that was already freed before the call returned (the call gave the block to free)"},
          // Which reading shows it first depends on what the heap wrote into the freed block.
          {"texts-stable", "fail", "returned a text in a heap block that was already freed"}},
         false},
        {"broken_keepsname.dll",
         {{"name-pointer-kept", "fail", "DLLIsSending read the name \"Kanal 2\" of DLLSendData(2, 0, 255, 0, \"Kanal 2\") after that call had returned: the plugin kept the pointer"}},
         false},
        {"broken_readslastname.dll",
         {{"name-pointer-kept", "fail", "read the name \"Kanal"}, {"name-block-tail", "fail", "the plugin kept the pointer"}},
         false},
        {"broken_doublerelease.dll",
         {{"text-block-count", "fail", "its count is 0 instead of 1: a double release"}, {"text-block-count", "fail", "and 9 more like it"}},
         false},
        // Written without the kit's runtime: the platform refuses the free of the checker's block silently.
        {"broken_freestexttwice.dll",
         {{"text-block-count", "fail", "DLLSendMessage(MSG_NEW, text \"Neue Show\", one-byte 0) the block of \"Neue Show\" in Data1: its count is 0 instead of 1 and the plugin gave the block to HeapFree: released twice by hand"},
          {"failures-as-platform-exceptions", "fail", "and the plugin gave the block to HeapFree"}},
         false},
        {"broken_destroyscopytwice.dll",
         {{"lent-array-intact", "fail", "DLLSendMessage(14, array [144, 60, 100], array [144, 60, 100]) its copy of the array in Data1 was destroyed twice (SafeArrayDestroy, then VariantClear)"},
          {"failures-as-platform-exceptions", "fail", "DLLSendMessage(MSG_NEW, array [144, 60, 100], one-byte 0) its copy of the array in Data1 was destroyed twice"}},
         false},
        // Its only sending control is a push button: the checker must press it.
        {"broken_buttononly.dll",
         {{"messages-to-host", "fail", "MSG_BEAT_IMPULSE Data1 is integer, the catalogue says boolean"}},
         false},
        // The recorder fixtures copy the whole name block on purpose (their
        // tests read back what a host passed), which the name checks catch.
        {"fx_identify_lower.dll",
         {{"plugin-kind", "fail", "letter case"}, {"road-identify", "fail", "letter case"},
          {"name-count-zero", "fail", "went past the count byte"}, {"name-block-tail", "fail", "past the NUL"}},
         false},
        {"fx_identify_blank.dll",
         {{"plugin-kind", "fail", "blanks"}, {"road-identify", "fail", "blanks"},
          {"name-count-zero", "fail", "went past the count byte"}, {"name-block-tail", "fail", "past the NUL"}},
         false},
        // What a guest leaves of the host's process and thread: each fixture
        // changes one thing in one entry point and leaves it (guest_keeps.dll,
        // among the good plugins, changes all of them and puts each back).
        {"guest_filter.dll", {{"exception-filter-kept", "fail", "DLLCreate left the unhandled-exception filter 0x"}}, false},
        // The host's two initialisations: its own, and the input method's on the thread's first focus.
        {"guest_couninit.dll",
         {{"com-apartment-kept", "fail", "DLLDestroy left the thread's COM apartment a single-threaded apartment initialised once, the host had it initialised 2 times"}},
         false},
        {"guest_mta.dll",
         {{"com-apartment-kept", "fail", "DLLCreate left the thread's COM apartment the multi-threaded apartment"}},
         false},
        {"guest_folder.dll", {{"current-folder-kept", "fail", "DLLShow left the current folder \"C:\\windows\", the host had \""}}, false},
        {"guest_dllfolder.dll",
         {{"dll-folder-kept", "fail", "DLLCreate left the DLL search folder (SetDllDirectory) \"C:\\windows\\temp\", the host had none"}},
         false},
        {"guest_path.dll", {{"environment-kept", "fail", "DLLStart left the environment block with \"PATH=C:\\guest\\bin;"}}, false},
        {"guest_threadlocale.dll", {{"thread-locale-kept", "fail", "DLLCreate left the thread locale 0x0407"}}, false},
        {"guest_crtlocale.dll",
         {{"c-runtime-locale-kept", "fail", "left the locale of msvcrt.dll \"LC_COLLATE=C;LC_CTYPE=C;LC_MONETARY=C;LC_NUMERIC=German_Germany.1252;LC_TIME=C\", the host had \"C\""}},
         false},
        {"guest_errormode.dll", {{"error-mode-kept", "fail", "DLLCreate left the error mode 0x00000001, the host had 0x00008003"}}, false},
        {"guest_priority.dll", {{"thread-priority-kept", "fail", "left the priority of the host's thread 2, the host had 0"}}, false},
        {"guest_affinity.dll", {{"thread-affinity-kept", "fail", "DLLStart left the processor affinity of the host's thread 0x"}}, false},
        {"guest_console.dll", {{"console-kept", "fail", "DLLShow left the console window 0x"}}, false},
        {"guest_clipboard.dll",
         {{"clipboard-closed", "fail", "DLLShow left the clipboard open on the host's thread, the host had it closed"}},
         false},
        // The host's handles, its main window and the focus: each fixture
        // alone on the rows of the host's process, and a subclass given back
        // in DLLDestroy, which passes.
        {"--only com-apartment-kept guest_extracominit.dll",
         {{"com-apartment-kept", "fail", "DLLCreate left the thread's COM apartment a single-threaded apartment initialised 3 times, the host had it initialised 2 times"}},
         false},
        {"--only host-handles-kept guest_closesstdout.dll",
         {{"host-handles-kept", "fail", "DLLStart left the host's handles: standard output 0x"}, {"host-handles-kept", "fail", "(File) closed"}},
         false},
        {"--only host-handles-kept guest_stdhandle.dll",
         {{"host-handles-kept", "fail", "DLLCreate left the host's handles: standard output 0x"}, {"host-handles-kept", "fail", "(File), the host had 0x"}},
         false},
        {"--only host-window-kept guest_subclass.dll",
         {{"host-window-kept", "fail", "DLLCreate left the host's main window subclassed: window procedure 0x"},
          {"host-window-kept", "fail", ", still after DLLDestroy"}},
         false},
        {"--only host-window-kept guest_killstimer.dll",
         {{"host-window-kept", "fail", "DLLDestroy left the host's main window without the host's timer, the host had it running"}},
         false},
        {"--only host-window-kept guest_subclassback.dll",
         {{"host-window-kept", "pass", "the host's main window, its window procedure, class and timer as the host had them after DLLDestroy and the unload"}},
         false},
        {"--only focus-kept guest_takesfocus.dll",
         {{"focus-kept", "fail", "DLLSendData(1, 0, 255, 5000, \"Kanalname\") left the focus with window 0x"}, {"focus-kept", "fail", "made the active window"}},
         false},
        {"fx_identify_null.dll", {{"texts-before-create", "fail", "DLLIdentify returned null"}}, true},
        {"fx_fault.dll", {{"road-create", "fail", "fault 0xC0000005 \"access violation at 0x"}}, true},
        {"plugincheck.exe", {{"file-is-x86-dll", "fail", "a program, not a DLL"}}, true},
        // The host's memory and time: a write above the arguments, a heap
        // overrun named in the call that did it, the plugin's own end of the
        // process and a wait under the loader lock named as such, and calls
        // too slow for a host's frame.
        {"broken_writescallerstack.dll",
         {{"caller-stack-kept", "fail",
           "DLLSendData(1, 0, 255, 5000, \"Kanalname\") returned with the caller's stack written at +0 bytes above the arguments"}},
         false},
        {"broken_heapoverrun.dll",
         {{"road-send-data", "crashed",
           "heap corrupted during DLLSendData(2, 255, 0, 0, name of 254 characters); HeapValidate found msvcrt.dll's heap broken"},
          {"name-block-tail", "skipped", "not run: needs DLLSendData, which crashed (see road-send-data)"}},
         false},
        {"broken_exitsprocess.dll",
         {{"road-destroy", "crashed", "the plugin called ExitProcess(0x00000000) during DLLDestroy; a plugin is a guest"},
          {"caller-stack-kept", "skipped", "not run: needs DLLDestroy, which crashed (see road-destroy)"}},
         true},
        {"broken_loaderwait.dll",
         {{"library-loads", "crashed",
           "DllMain waited under the loader lock (no processor time for 500 ms) during LoadLibrary; DllMain runs under the loader lock"}},
         true},
        {"slow_calls.dll",
         {{"send-data-time", "fail", "of 512 DLLSendData calls fit into one frame (512 calls at 44 frames a second have 22.7 ms)"}},
         false},
    };
    return cases;
}

// Rows that no fixture can make fail, and why.
const std::vector<std::pair<std::string, std::string>> kNoFixture = {
    {"runtime-imports", "only ever a warning: a DLL that imports a compiler runtime still loads where it lies beside it"},
};

void ExpectReport(const FixtureCase& c) {
    SCOPED_TRACE(c.arguments);
    CheckerRun run = RunChecker(c.arguments);
    ASSERT_FALSE(run.checks.empty()) << run.output;
    bool fails = std::any_of(c.expected.begin(), c.expected.end(), [](const Expected& e) { return std::string(e.status) != "pass"; });
    EXPECT_EQ(run.exitCode, fails ? 1u : 0u) << run.output;
    // A case with --only reports the rows it chose and those they need.
    if (std::string(c.arguments).compare(0, 7, "--only ") != 0)
        EXPECT_EQ(run.checks.size(), CheckCatalogue().size()) << "a row is missing\n" << run.output;
    for (const Expected& e : c.expected) {
        auto found = run.checks.find(e.check);
        ASSERT_NE(found, run.checks.end()) << e.check << "\n" << run.output;
        EXPECT_EQ(found->second.status, e.status) << e.check << ": " << found->second.reason;
        EXPECT_NE(found->second.reason.find(e.reasonPart), std::string::npos) << e.check << ": " << found->second.reason;
    }
    if (c.othersMayFail) return;
    for (const auto& [name, check] : run.checks) {
        bool listed = false;
        for (const Expected& e : c.expected) listed |= name == e.check;
        if (!listed) {
            EXPECT_TRUE(Tolerated(check.status)) << name << " " << check.status << ": " << check.reason;
        }
    }
}

}  // namespace

TEST(CheckerOnGoodPlugins, EveryCheckPasses) {
    for (const char* dll : kGoodPlugins) {
        CheckerRun run = RunChecker(dll);
        EXPECT_EQ(run.checks.size(), CheckCatalogue().size()) << dll;
        EXPECT_EQ(run.exitCode, 0u) << dll << "\n" << run.output;
        for (const auto& [name, check] : run.checks) {
            bool nothingToJudge = kSendsNothing.count(dll) && kChecksOfCallbacks.count(name);
            EXPECT_EQ(check.status, nothingToJudge ? "skipped" : "pass") << dll << " " << name << ": " << check.reason;
        }
    }
}

// The recorder fixtures keep the contract but for the name block, which
// they copy whole on purpose: every other row passes on them, every row
// reported.
TEST(CheckerOnGoodPlugins, TheRecorderFixturesPassAllButTheNameRows) {
    const std::set<std::string> copiesNames = {"name-count-zero", "name-block-tail"};
    for (const char* dll : kRecorderFixtures) {
        CheckerRun run = RunChecker(dll);
        EXPECT_EQ(run.checks.size(), CheckCatalogue().size()) << dll << "\n" << run.output;
        for (const auto& [name, check] : run.checks) {
            if (copiesNames.count(name)) continue;
            EXPECT_TRUE(Tolerated(check.status)) << dll << " " << name << ": " << check.reason;
        }
    }
}

namespace {

// One test per fixture, so that ctest can run them in several entries side by
// side (cmake/KitTests.cmake); each fixture is still checked in full.
class BrokenPlugin : public testing::TestWithParam<size_t> {};

// The fixture's file name: the last word of its arguments.
std::string FixtureFile(const std::string& arguments) { return arguments.substr(arguments.rfind(' ') + 1); }

// The fixture's file name as the test's name.
std::string FixtureName(const testing::TestParamInfo<size_t>& info) {
    std::string name = FixtureFile(BrokenCases()[info.param].arguments);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) name.resize(name.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

TEST_P(BrokenPlugin, EachRuleIsCaughtWithItsReason) { ExpectReport(BrokenCases()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(CheckerOnBrokenPlugins, BrokenPlugin, testing::Range<size_t>(0, BrokenCases().size()),
                         FixtureName);

// Only the row's own judgement proves it can fail: a crash, a hang or a skip
// is the checker's harness speaking, not the row.
TEST(CheckerOnBrokenPlugins, EveryRowHasAFixtureThatFailsItOrAReasonWhyNone) {
    // Collects the names of rows with proof: those with a "fail" entry in the table, then those
    // with a written reason in kNoFixture. For example runtime-imports enters by its reason, and
    // keeps-ebx by broken_changesebx.dll, not by its "hung" entries.
    std::set<std::string> proved;
    for (const FixtureCase& c : BrokenCases())
        for (const Expected& e : c.expected)
            if (std::string(e.status) == "fail") proved.insert(e.check);
    for (const auto& [name, reason] : kNoFixture) proved.insert(name);
    // Walks the catalogue and not the table, so a newly added row fails here until it has a
    // fixture or a reason.
    for (const CheckInfo& info : CheckCatalogue())
        EXPECT_TRUE(proved.count(info.name)) << info.name << " has no fixture that its own judgement fails";
}

// Uses a limit of 1 second where the table uses 2, and the reason must say 1000 ms: the option's
// value has to reach both the limit and the message.
TEST(CheckerOnBrokenPlugins, AHangIsReportedWithinTheCallLimitAndTheRestStillRuns) {
    CheckerRun run = RunChecker("--call-timeout 1 broken_hangs.dll");
    // Reading through [] gives an empty row when the name is missing. Its status then differs from
    // "hung", so the expectation fails with no need for a lookup first.
    EXPECT_EQ(run.checks["road-show"].status, "hung");
    EXPECT_NE(run.checks["road-show"].reason.find("no return within 1000 ms"), std::string::npos)
        << run.checks["road-show"].reason;
    // None of these four is among the rows that the table lists as hung for this DLL. Their "pass"
    // shows that the checker went on calling the plugin after it had ended the hanging call.
    for (const char* later : {"road-send-data", "road-send-message", "road-destroy", "stack-bytes"})
        EXPECT_EQ(run.checks[later].status, "pass") << later << ": " << run.checks[later].reason;
}

// A user reads the plugin's box for 3 s, past the call limit: the box's time
// is the user's, and DLLCreate is no hang.
TEST(CheckerOnBoxes, ABoxTheUserReadsLongerThanTheCallLimitIsNoHang) {
    CheckerRun run = RunChecker("--call-timeout 2 --only road-create user_box.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.checks["road-create"].status, "pass") << run.checks["road-create"].reason;
    EXPECT_NE(run.output.find("Bitte lesen"), std::string::npos) << run.output;
}

TEST(CheckerOnBrokenPlugins, AStackOverAQuarterOfTheHostsIsAWarningWithTheCallAndItsSize) {
    // Limited to two rows so that the exit code speaks for them alone. The exit code must be 0
    // even though one of them ends in a warning.
    CheckerRun run = RunChecker("--only road-send-message,stack-within-reserve broken_widestack.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    const ReportedCheck& check = run.checks["stack-within-reserve"];
    EXPECT_EQ(check.status, "warning") << check.reason;
    // The text stops after the leading digits 40, so the exact use may vary a little with the
    // build or the platform.
    EXPECT_NE(check.reason.find("DLLSendMessage(MSG_PLUGINSCENE_EDIT, text GUID, one-byte 0) used 40"), std::string::npos)
        << check.reason;
    // A quarter of 1024 KB is 256 KB. Above that the row warns; it fails once the stack really
    // overflows, which broken_deepstack.dll shows.
    EXPECT_NE(check.reason.find("more than a quarter of a host's 1024 KB"), std::string::npos) << check.reason;
}

TEST(CheckerFilters, ChooseWhatRunsAndBringWhatIsNeeded) {
    // A skipped check's calls are not made: the hang is never entered.
    CheckerRun skipped = RunChecker(
        "--skip road-show,nothing-left-after-unload,messages-to-host,host-callback-fails,text-pointer-kept,name-pointer-kept,array-pointer-kept,keeps-*,direction-flag-clear,"
        "exception-chain-kept,x87-stack-empty,caller-stack-kept,host-floating-point-state,exception-filter-kept,com-apartment-kept,"
        "current-folder-kept,dll-folder-kept,environment-kept,thread-locale-kept,c-runtime-locale-kept,error-mode-kept,"
        "thread-priority-kept,thread-affinity-kept,console-kept,clipboard-closed,host-handles-kept,host-window-kept,"
        "focus-kept broken_hangs.dll");
    EXPECT_EQ(skipped.exitCode, 0u) << skipped.output;
    EXPECT_EQ(skipped.checks.count("road-show"), 0u);
    EXPECT_EQ(skipped.checks["road-destroy"].status, "pass");
    EXPECT_EQ(skipped.output.find("\"status\": \"hung\""), std::string::npos) << skipped.output;

    CheckerRun needed = RunChecker("--only bool-in-al demoplugin.dll");
    EXPECT_EQ(needed.exitCode, 0u) << needed.output;
    EXPECT_EQ(needed.checks["bool-in-al"].status, "pass") << needed.output;
    EXPECT_EQ(needed.checks["road-destroy"].status, "pass");
    EXPECT_NE(needed.output.find("\"needed_by\": \"bool-in-al\""), std::string::npos) << needed.output;
    EXPECT_EQ(needed.checks.count("road-send-message"), 0u);
    EXPECT_EQ(needed.checks.count("file-is-x86-dll"), 0u);

    CheckerRun unmet = RunChecker("--only road-identify --skip road-create demoplugin.dll");
    EXPECT_EQ(unmet.checks["road-identify"].status, "skipped");
    EXPECT_NE(unmet.checks["road-identify"].reason.find("needs road-create, which the filters left out"),
              std::string::npos)
        << unmet.checks["road-identify"].reason;
}

TEST(CheckerFilters, AnUnknownNameIsAnErrorThatNamesTheNearest) {
    const struct {
        const char* arguments;
        const char* nearest;
    } cases[] = {
        {"--only bool-in-AL demoplugin.dll", "the nearest are bool-in-al"},
        {"--skip road-shwo demoplugin.dll", "the nearest are road-show"},
        {"--only nosuch-* demoplugin.dll", ""},
    };
    for (const auto& c : cases) {
        CheckerRun run = RunChecker(c.arguments);
        EXPECT_EQ(run.exitCode, 2u) << c.arguments;
        EXPECT_TRUE(run.checks.empty()) << c.arguments;
        EXPECT_NE(run.output.find("no check is called"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.nearest), std::string::npos) << run.output;
    }
}

namespace {

// A copy of a good DLL, cut short or with its headers changed.
std::string WriteAltered(const char* name, size_t keepBytes, bool sixtyFourBit) {
    std::string folder = hosttext::ProgramFolder();
    std::FILE* in = std::fopen((folder + "minimalplugin.dll").c_str(), "rb");
    std::vector<unsigned char> bytes(1 << 20);
    bytes.resize(in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0);
    if (in) std::fclose(in);
    if (sixtyFourBit && bytes.size() > 0x40) {
        uint32_t pe = bytes[0x3C] | bytes[0x3D] << 8;
        bytes[pe + 4] = 0x64;  // machine 0x8664
        bytes[pe + 5] = 0x86;
        bytes[pe + 24] = 0x0B;  // optional header magic 0x20B
        bytes[pe + 25] = 0x02;
    }
    bytes.resize(std::min(bytes.size(), keepBytes));
    std::FILE* out = std::fopen((folder + name).c_str(), "wb");
    if (out) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return name;
}

}  // namespace

// Files that cannot be judged as plugins: a missing one, a folder, a program, a DLL that refuses
// to load and the two altered copies. Each must give exit code 1, as a failed check does, and not
// the 2 of a bad command line.
TEST(CheckerOnBadInput, EachIsOneClearLineAndExitOne) {
    // The copies are written before the loop, since the last two cases name them.
    WriteAltered("altered_truncated.dll", 700, false);
    WriteAltered("altered_x64.dll", 1 << 20, true);
    struct Case {
        const char* file;
        const char* reasonPart;
    } cases[] = {
        {"nosuch.dll", "nosuch.dll"},
        {"..\\bin", ""},
        {"plugincheck.exe", "a program, not a DLL"},
        {"broken_refusesload.dll", "LoadLibrary refused the file (error 1114"},
        {"altered_truncated.dll", ""},
        {"altered_x64.dll", "machine 0x8664, not i386"},
    };
    for (const Case& c : cases) {
        CheckerRun run = RunCheckerText(c.file);
        EXPECT_EQ(run.exitCode, 1u) << c.file << "\n" << run.output;
        // Counts only lines with text in them: a line that starts with its own newline adds
        // nothing, so a message followed by a blank line still counts as 1.
        size_t lines = 0;
        for (size_t at = 0; at < run.output.size(); at = run.output.find('\n', at) + 1) lines += run.output[at] != '\n';
        EXPECT_EQ(lines, 1u) << c.file << "\n" << run.output;
        // The prefix "plugincheck: " is 13 characters long. Since only one line is allowed, this
        // pins how that line begins.
        EXPECT_EQ(run.output.compare(0, 13, "plugincheck: "), 0) << run.output;
        EXPECT_NE(run.output.find(c.reasonPart), std::string::npos) << run.output;
    }
}

// One run writes every format at once; validate_reports.py (run by CTest on
// the Linux side after this test) checks their structure.
TEST(CheckerReports, OneRunWritesEveryFormat) {
    for (const char* dll : {"broken_bool", "demoplugin"}) {
        std::string stem = std::string("reports_") + dll;
        std::string folder = hosttext::ProgramFolder();
        for (const char* extension : {".json", ".xml", ".sarif", ".github"}) std::remove((folder + stem + extension).c_str());
        std::string root = std::string(dll) == "broken_bool" ? "--source-root .. " : "";
        CheckerRun run = RunCheckerText(root + "--format json --output " + stem + ".json --format junit --output " + stem +
                                        ".xml --format sarif --output " + stem + ".sarif --format github --output " +
                                        stem + ".github --format text " + dll + ".dll");
        EXPECT_EQ(run.exitCode, std::string(dll) == "broken_bool" ? 1u : 0u) << run.output;
        EXPECT_NE(run.output.find("summary: "), std::string::npos) << run.output;
        for (const char* extension : {".json", ".xml", ".sarif", ".github"}) {
            std::FILE* written = std::fopen((folder + stem + extension).c_str(), "rb");
            EXPECT_NE(written, nullptr) << stem << extension;
            if (written) std::fclose(written);
        }
    }
    CheckerRun twoOnStdout = RunCheckerText("--format json --format sarif demoplugin.dll");
    EXPECT_EQ(twoOnStdout.exitCode, 2u);
    EXPECT_NE(twoOnStdout.output.find("more than one format on standard output"), std::string::npos);
}

// A report that cannot be written is an error of the command line (exit 2),
// found before the checks run, never a failed check (exit 1).
TEST(CheckerReports, EveryUsageOrOutputErrorExitsTwo) {
    struct Case {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--format json --output nosuchfolder\\checks.json demoplugin.dll", "cannot write the json report to nosuchfolder"},
        {"--format sarif --output nosuchfolder\\checks.sarif broken_bool.dll", "cannot write the sarif report to"},
        {"--soak 10 --format json --output nosuchfolder\\soak.json demoplugin.dll", "cannot write the json report"},
        {"--soak 10 --format sarif demoplugin.dll", "--soak writes one report, text or json"},
        {"--view road.session --format json", "--view writes one page: --format html"},
        {"--view road.session demoplugin.dll", "--view shows a session and runs no plugin"},
        {"--format yaml demoplugin.dll", "unknown format \"yaml\""},
        {"--output checks.json demoplugin.dll", "follows no --format"},
        {"--call-timeout 0 demoplugin.dll", "--call-timeout needs a whole number"},
        {"--nosuch demoplugin.dll", "unknown option --nosuch"},
        // The children's options are no user's.
        {"--group road demoplugin.dll", "unknown option --group"},
        {"--output-ring 12 demoplugin.dll", "unknown option --output-ring"},
    };
    for (const Case& c : cases) {
        CheckerRun run = RunCheckerText(c.arguments);
        EXPECT_EQ(run.exitCode, 2u) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find("summary:"), std::string::npos) << c.arguments << ": the checks ran\n" << run.output;
    }
}

// The runtime's message quoted from the plugin is code page 1252; the text
// report on a pipe is ASCII with the character kept as its code point, the
// JSON report UTF-8.
TEST(CheckerReports, AQuotedUmlautIsAsciiInTheTextReportAndUtf8InJson) {
    CheckerRun text = RunCheckerText("--only failures-as-platform-exceptions broken_cppthrow.dll");
    EXPECT_NE(text.output.find("Ung\\u00FCltige Typumwandlung"), std::string::npos) << text.output;
    EXPECT_TRUE(std::all_of(text.output.begin(), text.output.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << text.output;
    CheckerRun json = RunCheckerText("--format json --only failures-as-platform-exceptions broken_cppthrow.dll");
    EXPECT_NE(json.output.find("Ung\xC3\xBCltige Typumwandlung"), std::string::npos) << json.output;
}

TEST(CheckerReports, VerboseDecodesEveryCallbackWithTheCatalogueNames) {
    CheckerRun run = RunCheckerText("--verbose --only messages-to-host demoplugin.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    // The text ends right after "integer ", so the value itself may be anything. What counts is
    // that the message number was turned into its catalogue name and the type was named.
    EXPECT_NE(run.output.find("CallbackSendMessage(MSG_GRAND_MASTER, integer "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", one-byte 0)"), std::string::npos) << run.output;
    // The same run without --verbose must not show the callback. This proves that the lines come
    // from the option and are not part of the normal text report.
    EXPECT_EQ(RunCheckerText("--only messages-to-host demoplugin.dll").output.find("CallbackSendMessage("), std::string::npos);
    // A callback from a thread of the plugin's names that thread.
    CheckerRun offThread = RunCheckerText("--verbose --only callbacks-on-host-thread broken_offthread.dll");
    // The exit code is left alone here, because this fixture breaks the very row that was chosen.
    // The number after 0x changes from run to run and is not compared.
    EXPECT_NE(offThread.output.find("CallbackSetDLLValue(1) on thread 0x"), std::string::npos) << offThread.output;
    EXPECT_NE(offThread.output.find(", not the host's 0x"), std::string::npos) << offThread.output;
}

// Looks only for the rows of the table, never for times, which depend on the machine.
TEST(CheckerBench, PrintsEachEntryPointAgainstAnEmptyCallOfItsShape) {
    CheckerRun run = RunCheckerText("--bench minimalplugin.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    for (const char* row : {"| DLLSendData | ", "| DLLSendMessage, text values", "| DLLGetName | "})
        EXPECT_NE(run.output.find(row), std::string::npos) << row << "\n" << run.output;
    // A file that cannot be loaded gives the same exit code with --bench as it does without.
    EXPECT_EQ(RunCheckerText("--bench nosuch.dll").exitCode, 1u);
}

namespace {

// A figure of the soak's JSON ("key": value), or -1.
long long SoakFigure(const std::string& output, const std::string& key) {
    // The quotes and the colon are part of the search, so a key that is only the end or the
    // beginning of a longer one does not match.
    size_t at = output.find("\"" + key + "\": ");
    // The 4 covers two quotes, the colon and the blank: for steps the pattern is 5 + 4 = 9
    // characters long, and the number starts right after it. The -1 for a missing key fails both
    // kinds of test used below, above 0 and equal to 0.
    return at == std::string::npos ? -1 : std::atoll(output.c_str() + at + key.size() + 4);
}

}  // namespace

// The seeds and the breaches one test each, so that ctest can run them in
// several entries side by side (cmake/KitTests.cmake).
class DemopluginSoak : public testing::TestWithParam<int> {};

TEST_P(DemopluginSoak, PassesItsSeedAt3000Steps) {
    const int seed = GetParam();
    CheckerRun run = RunCheckerText("--soak 3000 --seed " + std::to_string(seed) + " --format json demoplugin.dll");
    EXPECT_EQ(run.exitCode, 0u) << "seed " << seed << "\n" << run.output;
    EXPECT_NE(run.output.find("\"ok\": true"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(CheckerSoak, DemopluginSoak, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int>& info) { return "seed" + std::to_string(info.param); });

namespace {

struct SoakBreach {
    const char* dll;
    const char* figure;  // must be above 0
    const char* jsonPart;  // and, where given, this in the report
};

const SoakBreach kSoakBreaches[] = {
    {"broken_leaksmessage.dll", "heapGrowth", nullptr},
    {"broken_keepstext.dll", "textBlockErrors", nullptr},
    {"broken_lateback.dll", "callbacksAfterDestroy", nullptr},
    // Wine counts no GDI objects: the checker counts them by the plugin's own imports.
    {"broken_brushes.dll", "guiObjectGrowth", "\"guiTopMakerName\": \"CreateSolidBrush\""},
    {"broken_offthread.dll", "callbacksOffThread", nullptr},
    // Called back from its own thread while the host goes on: counted, and never answered from there.
    {"broken_workercallback.dll", "callbacksOffThread", nullptr},
    {"broken_grandrange.dll", "messagesOffCatalogue", nullptr},
    // A broken processor state is counted, and the probe's repair keeps
    // the soak's own code running: no crash.
    {"broken_direction.dll", "stateBreaches", nullptr},
    {"broken_x87left.dll", "stateBreaches", nullptr},
    {"broken_changesedi.dll", "stateBreaches", nullptr},
    // A word left changed counts as a state breach in the steps under
    // either word.
    {"broken_unmasks.dll", "stateBreaches", nullptr},
};

void PrintTo(const SoakBreach& breach, std::ostream* out) { *out << breach.dll; }

class SoakOnBroken : public testing::TestWithParam<SoakBreach> {};

std::string BreachName(const testing::TestParamInfo<SoakBreach>& info) {
    std::string name = info.param.dll;
    return name.substr(0, name.find('.'));
}

}  // namespace

TEST_P(SoakOnBroken, EachBreachFailsAt3000Steps) {
    const SoakBreach& c = GetParam();
    CheckerRun run = RunCheckerText(std::string("--soak 3000 --format json ") + c.dll);
    EXPECT_EQ(run.exitCode, 1u) << c.dll << "\n" << run.output;
    EXPECT_GT(SoakFigure(run.output, c.figure), 0) << c.dll << " " << c.figure << "\n" << run.output;
    EXPECT_EQ(SoakFigure(run.output, "crashes"), 0) << c.dll << "\n" << run.output;
    EXPECT_NE(run.output.find("\"reproduce\": \"plugincheck --soak 3000 --seed 1 "), std::string::npos) << run.output;
    if (c.jsonPart) {
        EXPECT_NE(run.output.find(c.jsonPart), std::string::npos) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(CheckerSoak, SoakOnBroken, testing::ValuesIn(kSoakBreaches), BreachName);

TEST(CheckerSoak, TheTextReportNamesTheBreachAndHowToReproduceIt) {
    EXPECT_NE(RunCheckerText("--soak 3000 broken_brushes.dll").output.find("of them from CreateSolidBrush; delete each object"),
              std::string::npos);
    CheckerRun text = RunCheckerText("--soak 3000 broken_lateback.dll");
    EXPECT_NE(text.output.find("first breach before step 0, in the start"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("reproduce: plugincheck --soak 3000 --seed 1 "), std::string::npos) << text.output;
    // A callback from a thread of the plugin's is named as such, with the thread, whatever follows it.
    CheckerRun offThread = RunCheckerText("--soak 3000 broken_workercallback.dll");
    EXPECT_NE(offThread.output.find("off the host's thread); the first: CallbackSendMessage on thread 0x"), std::string::npos)
        << offThread.output;
}

// The soak runs about every other step under the host's word 0x1372: a
// plugin that divides by zero is caught there, counted as a fault, and the
// soak goes on to its end; the masked word alone would never show it.
TEST(CheckerSoak, DrawsTheHostsWordForItsSteps) {
    // Here a fault is what is wanted, so crashes must be above 0, the reverse of the breach cases
    // above.
    CheckerRun run = RunCheckerText("--soak 3000 --format json broken_dividesbyzero.dll");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_GT(SoakFigure(run.output, "crashes"), 0) << run.output;
    // The steps figure counts more than the number asked for; the slow_calls.dll test sees 5000
    // for --soak 3000. A soak that gave up at its first fault would stay at or below 3000.
    EXPECT_GT(SoakFigure(run.output, "steps"), 3000) << "the soak ran to its end\n" << run.output;
}

TEST(CheckerSoak, AFailingSoakIsShrunkToASessionThatFailsAgain) {
    std::string folder = hosttext::ProgramFolder();
    std::remove((folder + "plugincheck-replay-seed2.session").c_str());
    CheckerRun soak = RunCheckerText("--soak 3000 --seed 2 broken_keepstext.dll");
    EXPECT_EQ(soak.exitCode, 1u) << soak.output;
    size_t at = soak.output.find("shrunk to ");
    ASSERT_NE(at, std::string::npos) << soak.output;
    EXPECT_LE(std::atoi(soak.output.c_str() + at + 10), 20) << soak.output;
    EXPECT_NE(soak.output.find("DLLSendMessage("), std::string::npos) << soak.output;
    EXPECT_NE(soak.output.find("replay: plugincheck --replay "), std::string::npos) << soak.output;
    // The shrunk steps as a session, recorded through pluginrecorder.dll: the
    // replay judges each call as the soak did.
    CheckerRun replay = RunCheckerText("--replay plugincheck-replay-seed2.session broken_keepstext.dll");
    EXPECT_EQ(replay.exitCode, 1u) << replay.output;
    EXPECT_NE(replay.output.find("fail     session-contract"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("after the call instead of 1"), std::string::npos) << replay.output;
    CheckerRun good = RunCheckerText("--replay plugincheck-replay-seed2.session broken_none.dll");
    EXPECT_EQ(good.exitCode, 0u) << good.output;
    EXPECT_NE(good.output.find("pass     session-contract"), std::string::npos) << good.output;
}

// Every call and turn of the soak is timed on its own: a plugin that takes
// 3 ms a call passes the soak, which judges no frame, with eight checkers
// soaking it side by side.
TEST(CheckerSoak, ASlowCorrectPluginPassesWithEightRunsSideBySide) {
    // Sized before the first thread starts. Each thread writes only its own element and the vector
    // never grows, so no lock is needed and the references stay valid.
    std::vector<CheckerRun> runs(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i)
        threads.emplace_back([&runs, i] {
            // The index is captured by value because the loop changes its own i while the threads
            // run. Seeds are i + 1, so the eight runs use 1 to 8.
            runs[i] = RunCheckerText("--soak 3000 --seed " + std::to_string(i + 1) + " --format json slow_calls.dll");
        });
    // The results may only be read after the joins, and a std::thread destroyed while still
    // joinable would end the whole test program.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].exitCode, 0u) << "seed " << i + 1 << "\n" << runs[i].output;
        EXPECT_NE(runs[i].output.find("\"ok\": true"), std::string::npos) << runs[i].output;
        // An exact figure, so a run cut short fails even if it says ok. The count includes more
        // than the 3000 steps asked for; whoever changes what the soak counts has to change this
        // number too.
        EXPECT_EQ(SoakFigure(runs[i].output, "steps"), 5000) << runs[i].output;
    }
}

// The hang does not sit in an entry point but in a window procedure reached through the message
// loop. The report must name that turn, and the JSON must still be written after the checker ended
// the call.
TEST(CheckerSoak, AHangInTheWindowProcedureIsReportedInItsTurn) {
    CheckerRun run = RunCheckerText("--call-timeout 2 --soak 3000 --format json broken_windowhangs.dll");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    // The text stops before the step's number, since which step meets the hang is not part of the
    // demand.
    EXPECT_NE(run.output.find("hung: no return within 2000 ms, ended by the checker during step "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(": a turn of the message loop"), std::string::npos) << run.output;
}

// A row that names a file this build does not make fails here: it would pass
// on a file an earlier build left in the folder, or fail elsewhere with no
// word of the name.
TEST(CheckerFixtureTables, EveryRowNamesAFileThisBuildMakes) {
    const std::set<std::string> built(std::begin(kBuiltFiles), std::end(kBuiltFiles));
    std::vector<std::string> named(kSendsNothing.begin(), kSendsNothing.end());
    named.insert(named.end(), std::begin(kGoodPlugins), std::end(kGoodPlugins));
    named.insert(named.end(), std::begin(kRecorderFixtures), std::end(kRecorderFixtures));
    for (const FixtureCase& c : BrokenCases()) named.push_back(FixtureFile(c.arguments));
    for (const SoakBreach& breach : kSoakBreaches) named.push_back(breach.dll);
    for (const std::string& file : named)
        EXPECT_TRUE(built.count(file)) << file << ": no target of this build makes it (tests/fixtures/broken_plugins/rules/)";
}
