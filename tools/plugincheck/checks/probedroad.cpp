#include "probedroad.h"

#include "plugincheck/harness/callimages.h"
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/harness/plugintexts.h"

namespace plugincheck {

namespace {

void SendChannels(HostedState& s) {
    if (!s.library.Has(Entry::DLLSendData)) return;
    GuardedNameBlock block;
    const char* what = "DLLSendData(1, 0, 255, 5000, \"Kanalname\")";
    s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(1, 0, 255, 5000, block.Counted("Kanalname")), what);
    what = "DLLSendData(512, 0, 0, 0, empty name)";
    s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(512, 0, 0, 0, block.Counted("")), what);
}

void Turn(HostedState& s, ProbedRoad& road, const char* what) {
    road.turns.emplace_back(what, TurnMessageLoop(what, s.library.image(), 20));
}

}  // namespace

bool DriveProbedRoad(HostedState& s, ProbedRoad& road) {
    if (!Ready(s)) return false;
    AskTexts(s.library, s.log);
    if (!Prepare(s).empty()) return false;
    for (Entry entry : {Entry::DLLShow, Entry::DLLConfigure, Entry::DLLAbout, Entry::DLLIsSending})
        if (s.library.Has(entry)) s.log.Call(s.library, entry);
    Turn(s, road, "20 ms of the message loop after DLLShow");
    PanelWork worked = WorkPanel(true, s.library.image());
    road.turns.emplace_back(worked.turn, worked.outcome);
    SendChannels(s);
    if (s.library.Has(Entry::DLLSendMessage)) road.sendMessages();
    AskTexts(s.library, s.log);
    DestroyAndForget(s.library, s.log, s.host);
    Turn(s, road, "20 ms of the message loop after DLLDestroy");
    UnloadAnnounced(s.library);
    return true;
}

void DriveEveryMessageRoadOnce(EveryMessageRoadState& s) {
    if (s.driven) return;
    s.driven = true;
    ProbedRoad road;
    road.sendMessages = [&s] {
        for (const MessageCase& c : MessagesToPlugin()) SendCase(s.library, s.log, s.values, c);
    };
    DriveProbedRoad(s, road);
}

}  // namespace plugincheck
