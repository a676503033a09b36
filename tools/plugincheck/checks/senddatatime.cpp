#include "senddatatime.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include <zephyra/plugininterface.h>

#include "plugincheck/harness/callimages.h"
#include "plugincheck/harness/plugincall.h"
#include "plugincheck/harness/statewatch.h"
#include "plugincheck/memory/nameblocks.h"

namespace plugincheck {

namespace {

// A frame the scheduler disturbed (another program on a core) is not the
// plugin's time: the best of a few frames is, and a frame that fits well
// needs no other.
constexpr int kFrames = 5;

struct FrameOfCalls {
    int made = 0;
    double totalUs = 0, slowestUs = 0;
    // Whether it is better than `other`: more calls fitted, or the same in less time.
    bool BetterThan(const FrameOfCalls& other) const {
        return made != other.made ? made > other.made : totalUs < other.totalUs;
    }
};

double MicrosecondsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return 1e6 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One frame, up to the end of its time. Each call through the stack probe alone: the judgements of a probed call
// would count the checker's time as the plugin's.
void SendOneFrame(const void* fn, const KitNameBlock* name, FrameOfCalls& frame) {
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    for (int address = 1; address <= KIT_CHANNEL_COUNT && frame.totalUs <= kFrameMicroseconds; ++address) {
        probes::StackImage args = SendDataArgs(address, 0, address & 0xFF, 0, name);
        QueryPerformanceCounter(&before);
        args.Call(fn);
        QueryPerformanceCounter(&after);
        double us = MicrosecondsBetween(before, after, frequency);
        frame.totalUs += us;
        frame.slowestUs = std::max(frame.slowestUs, us);
        ++frame.made;
    }
}

std::string Figure(const FrameOfCalls& frame) {
    char text[128];
    std::snprintf(text, sizeof text, "%d calls in %.2f ms, %.1f us a call, the slowest %.1f us (the best of up to 5 frames)", frame.made,
                  frame.totalUs / 1000, frame.totalUs / std::max(frame.made, 1), frame.slowestUs);
    return text;
}

}  // namespace

Verdict JudgeSendDataTime(const PluginLibrary& library) {
    const std::string what = "DLLSendData for every channel, one frame's calls";
    GuardedNameBlock block;
    const KitNameBlock* name = block.Counted("Kanal");
    FrameOfCalls frame;
    CallOutcome outcome = AnnouncedAndGuarded(what, library.image(), [&] {
        Probed(what, [&] {
            for (int i = 0; i < kFrames; ++i) {
                FrameOfCalls one;
                SendOneFrame(library.Address(Entry::DLLSendData), name, one);
                if (i == 0 || one.BetterThan(frame)) frame = one;
                if (frame.made == KIT_CHANNEL_COUNT && frame.totalUs <= kWarnShareOfFrame * kFrameMicroseconds) break;
            }
        });
    });
    if (!outcome.returned) return MakeVerdict(CheckStatus::Fail, FailedCall(what, outcome), Figure(frame));
    char limits[160];
    std::snprintf(limits, sizeof limits, "%d calls at %d frames a second have %.1f ms", KIT_CHANNEL_COUNT,
                  kFramesPerSecond, kFrameMicroseconds / 1000);
    if (frame.made < KIT_CHANNEL_COUNT)
        return MakeVerdict(CheckStatus::Fail,
                           "only " + std::to_string(frame.made) + " of " + std::to_string(KIT_CHANNEL_COUNT) +
                               " DLLSendData calls fit into one frame (" + limits +
                               "): keep DLLSendData to storing the value and move the work (drawing, files, devices) "
                               "to a timer or a thread of the plugin's own",
                           Figure(frame));
    if (frame.totalUs > kWarnShareOfFrame * kFrameMicroseconds)
        return MakeVerdict(CheckStatus::Warning,
                           std::string("the calls take more than a tenth of a frame (") + limits +
                               ", and the host's own work of the frame needs the rest): store the value and draw later",
                           Figure(frame));
    return MakeVerdict(CheckStatus::Pass, std::string("a frame's calls take less than a tenth of it (") + limits + ")",
                       Figure(frame));
}

}  // namespace plugincheck
