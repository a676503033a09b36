// The rules behind the checks, on facts made up for each case: the rows and
// the filters, near-miss export names, the PE verdict, argument bytes,
// booleans in AL, plugin kinds, and what a crashed child's last words say.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "callchecks.h"
#include "checkcatalogue.h"
#include "contractentries.h"
#include "filechecks.h"
#include "groupprotocol.h"
#include "grouprunner.h"
#include "pluginkind.h"
#include "rowrunner.h"
#include "selection.h"
#include "staterules.h"

using namespace plugincheck;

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
        std::vector<NearMiss> misses = FindNearMisses({c.exported});
        ASSERT_EQ(misses.size(), 1u) << c.exported;
        EXPECT_STREQ(misses[0].entry->name, c.entry) << c.exported;
        EXPECT_FALSE(misses[0].harmless) << c.exported;
        EXPECT_NE(misses[0].fix.find(c.fixPart), std::string::npos) << c.exported << ": " << misses[0].fix;
    }
}

TEST(NearMisses, NamesDecoratedByDllexportGetOneSummaryWithBothDefForms) {
    hostkit::PeFacts facts;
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
    hostkit::PeFacts facts;
    facts.exportNames = {"DLLShow", "DLLShow@0"};
    EXPECT_EQ(CheckNearMisses(facts).status, CheckStatus::Warning);
}

namespace {
hostkit::PeFacts Headers(uint16_t machine, uint16_t optionalMagic, uint16_t characteristics) {
    hostkit::PeFacts facts;
    facts.machine = machine;
    facts.optionalMagic = optionalMagic;
    facts.characteristics = characteristics;
    return facts;
}
}  // namespace

TEST(FileVerdict, NamesWhatIsWrongWithTheImage) {
    hostkit::PeFacts dll = Headers(0x014C, 0x010B, 0x2102);
    EXPECT_EQ(CheckX86Dll(dll).status, CheckStatus::Pass);
    hostkit::PeFacts x64 = Headers(0x8664, 0x020B, 0x2022);
    EXPECT_NE(CheckX86Dll(x64).reason.find("32-bit x86"), std::string::npos);
    hostkit::PeFacts program = Headers(0x014C, 0x010B, 0x0102);
    EXPECT_NE(CheckX86Dll(program).reason.find("not a DLL"), std::string::npos);
    hostkit::PeFacts runtime = dll;
    runtime.importedDlls = {"KERNEL32.dll", "libstdc++-6.dll"};
    EXPECT_EQ(CheckRuntimeImports(runtime).status, CheckStatus::Warning);
    runtime.importedDlls = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll"};
    EXPECT_EQ(CheckRuntimeImports(runtime).status, CheckStatus::Pass);
}

namespace {
LoggedCall Returned(Entry entry, int bytes, uint32_t eax) {
    LoggedCall call{entry, InfoOf(entry).name, {}};
    call.outcome.returned = true;
    call.outcome.bytesRemoved = bytes;
    call.outcome.eax = eax;
    return call;
}
}  // namespace

TEST(CallJudgements, StackBytesAgainstTheContract) {
    EXPECT_EQ(JudgeStackBytes({Returned(Entry::DLLSendData, 20, 0), Returned(Entry::DLLShow, 0, 0)}).status,
              CheckStatus::Pass);
    Verdict wrongConvention = JudgeStackBytes({Returned(Entry::DLLSendData, 0, 0)});
    EXPECT_EQ(wrongConvention.status, CheckStatus::Fail);
    EXPECT_NE(wrongConvention.reason.find("cdecl"), std::string::npos);
    EXPECT_EQ(JudgeStackBytes({Returned(Entry::DLLSendMessage, 32, 0)}).status, CheckStatus::Fail);
    EXPECT_EQ(JudgeStackBytes({}).status, CheckStatus::Skipped);
}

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

TEST(PluginKinds, NearMissesOfTheKindTexts) {
    EXPECT_EQ(KindOf("Input"), PluginKind::Program);
    EXPECT_EQ(KindOf("Output"), PluginKind::Output);
    for (const char* text : {"input", "OUTPUT", "Input ", " Output", ""}) EXPECT_EQ(KindOf(text), PluginKind::None) << text;
    EXPECT_NE(WhyNoKind("input").find("letter case"), std::string::npos);
    EXPECT_NE(WhyNoKind("Input ").find("blanks"), std::string::npos);
    EXPECT_NE(WhyNoKind("Lamp").find("names no plugin kind"), std::string::npos);
}

TEST(GroupProtocol, AnOpenStageAndTheRuntimesLastWordsNameTheCrash) {
    GroupReport report = ParseGroupOutput({
        "@stage road-create", "@result road-create\x1fpass\x1f" "created\x1f" "DLLCreate\x1f" "12", "@stage road-show",
        "@call DLLShow", "@box plugincheck\x1fHallo", "terminate called after throwing an instance of 'X'",
        "  what():  kaputt"});
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].status(), CheckStatus::Pass);
    EXPECT_EQ(report.results[0].durationMs, 12);
    EXPECT_EQ(report.openStage, "road-show");
    EXPECT_EQ(report.lastCall, "DLLShow");
    ASSERT_EQ(report.openBoxes.size(), 1u);
    EXPECT_EQ(report.openBoxes[0].text, "Hallo");
    ChildOutcome ended;
    ended.exitCode = 3;
    std::string reason = CrashReason(ended, 30000, 2000, report.lastCall, report.otherLines);
    EXPECT_NE(reason.find("during DLLShow"), std::string::npos) << reason;
    EXPECT_NE(reason.find("C++ exception"), std::string::npos) << reason;
    ChildOutcome timedOut;
    timedOut.timedOut = true;
    EXPECT_NE(CrashReason(timedOut, 5000, 2000, "DLLShow", {}).find("no answer within 5 s"), std::string::npos);
    ChildOutcome hung;
    hung.hungCall = "DLLSendData(1, 0, 255, 5000, name of 9 characters)";
    std::string hungReason = CrashReason(hung, 30000, 2000, "", {});
    EXPECT_NE(hungReason.find("no return within 2000 ms"), std::string::npos) << hungReason;
    EXPECT_NE(hungReason.find("during DLLSendData(1, 0, 255, 5000"), std::string::npos) << hungReason;
    EXPECT_EQ(EndStatus(hung), CheckStatus::Hung);
    EXPECT_EQ(EndStatus(ended), CheckStatus::Crashed);
}

// What a child wrote while a plugin had left the direction flag set under
// the checker's own code: its string copies ran backwards, and the line of a
// result no longer starts the line. The child still said it was done.
TEST(GroupProtocol, AResultLostOnTheWayIsReportedCrashedNotLeftOut) {
    const std::string garbage("\x0c\0\0\0\0\0\0\0\0\0", 10);
    GroupReport report = ParseGroupOutput({
        "@stage road-create", "@result road-create\x1fpass\x1f" "created\x1f" "DLLCreate\x1f" "2",
        "@stage road-send-data", "@call DLLSendData(1, 0, 255, 5000, name of 9 characters)",
        garbage + "@call DLLSendData(1, 100, 255, 0, name of 9 characters)",
        garbage + "@result road-send-data\x1fpass\x1f" "every call returned normally\x1f" "6 calls\x1f" "0", "@done"});
    ASSERT_TRUE(report.done);
    ASSERT_EQ(report.results.size(), 1u);
    CheckResult lost = Unreported("road-send-data", report.otherLines);
    EXPECT_EQ(lost.name, "road-send-data");
    EXPECT_EQ(lost.status(), CheckStatus::Crashed);
    EXPECT_TRUE(FailsRun(lost.status()));
    EXPECT_NE(lost.verdict.reason.find("finished without a result for it; it wrote 2 line(s)"), std::string::npos)
        << lost.verdict.reason;
    EXPECT_NE(lost.verdict.reason.find("\"??????????@call DLLSendData(1, 100"), std::string::npos) << lost.verdict.reason;
}

// The host's two floating-point words are judged together, in the
// floating-point row; every other rule has a row of its own in the state group.
TEST(CheckRows, EveryProcessorStateRuleHasItsRow) {
    std::set<std::string> rows;
    for (const StateRuleInfo& info : StateRules()) {
        const CheckInfo* row = FindCheck(info.check);
        ASSERT_NE(row, nullptr) << info.check;
        const bool word = info.rule == StateRule::X87ControlWord || info.rule == StateRule::Mxcsr;
        EXPECT_STREQ(row->group, word ? "fpstate" : "state") << info.check;
        if (!word) EXPECT_TRUE(rows.insert(info.check).second) << "two rules on one row: " << info.check;
    }
    size_t stateRows = 0;
    for (const CheckInfo& info : CheckCatalogue()) stateRows += std::string(info.group) == "state";
    EXPECT_EQ(rows.size(), stateRows) << "a state row without its rule";
}

TEST(CheckRows, NamesAreUniqueAndEveryNeedIsAnEarlierRowOfTheSameGroup) {
    std::set<std::string> seen;
    for (const CheckGroup& group : CheckGroups()) {
        std::set<std::string> earlier;
        for (const CheckInfo& info : group.checks) {
            EXPECT_TRUE(seen.insert(info.name).second) << info.name << " twice";
            EXPECT_STREQ(info.group, group.name);
            EXPECT_GT(std::strlen(info.description), 10u) << info.name;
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
        for (const std::string& name : c.run) EXPECT_TRUE(selection.run.count(name)) << name;
        for (const std::string& name : c.notRun) EXPECT_FALSE(selection.run.count(name)) << name;
        for (const auto& [need, by] : c.neededBy) EXPECT_EQ(selection.neededBy[need], by) << need;
    }
    Selection selection;
    std::string error;
    EXPECT_FALSE(SelectChecks({"stack-bytes", "bool-in-AL"}, {}, selection, error));
    EXPECT_NE(error.find("\"bool-in-AL\"; the nearest are bool-in-al"), std::string::npos) << error;
    EXPECT_FALSE(SelectChecks({}, {"texts-*", "nothing-*x"}, selection, error));
    EXPECT_NE(error.find("\"nothing-*x\""), std::string::npos) << error;
}

TEST(CheckSelection, AnUnmetNeedSaysWhyItWasNotMet) {
    RunPlan plan{{"road-identify"}, {"road-create"}};
    EXPECT_NE(UnmetNeed({"road-create"}, plan, {}).find("did not finish in an earlier run"), std::string::npos);
    EXPECT_NE(UnmetNeed({"road-create"}, RunPlan{}, {}).find("the filters left out"), std::string::npos);
    EXPECT_NE(UnmetNeed({"road-create"}, plan, {{"road-create", CheckStatus::Hung}}).find("ended as hung"),
              std::string::npos);
    EXPECT_EQ(UnmetNeed({"road-create"}, plan, {{"road-create", CheckStatus::Warning}}), "");
}
