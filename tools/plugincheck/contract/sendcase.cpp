#include "testvalues.h"

#include <utility>

#include "plugincheck/harness/callimages.h"
#include "plugincheck/memory/lentarrays.h"
#include "plugincheck/memory/releasewatch.h"

namespace plugincheck {

MessageSendOutcome SendCase(const PluginLibrary& library, CallLog& log, TestValues& values, const MessageCase& c) {
    MessageSendOutcome sent;
    KitValue data1 = values.Build(c.data1);
    KitValue data2 = values.Build(c.data2);
    std::string what = DescribeMessage(c);
    const KitValue sent1 = data1, sent2 = data2;
    ArrayLoan loan({{&data1, "Data1"}, {&data2, "Data2"}});
    ReleaseWatch releases(library.module());
    sent.outcome = log.Call(library, Entry::DLLSendMessage, SendMessageArgs(c.msg, data1, data2), what);
    sent.arraysLent = loan.lent();
    for (const std::string& problem : loan.Return(releases)) sent.arrayProblems.push_back("after " + what + " " + problem);
    values.Return(sent1, "the array in Data1 of " + what);
    values.Return(sent2, "the array in Data2 of " + what);
    const bool same = c.data2 == c.data1;
    const std::pair<CheckerText*, const char*> carried[2] = {
        {values.TextOf(c.data1), same ? "Data1 and Data2" : "Data1"}, {same ? nullptr : values.TextOf(c.data2), "Data2"}};
    for (const auto& [text, value] : carried) {
        if (text == nullptr) continue;
        BlockCheck check = text->Check(&releases);
        if (check.fault == BlockFault::None) continue;
        sent.blockProblems.push_back("after " + what + " the block of \"" + text->text() + "\" in " + value + ": " +
                                     check.problem);
    }
    return sent;
}

}  // namespace plugincheck
