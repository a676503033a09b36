// The rules behind the checks, on facts made up for each case: the rows and
// the filters, near-miss export names, the PE verdict, argument bytes,
// booleans in AL, plugin kinds, what a crashed child's last words say, and
// where the call limit comes from.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "plugincheck/checks/callchecks.h"
#include "plugincheck/catalogue/checkcatalogue.h"
#include "plugincheck/catalogue/checkresult.h"
#include "plugincheck/contract/contractentries.h"
#include "plugincheck/checks/filechecks.h"
#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/child/grouprunner.h"
#include "plugincheck/cli/options.h"
#include "plugincheck/child/outputring.h"
#include "plugincheck/contract/pluginkind.h"
#include "plugincheck/catalogue/rowrunner.h"
#include "plugincheck/catalogue/sharedends.h"
#include "plugincheck/desktop/boxcost.h"
#include "plugincheck/report/report.h"
#include "plugincheck/report/textencoding.h"
#include "plugincheck/cli/selection.h"
#include "plugincheck/harness/hostrules.h"
#include "plugincheck/harness/plugincall.h"
#include "plugincheck/harness/pluginlibrary.h"
#include "plugincheck/harness/statewatch.h"

using namespace plugincheck;

// Each decoration is tried alone, so a failure names the one pattern that went wrong. The number
// after the @ counts argument bytes: DLLCreate@16 names the right entry but disagrees with the 20
// bytes of the contract, so its text must say so instead of just advising a rename.
TEST(NearMisses, FindsEachDecorationWithItsFix) {
    struct Case {
        const char* exported;
        const char* entry;
        const char* fixPart;
    } cases[] = {
        {"DLLSendData@20", "DLLSendData", "\"DLLSendData = DLLSendData@20\""},
        {"_DLLCreate@20", "DLLCreate", "undecorated"},
        {"_DLLIdentify", "DLLIdentify", "undecorated"},
        {"DllSendMessage", "DLLSendMessage", "case-sensitive"},
        {"DLLCreate@16", "DLLCreate", "contract has 20"},
    };
    for (const Case& c : cases) {
        // The list holds this one name and not the plain one beside it. That is why the miss
        // cannot be harmless here: a host that looks for the exact name would find nothing.
        std::vector<NearMiss> misses = FindNearMisses({c.exported});
        ASSERT_EQ(misses.size(), 1u) << c.exported;
        EXPECT_STREQ(misses[0].entry->name, c.entry) << c.exported;
        EXPECT_FALSE(misses[0].harmless) << c.exported;
        EXPECT_NE(misses[0].fix.find(c.fixPart), std::string::npos) << c.exported << ": " << misses[0].fix;
    }
}

TEST(NearMisses, NamesDecoratedByDllexportGetOneSummaryWithBothDefForms) {
    pereader::PeFacts facts;
    facts.exportNames = {"DLLCreate@20", "DLLStart@0", "DLLDestroy@0", "DLLIdentify@0", "DLLGetVersion@0",
                         "DLLGetName@0", "DLLShow@0", "DLLSendData@20", "DLLSendMessage@36"};
    Verdict verdict = CheckNearMisses(facts);
    EXPECT_EQ(verdict.status, CheckStatus::Fail);
    EXPECT_NE(verdict.reason.find("9 exports carry the @N suffix that __declspec(dllexport)"), std::string::npos)
        << verdict.reason;
    EXPECT_NE(verdict.reason.find("\"DLLSendMessage = DLLSendMessage@36\""), std::string::npos) << verdict.reason;
    EXPECT_NE(verdict.reason.find("(MSVC link)"), std::string::npos) << verdict.reason;
    EXPECT_EQ(verdict.reason.find("is not found under"), std::string::npos) << "one sentence, not nine: " << verdict.reason;
    std::vector<NearMiss> one = FindNearMisses({"DLLSendData@20"});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].fix.find("drop dllexport"), std::string::npos) << one[0].fix;
    EXPECT_NE(one[0].fix.find("\"DLLSendData\" (MSVC link)"), std::string::npos) << one[0].fix;
}

TEST(NearMisses, ExactNamesAndStrangersAreNoMisses) {
    EXPECT_TRUE(FindNearMisses({"DLLCreate", "DLLSendData", "FixtureRecord", "DLLCreateEx"}).empty());
    std::vector<NearMiss> duplicate = FindNearMisses({"DLLShow", "DLLShow@0"});
    ASSERT_EQ(duplicate.size(), 1u);
    EXPECT_TRUE(duplicate[0].harmless);
    pereader::PeFacts facts;
    facts.exportNames = {"DLLShow", "DLLShow@0"};
    EXPECT_EQ(CheckNearMisses(facts).status, CheckStatus::Warning);
}

namespace {
pereader::PeFacts Headers(uint16_t machine, uint16_t optionalMagic, uint16_t characteristics) {
    pereader::PeFacts facts;
    facts.machine = machine;
    facts.optionalMagic = optionalMagic;
    facts.characteristics = characteristics;
    return facts;
}
}  // namespace

TEST(FileVerdict, NamesWhatIsWrongWithTheImage) {
    pereader::PeFacts dll = Headers(0x014C, 0x010B, 0x2102);
    EXPECT_EQ(CheckX86Dll(dll).status, CheckStatus::Pass);
    pereader::PeFacts x64 = Headers(0x8664, 0x020B, 0x2022);
    EXPECT_NE(CheckX86Dll(x64).reason.find("32-bit x86"), std::string::npos);
    pereader::PeFacts program = Headers(0x014C, 0x010B, 0x0102);
    EXPECT_NE(CheckX86Dll(program).reason.find("not a DLL"), std::string::npos);
    pereader::PeFacts runtime = dll;
    runtime.importedDlls = {"KERNEL32.dll", "libstdc++-6.dll"};
    EXPECT_EQ(CheckRuntimeImports(runtime).status, CheckStatus::Warning);
    runtime.importedDlls = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll"};
    EXPECT_EQ(CheckRuntimeImports(runtime).status, CheckStatus::Pass);
}

namespace {
// Builds the record of a call that came back, with the bytes the plugin took off the stack and the
// raw EAX. The members not given start out empty, so tests for crashes or traces change the record
// afterwards.
LoggedCall Returned(Entry entry, int bytes, uint32_t eax) {
    LoggedCall call{entry, InfoOf(entry).name, {}, {}};
    call.outcome.returned = true;
    call.outcome.bytesRemoved = bytes;
    call.outcome.eax = eax;
    return call;
}
}  // namespace

TEST(CallJudgements, StackBytesAgainstTheContract) {
    EXPECT_EQ(JudgeStackBytes({Returned(Entry::DLLSendData, 20, 0), Returned(Entry::DLLShow, 0, 0)}).status,
              CheckStatus::Pass);
    // DLLSendData takes 20 bytes of arguments. A function that removes none of them left the
    // cleaning up to its caller, which is how cdecl works, so the reason can name the convention
    // and not just the number.
    Verdict wrongConvention = JudgeStackBytes({Returned(Entry::DLLSendData, 0, 0)});
    EXPECT_EQ(wrongConvention.status, CheckStatus::Fail);
    EXPECT_NE(wrongConvention.reason.find("cdecl"), std::string::npos);
    // 32 instead of 36 is one 4-byte argument too few. A partial match counts as a failure just as
    // removing nothing does.
    EXPECT_EQ(JudgeStackBytes({Returned(Entry::DLLSendMessage, 32, 0)}).status, CheckStatus::Fail);
    // No calls means no evidence, and that must not look like a pass.
    EXPECT_EQ(JudgeStackBytes({}).status, CheckStatus::Skipped);
}

// The low byte decides what the host reads: 0xA5C3E101 has 0x01 there and passes whatever lies
// above it. 0xA5C3E100 passes as well, although its second byte is not zero, so a nonzero AH with
// a zero AL is not enough for a failure by itself; 0x00000100 and 0x0000FF00 fail because nothing
// but AH is set.
TEST(CallJudgements, BooleansAreReadFromAlOnly) {
    struct Case {
        uint32_t eax;
        CheckStatus expected;
    } cases[] = {
        {0x00000001, CheckStatus::Pass},    {0xA5C3E101, CheckStatus::Pass},     // upper bits are undefined
        {0xA5C3E100, CheckStatus::Pass},    {0x00000000, CheckStatus::Pass},     // false
        {0x00000100, CheckStatus::Fail},    {0x0000FF00, CheckStatus::Fail},     // true in AH
        {0x010000FF, CheckStatus::Warning}, {0x000000FF, CheckStatus::Warning},  // true, but not 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeBooleans({Returned(Entry::DLLDestroy, 0, c.eax)}).status, c.expected) << std::hex << c.eax;
}

// The limit itself still passes and one byte more warns. With the 1024 KB that the overflow text
// below gives for a host's thread, that is 262144 bytes against 262145.
TEST(CallJudgements, StackDepthAgainstAQuarterOfTheHostsReserve) {
    struct Case {
        size_t used;
        CheckStatus expected;
    } cases[] = {{0, CheckStatus::Pass}, {kHostStackReserve / 4, CheckStatus::Pass}, {kHostStackReserve / 4 + 1, CheckStatus::Warning}};
    for (const Case& c : cases) {
        LoggedCall call = Returned(Entry::DLLSendMessage, 36, 0);
        call.traces.stackUsed = c.used;
        // The deep call stands second, behind a harmless one, so a rule that looked at the first
        // call alone would not get through.
        EXPECT_EQ(JudgeStackDepth({Returned(Entry::DLLShow, 0, 0), call}).status, c.expected) << c.used;
    }
    // A call that never came back. No stack use is entered for it, so the failure has to be
    // recognised from the exception code and must outrank the mere warning for deep use.
    LoggedCall overflowed = Returned(Entry::DLLSendMessage, 0, 0);
    overflowed.outcome.returned = false;
    overflowed.outcome.failure.code = EXCEPTION_STACK_OVERFLOW;
    Verdict verdict = JudgeStackDepth({Returned(Entry::DLLShow, 0, 0), overflowed});
    EXPECT_EQ(verdict.status, CheckStatus::Fail);
    EXPECT_NE(verdict.reason.find("DLLSendMessage overflowed the stack: a host's thread has 1024 KB"), std::string::npos)
        << verdict.reason;
}

TEST(CallJudgements, EveryMessageLeftOnTheThreadIsNamedWithItsCall) {
    EXPECT_EQ(JudgeThreadQueue({Returned(Entry::DLLShow, 0, 0)}).status, CheckStatus::Pass);
    LoggedCall destroy = Returned(Entry::DLLDestroy, 0, 1), show = Returned(Entry::DLLShow, 0, 0);
    destroy.traces.threadMessages = {WM_QUIT};
    // WM_APP lies above WM_USER, so WM_APP+1 is also WM_USER+31745. The expected text holds if the
    // higher base is tried first.
    show.traces.threadMessages = {WM_USER + 5, WM_APP + 1};
    // The calls are passed in the order they are expected in the reason: messages of one call are
    // joined by commas, calls by semicolons.
    Verdict verdict = JudgeThreadQueue({show, destroy});
    EXPECT_EQ(verdict.status, CheckStatus::Fail);
    EXPECT_NE(verdict.reason.find("DLLShow left WM_USER+5, WM_APP+1; DLLDestroy left WM_QUIT in the host's queue"),
              std::string::npos)
        << verdict.reason;
}

TEST(PluginKinds, NearMissesOfTheKindTexts) {
    EXPECT_EQ(KindOf("Input"), PluginKind::Program);
    EXPECT_EQ(KindOf("Output"), PluginKind::Output);
    // The kind text is compared exactly, without trimming or folding case. The empty text is no
    // kind either.
    for (const char* text : {"input", "OUTPUT", "Input ", " Output", ""}) EXPECT_EQ(KindOf(text), PluginKind::None) << text;
    // KindOf gives the same None for all of these, so WhyNoKind looks again for the likely slip,
    // letter case or blanks, before it says that the text names no kind.
    EXPECT_NE(WhyNoKind("input").find("letter case"), std::string::npos);
    EXPECT_NE(WhyNoKind("Input ").find("blanks"), std::string::npos);
    EXPECT_NE(WhyNoKind("Lamp").find("names no plugin kind"), std::string::npos);
}

TEST(GroupProtocol, AnOpenStageAndTheRuntimesLastWordsNameTheCrash) {
    GroupReport report = ParseGroupOutput({
        "@stage road-create", "@result road-create\x1fpass\x1f" "created\x1f" "DLLCreate\x1f" "12", "@stage road-show",
        "@call DLLShow", "@box plugincheck\x1fHallo"});
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].status(), CheckStatus::Pass);
    EXPECT_EQ(report.results[0].durationMs, 12);
    EXPECT_EQ(report.openStage, "road-show");
    EXPECT_EQ(report.lastCall, "DLLShow");
    ASSERT_EQ(report.openBoxes.size(), 1u);
    EXPECT_EQ(report.openBoxes[0].text, "Hallo");
    // The runtime's last words come on the plugin's standard error, apart from the protocol.
    ChildOutcome ended;
    ended.exitCode = 3;
    ended.output = {"terminate called after throwing an instance of 'X'", "  what():  kaputt"};
    std::string reason = CrashReason(ended, 30000, 2000, report);
    EXPECT_NE(reason.find("during DLLShow"), std::string::npos) << reason;
    EXPECT_NE(reason.find("C++ exception"), std::string::npos) << reason;
    EXPECT_NE(reason.find("kaputt"), std::string::npos) << reason;
    // What the plugin printed last is quoted as its output.
    ChildOutcome printed;
    printed.exitCode = 1;
    printed.output = {"@result road-show\x1fpass", "bye"};
    std::string quoted = CrashReason(printed, 30000, 2000, report);
    EXPECT_NE(quoted.find("the plugin's last output: \"@result road-show?pass bye\""), std::string::npos) << quoted;
    ChildOutcome timedOut;
    timedOut.timedOut = true;
    EXPECT_NE(CrashReason(timedOut, 5000, 2000, report).find("no answer within 5 s"), std::string::npos);
    ChildOutcome hung;
    hung.hungCall = "DLLSendData(1, 0, 255, 5000, name of 9 characters)";
    std::string hungReason = CrashReason(hung, 30000, 2000, GroupReport());
    EXPECT_NE(hungReason.find("no return within 2000 ms"), std::string::npos) << hungReason;
    EXPECT_NE(hungReason.find("during DLLSendData(1, 0, 255, 5000"), std::string::npos) << hungReason;
    EXPECT_EQ(EndStatus(hung), CheckStatus::Hung);
    EXPECT_EQ(EndStatus(ended), CheckStatus::Crashed);
}

TEST(GroupProtocol, ACrashAfterACallReturnedIsNotBlamedOnThatCall) {
    // The @returned line closes the call but keeps its name, so the reason can still say where the
    // child had got to without blaming the call.
    GroupReport afterReturn = ParseGroupOutput({"@stage road-show", "@call DLLShow", "@returned"});
    EXPECT_FALSE(afterReturn.callOpen);
    std::string reason = CrashReason(ChildOutcome(), 30000, 2000, afterReturn);
    EXPECT_NE(reason.find("after the return of DLLShow"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("during DLLShow"), std::string::npos) << reason;
    // Calls nest when a callback calls in again: the open ones are named outermost first.
    GroupReport nested = ParseGroupOutput({"@stage soak", "@call step 7: a click on a check box", "@call step 7: DLLSendData",
                                           "@returned", "@call step 7: DLLSendMessage"});
    EXPECT_TRUE(nested.callOpen);
    EXPECT_EQ(nested.lastCall, "step 7: a click on a check box > step 7: DLLSendMessage");
}

TEST(CallWatchdog, TimesEveryOpenCallAndTheSilenceBetweenThem) {
    struct Step {
        unsigned long at;
        const char* line;  // null: only the time passes
        bool overdue, silent;
    };
    struct Case {
        const char* what;
        unsigned long silenceLimit;
        std::vector<Step> steps;
    } cases[] = {
        {"slow calls, each within the limit", 0,
         {{0, "@call A", false, false}, {1500, "@returned", false, false}, {1600, "@call B", false, false},
          {3500, nullptr, false, false}, {3590, "@returned", false, false}, {9000, nullptr, false, false}}},
        {"an inner call that returned does not restart the outer one's clock", 0,
         {{0, "@call outer", false, false}, {1000, "@call inner", false, false}, {1100, "@returned", false, false},
          {2001, nullptr, true, false}}},
        {"a hang in the inner call", 0,
         {{0, "@call outer", false, false}, {100, "@call inner", false, false}, {2101, nullptr, true, false}}},
        {"a new stage closes what the last one left open", 0,
         {{0, "@call A", false, false}, {10, "@stage next", false, false}, {5000, nullptr, false, false}}},
        {"a box of the plugin's stands open on its user's time, not the call's", 0,
         {{0, "@call DLLCreate", false, false}, {100, "@box Broken\x1f" "Bitte lesen", false, false},
          {3000, nullptr, false, false}, {3100, "@boxgone", false, false}, {5000, nullptr, false, false},
          {5001, nullptr, true, false}}},
        {"a box that does not close when answered is the call's hang", 0,
         {{0, "@call DLLCreate", false, false}, {100, "@box Broken\x1f" "Bitte lesen", false, false},
          {100 + kBoxCloseLimitMs, nullptr, false, false}, {101 + kBoxCloseLimitMs, nullptr, true, false}}},
        {"silence between calls", 30000,
         {{0, "@call A", false, false}, {10, "@returned", false, false}, {29000, nullptr, false, false},
          {30011, nullptr, false, true}}},
    };
    for (const Case& c : cases) {
        CallWatchdog watchdog(2000, c.silenceLimit);
        watchdog.Start(0);
        for (const Step& step : c.steps) {
            if (step.line) watchdog.OnLine(step.line, step.at);
            EXPECT_EQ(watchdog.CallOverdue(step.at), step.overdue) << c.what << " at " << step.at;
            EXPECT_EQ(watchdog.Silent(step.at), step.silent) << c.what << " at " << step.at;
            // The checker sleeps that long: it wakes at the first moment a limit is passed, not before.
            unsigned long due = watchdog.MsUntilDue(step.at);
            auto passed = [&](unsigned long at) { return watchdog.CallOverdue(at) || watchdog.Silent(at); };
            if (step.overdue || step.silent) {
                EXPECT_EQ(due, 0u) << c.what << " at " << step.at;
            } else if (due == INFINITE) {
                EXPECT_FALSE(passed(step.at + 100000)) << c.what << " at " << step.at;
            } else {
                EXPECT_FALSE(passed(step.at + due - 1)) << c.what << " at " << step.at;
                EXPECT_TRUE(passed(step.at + due)) << c.what << " at " << step.at;
            }
        }
    }
    CallWatchdog watchdog(2000);
    watchdog.OnLine("@call DLLShow", 0);
    watchdog.OnLine("@call CallbackSendMessage", 5);
    EXPECT_EQ(watchdog.openCall(), "DLLShow > CallbackSendMessage");
}

// A call on a slow desktop (every window that hides waits for a window
// manager) is given the allowance; past the limit before the desktop was
// measured, it waits for the measurement instead of being called hung.
TEST(CallWatchdog, GivesACallOnASlowDesktopItsAllowance) {
    std::atomic<long> boxCost{kBoxCostUnknown};
    CallWatchdog watchdog(2000);
    watchdog.WatchDesktop(&boxCost);
    watchdog.OnLine("@call DLLDestroy", 0);
    EXPECT_FALSE(watchdog.CallOverdue(2500));
    EXPECT_GT(watchdog.MsUntilDue(2500), 0u);
    boxCost = 2100;
    EXPECT_FALSE(watchdog.CallOverdue(2000 + kSlowDesktopAllowanceMs));
    EXPECT_TRUE(watchdog.CallOverdue(2001 + kSlowDesktopAllowanceMs));
    boxCost = 15;
    EXPECT_TRUE(watchdog.CallOverdue(2500));
    EXPECT_EQ(SlowDesktopNote(15), "");
    std::string note = SlowDesktopNote(2100);
    EXPECT_NE(note.find("2100 ms"), std::string::npos) << note;
    EXPECT_NE(note.find("\"HKCU\\Software\\Wine\\X11 Driver\" /v Managed /d N"), std::string::npos) << note;
    EXPECT_NE(SlowDesktopHint(2100).find("Managed=N or run a window manager"), std::string::npos);
}

// One cause, one row: the first row that ended in a call keeps the hang or
// crash; later rows that ended the same way in the same call are not run.
TEST(SharedEnds, TheFirstRowCarriesTheEndAndTheOthersNameIt) {
    struct Row {
        const char* name;
        CheckStatus status;
        const char* endedIn;
        CheckStatus folded;
        const char* reasonPart;
    } rows[] = {
        {"road-show", CheckStatus::Hung, "DLLShow", CheckStatus::Hung, "own"},
        {"road-send-data", CheckStatus::Pass, "", CheckStatus::Pass, "own"},
        {"text-pointer-kept", CheckStatus::Hung, "DLLShow", CheckStatus::Skipped, "not run: needs DLLShow, which hung (see road-show)"},
        {"name-count-zero", CheckStatus::Crashed, "DLLShow", CheckStatus::Crashed, "own"},
        {"keeps-ebx", CheckStatus::Hung, "DLLSendData", CheckStatus::Hung, "own"},
        {"keeps-esi", CheckStatus::Hung, "DLLSendData", CheckStatus::Skipped, "not run: needs DLLSendData, which hung (see keeps-ebx)"},
        {"keeps-edi", CheckStatus::Crashed, "", CheckStatus::Crashed, "own"},
        {"keeps-ebp", CheckStatus::Crashed, "", CheckStatus::Crashed, "own"},
        {"direction-flag-clear", CheckStatus::Crashed, "DLLShow", CheckStatus::Skipped,
         "not run: needs DLLShow, which crashed (see name-count-zero)"},
    };
    std::vector<CheckResult> results;
    for (const Row& row : rows) {
        CheckResult r;
        r.name = row.name;
        r.verdict = MakeVerdict(row.status, "own");
        r.endedIn = row.endedIn;
        results.push_back(r);
    }
    FoldSharedEnds(results);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].status(), rows[i].folded) << rows[i].name;
        EXPECT_NE(results[i].verdict.reason.find(rows[i].reasonPart), std::string::npos) << rows[i].name << ": " << results[i].verdict.reason;
    }
    EXPECT_TRUE(Summarise(results).failed());
}

TEST(TextReport, EveryCharacterPastAsciiIsItsCodePoint) {
    const struct {
        const char* ansi;  // code page 1252
        const char* ascii;
    } cases[] = {
        {"Kanal 1", "Kanal 1"},
        {"ung\xFCltig", "ung\\u00FCltig"},
        {"\x80 \xDF", "\\u20AC \\u00DF"},  // the euro sign is 1252's own, not Latin-1's
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AsciiText(c.ansi), c.ascii) << c.ansi;
}

// The call a child ended in, as the rows that share it are matched.
TEST(SharedEnds, TheCallAChildEndedInIsItsEntryPointOrTheMessageLoop) {
    const struct {
        const char* hungCall;
        const char* lastCall;
        bool callOpen;
        const char* endedIn;
    } cases[] = {
        {"DLLSendData(1, 0, 255, 5000, name of 9 characters)", "", false, "DLLSendData"},
        {"DLLShow > CallbackSendMessage(MSG_X)", "", false, "DLLShow"},
        {"20 ms of the message loop after DLLShow", "", false, "the message loop"},
        {"", "DLLDestroy", true, "DLLDestroy"},
        {"", "DLLDestroy", false, ""},
        {"working the plugin's panel (keys, clicks and buttons)", "", false, "working the plugin's panel"},
    };
    for (const auto& c : cases) {
        ChildOutcome outcome;
        outcome.hungCall = c.hungCall;
        GroupReport report;
        report.lastCall = c.lastCall;
        report.callOpen = c.callOpen;
        EXPECT_EQ(EndedIn(outcome, report), c.endedIn) << c.hungCall << c.lastCall;
    }
}

// What a child wrote while a plugin had left the direction flag set under
// the checker's own code: its string copies ran backwards, and the line of a
// result no longer starts the line. The child still said it was done.
TEST(GroupProtocol, AResultLostOnTheWayIsReportedCrashedNotLeftOut) {
    // The length is given because the bytes hold zeros; built from the pointer alone, the string
    // would end after the first one.
    const std::string garbage("\x0c\0\0\0\0\0\0\0\0\0", 10);
    GroupReport report = ParseGroupOutput({
        "@stage road-create", "@result road-create\x1fpass\x1f" "created\x1f" "DLLCreate\x1f" "2",
        "@stage road-send-data", "@call DLLSendData(1, 0, 255, 5000, name of 9 characters)",
        garbage + "@call DLLSendData(1, 100, 255, 0, name of 9 characters)",
        garbage + "@result road-send-data\x1fpass\x1f" "every call returned normally\x1f" "6 calls\x1f" "0", "@done"});
    // The child's @done is read properly, so the end of the run gives no hint of the loss. The two
    // lines with garbage in front do not start with @ and land among the other lines, where
    // Unreported finds them.
    ASSERT_TRUE(report.done);
    ASSERT_EQ(report.results.size(), 1u);
    CheckResult lost = Unreported("road-send-data", report.otherLines);
    EXPECT_EQ(lost.name, "road-send-data");
    EXPECT_EQ(lost.status(), CheckStatus::Crashed);
    EXPECT_TRUE(FailsRun(lost.status()));
    EXPECT_NE(lost.verdict.reason.find("finished without a result for it; it wrote 2 line(s)"), std::string::npos)
        << lost.verdict.reason;
    // Ten question marks for the ten garbage bytes: each unprintable byte, zeros included, is
    // replaced so that the quoted line can be shown.
    EXPECT_NE(lost.verdict.reason.find("\"??????????@call DLLSendData(1, 100"), std::string::npos) << lost.verdict.reason;
}

// A child's lines reach the checker whole and in order, across the ring's
// end, in writes bigger than the ring and while the writer waits for room.
TEST(OutputRing, HandsOnEveryByteInOrderAcrossItsEndAndWhileFull) {
    OutputRing ring;
    std::string error;
    ASSERT_TRUE(ring.Create(error, 4096)) << error;
    // Writer and reader share this process here. The writing side still attaches through the text
    // of the handle argument, so that conversion is tested as well.
    ASSERT_TRUE(AttachOutputRing(ring.HandleArgument()));
    std::string sent;
    // The lines add up to 46890 bytes, more than eleven times the ring, so the data crosses its
    // end again and again.
    for (int i = 0; i < 2000; ++i) sent += "@call DLLSendData(" + std::to_string(i) + ")\n";
    std::thread writer([&] {
        // 5000 bytes do not fit into a ring of 4096, so this one write has to wait for the reader
        // halfway through. That is why the writer needs a thread of its own. The later pieces of
        // 700 bytes also do not divide the size evenly and end at ever different places.
        WriteToRing(sent.data(), 5000);
        for (size_t at = 5000; at < sent.size(); at += 700) WriteToRing(sent.data() + at, std::min<size_t>(700, sent.size() - at));
    });
    std::string got;
    // The difference of two unsigned tick counts stays right even when the counter wraps between
    // them.
    for (DWORD start = GetTickCount(); got.size() < sent.size() && GetTickCount() - start < 10000;) {
        ring.Drain(got);
        Sleep(1);
    }
    // The writer uses the attached ring until its last byte, so it must have ended before the ring
    // is detached.
    writer.join();
    DetachOutputRing();
    EXPECT_EQ(got.size(), sent.size());
    // Compared as a plain truth value, so a failure prints one sentence and not both strings in
    // full.
    EXPECT_TRUE(got == sent) << "the bytes came out of order";
    EXPECT_FALSE(WriteToRing("@done\n", 6)) << "written after the detach";
    EXPECT_FALSE(AttachOutputRing("12x"));
    EXPECT_FALSE(AttachOutputRing(""));
    // A power of two divides the range of an unsigned counter evenly, so positions go on without a
    // jump when it wraps; 3000 does not.
    EXPECT_FALSE(OutputRing().Create(error, 3000)) << "a size the counters do not wrap with";
}

// The child's process may write over the ring's header (the plugin runs
// there): the checker reads nothing it does not bound by its own copies,
// and says the ring was overwritten.
TEST(OutputRing, AHeaderWrittenOverIsSeenAndNothingIsReadThroughIt) {
    struct Scribble {
        const char* what;
        size_t offset;
        uint32_t value;
    } scribbles[] = {
        {"the written count far past the size", 0, 0x7FFFFFF0u},
        {"the taken count", 4, 12345u},
        {"the size", 12, 0x40000000u},
    };
    for (const Scribble& s : scribbles) {
        OutputRing ring;
        std::string error;
        ASSERT_TRUE(ring.Create(error, 4096)) << error;
        ASSERT_TRUE(AttachOutputRing(ring.HandleArgument()));
        ASSERT_TRUE(WriteToRing("@stage road-create\n", 19));
        std::string got;
        ring.Drain(got);
        EXPECT_EQ(got, "@stage road-create\n");
        EXPECT_FALSE(ring.overwritten());
        // As the plugin would: through a view of its own on the handle.
        HANDLE mapping = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(std::stoul(ring.HandleArgument())));
        char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        std::memcpy(view + s.offset, &s.value, sizeof s.value);
        UnmapViewOfFile(view);
        got.clear();
        ring.Drain(got);
        EXPECT_TRUE(ring.overwritten()) << s.what;
        EXPECT_TRUE(got.empty()) << s.what << ": " << got.size() << " bytes read";
        DetachOutputRing();
    }
}

// The host's two floating-point words are judged together, in the
// floating-point row; every other rule has a row of its own in the state group.
TEST(CheckRows, EveryProcessorStateRuleHasItsRow) {
    std::set<std::string> rows;
    for (const StateRuleInfo& info : StateRules()) {
        const CheckInfo* row = FindCheck(info.check);
        ASSERT_NE(row, nullptr) << info.check;
        // The two floating-point words share a row, so they are left out of the set: the second
        // would look like a duplicate.
        const bool word = info.rule == StateRule::X87ControlWord || info.rule == StateRule::Mxcsr;
        EXPECT_STREQ(row->group, word ? "fpstate" : "state") << info.check;
        if (!word) {
            EXPECT_TRUE(rows.insert(info.check).second) << "two rules on one row: " << info.check;
        }
    }
    size_t stateRows = 0;
    // The comparison adds 0 or 1 per row. Together with the check for duplicates above, equal
    // totals mean that rules and state rows match one to one.
    for (const CheckInfo& info : CheckCatalogue()) stateRows += std::string(info.group) == "state";
    EXPECT_EQ(rows.size(), stateRows) << "a state row without its rule";
}

// The rules of the host's process and their texts are two tables in one
// order: each rule has its row in group "hostprocess", and every row its rule.
TEST(CheckRows, EveryHostProcessRuleHasItsRowAndItsOwnTexts) {
    std::set<std::string> rows, harms;
    for (const HostRuleInfo& info : HostRules()) {
        const CheckInfo* row = FindCheck(info.check);
        ASSERT_NE(row, nullptr) << info.check;
        EXPECT_STREQ(row->group, "hostprocess") << info.check;
        EXPECT_TRUE(rows.insert(info.check).second) << "two rules on one row: " << info.check;
        EXPECT_STREQ(row->why, TextsOf(info.rule).harm) << info.check;
        EXPECT_TRUE(harms.insert(TextsOf(info.rule).harm).second) << "texts shared: " << info.check;
        EXPECT_EQ(&RuleInfo(info.rule), &info) << info.check;
    }
    size_t hostRows = 0;
    for (const CheckInfo& info : CheckCatalogue()) hostRows += std::string(info.group) == "hostprocess";
    EXPECT_EQ(rows.size(), hostRows) << "a host process row without its rule";
}

// The scopes of the host's rules read a call's kind from its name, as the
// road, the soak and a replayed session name their calls.
TEST(HostRules, ACallsKindComesFromItsName) {
    const struct {
        std::string call;
        HostCallKind kind;
    } cases[] = {
        {"DLLDestroy", HostCallKind::Ending},
        {kUnloadCall, HostCallKind::Ending},
        {"line 40 (call DLLDestroy)", HostCallKind::Ending},
        {"DLLShow", HostCallKind::UsersWork},
        {"DLLConfigure", HostCallKind::UsersWork},
        {"DLLAbout", HostCallKind::UsersWork},
        {"line 7 (call DLLShow)", HostCallKind::UsersWork},
        {std::string(kWorkingThePanel) + ": track bar 1 (0..255)", HostCallKind::UsersWork},
        {kKeyOnThePanel, HostCallKind::UsersWork},
        {kClickOnThePanel, HostCallKind::UsersWork},
        {std::string(kUsersWork) + " at line 9 (user click Button1)", HostCallKind::UsersWork},
        {"DLLSendData(1, 0, 255, 5000, \"Kanalname\")", HostCallKind::Other},
        {"DLLSendMessage(MSG_NEW, integer 1, one-byte 0)", HostCallKind::Other},
        {"line 12 (call DLLSendData 1 0 255 0 Kanal)", HostCallKind::Other},
        {"20 ms of the message loop after DLLShow", HostCallKind::Other},
        {"a turn of the message loop (the plugin's window procedures)", HostCallKind::Other},
        {"20 ms of the message loop after DLLDestroy", HostCallKind::Other},
        {kLoadCall, HostCallKind::Loading},
        {"DLLCreate", HostCallKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(KindOfCall(c.call)), static_cast<int>(c.kind)) << c.call;
}

// Each rule broken alone after a call that kept everything: the rule sees
// it, and so does the quick test that spares a recorded show the table.
TEST(StateRules, EveryBreachPassesTheQuickTest) {
    using probes::ProcessorState;
    ProcessorState kept = {};
    kept.ebx = probes::kSentinelEbx;
    kept.esi = probes::kSentinelEsi;
    kept.edi = probes::kSentinelEdi;
    kept.ebp = probes::kSentinelEbp;
    kept.exceptionChain = 0x0022FF00;
    kept.x87Control = 0x1372;
    kept.x87InUse = 0x01;  // a caller may call with a value on the stack
    kept.mxcsr = 0x1F80;
    struct Breach {
        StateRule rule;
        void (*apply)(ProcessorState&);
    };
    const Breach breaches[] = {
        {StateRule::Ebx, [](ProcessorState& s) { s.ebx = 0; }},
        {StateRule::Esi, [](ProcessorState& s) { s.esi ^= 1; }},
        {StateRule::Edi, [](ProcessorState& s) { s.edi = 0x10000; }},
        {StateRule::Ebp, [](ProcessorState& s) { s.ebp -= 4; }},
        {StateRule::DirectionFlag, [](ProcessorState& s) { s.directionFlag = true; }},
        {StateRule::ExceptionChain, [](ProcessorState& s) { s.exceptionChain -= 8; }},
        {StateRule::X87Stack, [](ProcessorState& s) { s.x87InUse = 0xFF; }},  // MMX without EMMS
        {StateRule::CallerStack, [](ProcessorState& s) { s.aboveArgumentsWritten = 1; }},
        {StateRule::X87ControlWord, [](ProcessorState& s) { s.x87Control = 0x037F; }},
        {StateRule::Mxcsr, [](ProcessorState& s) { s.mxcsr |= 0x20; }},
    };
    EXPECT_FALSE(staterules::MayBreakARule(kept, kept));
    ProcessorState statusOnly = kept;
    statusOnly.x87Status = 0x3800;  // no rule judges the status word
    EXPECT_FALSE(staterules::MayBreakARule(kept, statusOnly));
    for (const StateRuleInfo& info : StateRules()) {
        EXPECT_FALSE(info.broken(kept, kept)) << info.token;
        EXPECT_FALSE(info.broken(kept, statusOnly)) << info.token;
    }
    std::set<StateRule> covered;
    for (const Breach& breach : breaches) {
        ProcessorState after = kept;
        breach.apply(after);
        const StateRuleInfo& info = RuleInfo(breach.rule);
        EXPECT_TRUE(info.broken(kept, after)) << info.token;
        EXPECT_TRUE(staterules::MayBreakARule(kept, after)) << info.token;
        covered.insert(breach.rule);
    }
    EXPECT_EQ(covered.size(), StateRules().size()) << "a rule without its breach in this table";
}

TEST(CheckGroups, EveryGroupThatLoadsThePluginHasItsPlaceInTheStartOrder) {
    const char* const order[] = {PLUGINCHECK_LONGEST_FIRST};
    for (size_t rank = 0; rank < std::size(order); ++rank) {
        EXPECT_NE(FindGroup(order[rank]), nullptr) << order[rank] << " is no group";
        // The rank must be the position in the list, so a name listed twice fails too: it cannot
        // have two ranks.
        EXPECT_EQ(StartRank(order[rank]), rank) << order[rank];
    }
    for (const CheckGroup& group : CheckGroups())
        if (group.runInChild != nullptr) {
            EXPECT_LT(StartRank(group.name), std::size(order)) << group.name << " is not ordered";
        }
    // An unknown name gets the rank after the last one and so sorts behind every group in the
    // list.
    EXPECT_EQ(StartRank("no such group"), std::size(order));
}

TEST(CheckRows, EveryRowIsNamedOnceSaysWhyAndItsCureAndNeedsOnlyEarlierRowsOfItsGroup) {
    std::set<std::string> seen;
    for (const CheckGroup& group : CheckGroups()) {
        std::set<std::string> earlier;
        for (const CheckInfo& info : group.checks) {
            EXPECT_TRUE(seen.insert(info.name).second) << info.name << " twice";
            EXPECT_STREQ(info.group, group.name);
            EXPECT_GT(std::strlen(info.description), 10u) << info.name;
            EXPECT_GT(std::strlen(info.why), 20u) << info.name << ": why a host needs it";
            EXPECT_GT(std::strlen(info.cure), 20u) << info.name << ": its cure";
            for (const std::string& need : info.needs) EXPECT_TRUE(earlier.count(need)) << info.name << " needs " << need;
            earlier.insert(info.name);
        }
    }
    EXPECT_EQ(seen.size(), CheckCatalogue().size());
}

TEST(CheckSelection, FiltersAddWhatIsNeededAndRefuseUnknownNames) {
    struct Case {
        std::vector<std::string> only, skip;
        std::vector<std::string> run, notRun;
        // Pairs of a needed row and the row that asked for it directly. bool-in-al brings in
        // road-destroy, which in turn brings in road-create, so road-create is credited to
        // road-destroy and not to the name on the command line.
        std::vector<std::pair<std::string, std::string>> neededBy;
    } cases[] = {
        {{"bool-in-al"}, {}, {"bool-in-al", "road-destroy", "road-create"}, {"road-show", "file-is-x86-dll"},
         {{"road-destroy", "bool-in-al"}, {"road-create", "road-destroy"}}},
        {{"road-identify"}, {"road-create"}, {"road-identify"}, {"road-create"}, {}},
        {{"road-*"}, {"road-show"}, {"road-create", "road-reload", "road-identify"}, {"road-show", "stack-bytes"}, {}},
        {{}, {"*"}, {}, {"file-is-x86-dll", "road-create"}, {}},
    };
    for (const Case& c : cases) {
        Selection selection;
        std::string error;
        ASSERT_TRUE(SelectChecks(c.only, c.skip, selection, error)) << error;
        // Skipping wins over needing: road-identify still runs when road-create was skipped by
        // name. No filter at all means every row, and skipping "*" then leaves an empty selection
        // that is still accepted.
        for (const std::string& name : c.run) EXPECT_TRUE(selection.run.count(name)) << name;
        for (const std::string& name : c.notRun) EXPECT_FALSE(selection.run.count(name)) << name;
        for (const auto& [need, by] : c.neededBy) EXPECT_EQ(selection.neededBy[need], by) << need;
    }
    Selection selection;
    std::string error;
    // One wrong name refuses the whole selection, even beside a good one. Names are matched by
    // case, but the suggestion finds the neighbour that differs in case alone.
    EXPECT_FALSE(SelectChecks({"stack-bytes", "bool-in-AL"}, {}, selection, error));
    EXPECT_NE(error.find("\"bool-in-AL\"; the nearest are bool-in-al"), std::string::npos) << error;
    // A pattern that matches no row is refused like an unknown name, on the skip side too, and is
    // quoted in the error.
    EXPECT_FALSE(SelectChecks({}, {"texts-*", "nothing-*x"}, selection, error));
    EXPECT_NE(error.find("\"nothing-*x\""), std::string::npos) << error;
}

TEST(CheckSelection, AnUnmetNeedSaysWhyItWasNotMet) {
    // The same plan gives three answers below, depending on the recorded status: none at all,
    // Hung, and Warning. A row that ended with a warning still meets the need, and the empty text
    // stands for that.
    RunPlan plan{{"road-identify"}, {"road-create"}};
    EXPECT_NE(UnmetNeed({"road-create"}, plan, {}).find("did not finish in an earlier run"), std::string::npos);
    EXPECT_NE(UnmetNeed({"road-create"}, RunPlan{}, {}).find("the filters left out"), std::string::npos);
    EXPECT_NE(UnmetNeed({"road-create"}, plan, {{"road-create", CheckStatus::Hung}}).find("ended as hung"),
              std::string::npos);
    EXPECT_EQ(UnmetNeed({"road-create"}, plan, {{"road-create", CheckStatus::Warning}}), "");
}

TEST(CheckResults, ALongListIsShortenedWithACountOfWhatWasLeftOut) {
    std::string many;
    for (int i = 1; i <= 40; ++i) AppendItem(many, "DLLSendMessage(" + std::to_string(i) + ") failed: fault 0xC0000005");
    struct Case {
        std::string list;
        size_t limit;
        std::string expected;  // empty: checked by its parts below
    } cases[] = {
        {"short; list", 400, "short; list"},
        {"a, b, c, d", 7, "a, b, c, and 1 more"},
        {"first; second; third", 12, "first; and 2 more"},
        {std::string(50, 'x'), 10, "xxxxxxxxxx..."},
        {many, 400, ""},
    };
    for (const Case& c : cases) {
        // Whole items are kept while they fit: "a, b, c" is exactly 7 characters and stays, while
        // "first; second" has 13 and loses its second item at a limit of 12. A single item with no
        // separator is cut at the limit instead.
        std::string shortened = ShortenedList(c.list, c.limit);
        if (!c.expected.empty()) {
            EXPECT_EQ(shortened, c.expected) << c.list;
            continue;
        }
        // The limit covers the kept items; the closing count comes on top, hence the allowance of
        // 20.
        EXPECT_LE(shortened.size(), c.limit + 20) << shortened;
        EXPECT_EQ(shortened.compare(0, 35, "DLLSendMessage(1) failed: fault 0xC"), 0) << shortened;
        size_t more = shortened.rfind("; and ");
        ASSERT_NE(more, std::string::npos) << shortened;
        // Skips the six characters of "; and "; atoi then stops at the blank before "more".
        int left = std::atoi(shortened.c_str() + more + 6);
        // Starts at one because the first item has no separator in front of it and the search
        // below does not see it. Kept and left out must add up to the 40 items.
        int kept = 1;
        for (size_t at = 0; (at = shortened.find("; DLLSendMessage(", at)) != std::string::npos; ++at) ++kept;
        EXPECT_EQ(kept + left, 40) << shortened;
    }
}

TEST(CallLimit, TheCommandLineThenTheEnvironmentThenTwoSeconds) {
    // The variable counts from 1 to 3600 seconds and must be digits alone; 0, 3601, "10s" and " 7"
    // all fall back to 2000 ms without an error. A limit on the command line wins over a valid
    // variable.
    struct Case {
        const char* environment;  // null: not set
        const char* callTimeout;  // null: no --call-timeout
        unsigned expectedMs;
    } cases[] = {
        {nullptr, nullptr, 2000}, {"10", nullptr, 10000}, {"1", nullptr, 1000},     {"3600", nullptr, 3600000},
        {"10", "3", 3000},        {nullptr, "3", 3000},   {"0", nullptr, 2000},     {"3601", nullptr, 2000},
        {"abc", nullptr, 2000},   {"10s", nullptr, 2000}, {"-5", nullptr, 2000},    {" 7", nullptr, 2000},
    };
    const char* const outer = std::getenv("ZEPHYRA_CALL_TIMEOUT");  // ctest gives the tests one
    // Copied at once, because the pointer from getenv may no longer hold after _putenv changes the
    // variable.
    const std::string kept = outer ? outer : "";
    for (const Case& c : cases) {
        const std::string assignment = std::string("ZEPHYRA_CALL_TIMEOUT=") + (c.environment ? c.environment : "");
        _putenv(assignment.c_str());  // "NAME=" removes it
        std::vector<std::string> arguments = {"plugincheck"};
        if (c.callTimeout) arguments.insert(arguments.end(), {"--call-timeout", c.callTimeout});
        arguments.push_back("demoplugin.dll");
        std::vector<char*> argv;
        // The pointers lead into the strings of the vector, so the list must be complete before
        // they are taken: a later insertion could move them.
        for (std::string& argument : arguments) argv.push_back(&argument[0]);
        Options options;
        std::string error;
        ASSERT_TRUE(ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(c.expectedMs, options.callTimeoutMs)
            << (c.environment ? c.environment : "(no variable)") << ", " << (c.callTimeout ? c.callTimeout : "-");
    }
    // Puts back the value from before the test for whatever runs next in this process. If there
    // was none, the empty assignment removes the variable again.
    _putenv((std::string("ZEPHYRA_CALL_TIMEOUT=") + kept).c_str());
}
