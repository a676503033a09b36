#include "soakdriver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <optional>
#include <random>

#include "plugincheck/catalogue/elapsed.h"
#include "plugincheck/harness/callimages.h"
#include "plugincheck/desktop/guiobjects.h"
#include "processwatch/heapusage.h"
#include "hostcontract/hostwords.h"
#include "plugincheck/contract/hostmessages.h"
#include <zephyra/messagesystem.h>
#include "plugincheck/desktop/messagepump.h"
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/desktop/panelcontrols.h"
#include "plugincheck/harness/plugincall.h"
#include "plugincheck/desktop/processfacts.h"
#include "processwatch/processfootprint.h"
#include "plugincheck/harness/recordinghost.h"
#include "soakpoints.h"
#include "soakvalues.h"
#include "plugincheck/harness/statewatch.h"

namespace plugincheck {

namespace {

enum class Action { SendData, SendMessage, Text, Start, Other, Panel, Pump, Show, Destroy, Create };

struct Weighted {
    Action action;
    int weight;  // out of the sum of all
};

// Show, Destroy and Create may open a modal box, which costs far more than
// any other step, so they come about once in 5,000 steps.
constexpr Weighted kActions[] = {
    {Action::SendData, 3500}, {Action::SendMessage, 4000}, {Action::Text, 1000}, {Action::Start, 200},
    {Action::Other, 100},     {Action::Panel, 1000},       {Action::Pump, 194},  {Action::Show, 2},
    {Action::Destroy, 2},     {Action::Create, 2},
};

class SoakDriver {
public:
    explicit SoakDriver(const ChildOptions& options) : options_(options), rng_(options.soakSeed) {
        figures_.seed = options.soakSeed;
        host_.onCallback = [this](const char*) { OnCallback(); };
        host_.onFirstOffThread = [](const std::string& note) { EmitLine(kSoakOffThreadLine + note); };
        host_.onMessage = [this](KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
            if (!JudgeMessageToHost(msg, data1, data2).empty()) ++figures_.messagesOffCatalogue;
        };
    }

    // A warm-up first: a whole road (destroy, a quiet turn of the message
    // loop, create, show) and kSoakWarmUpSteps random steps, so that every
    // kind of call has run and the plugin's tables have settled. Then the
    // measured steps, between two readings taken in the same state. A point
    // for the soak's page every few steps of both.
    SoakFigures Run() {
        Load();
        Road();
        started_ = std::chrono::steady_clock::now();
        const long long every = SoakPointInterval(options_.soakSteps);
        const long long total = kSoakWarmUpSteps + options_.soakSteps;
        auto countedWithPoint = [&](long long step) {
            Counted(step);
            if ((step + 1) % every == 0 || step + 1 == total) Point(step + 1);
        };
        Point(0);
        for (long long step = 0; step < kSoakWarmUpSteps; ++step) countedWithPoint(step);
        Reading start = Read();
        for (long long step = 0; step < options_.soakSteps; ++step) countedWithPoint(kSoakWarmUpSteps + step);
        Reading end = Read();
        figures_.heapStart = start.heap;
        figures_.heapEnd = end.heap;
        figures_.windowsStart = start.windows;
        figures_.windowsEnd = end.windows;
        figures_.threadsStart = start.threads;
        figures_.threadsEnd = end.threads;
        figures_.nextHandleStart = start.handle;
        figures_.nextHandleEnd = end.handle;
        figures_.guiObjectsStart = start.gui.live;
        figures_.guiObjectsEnd = end.gui.live;
        figures_.guiTopMaker = end.gui.topMaker;
        figures_.guiTopCount = end.gui.topCount;
        return Finished();
    }

    // The same start, then only the listed steps, each exactly as the soak
    // with this seed runs it: a failure shrunk to a few steps, run again.
    // Each step is told as it runs ("@call step N: ...").
    SoakFigures Replay(const std::vector<long long>& steps) {
        telling_ = true;
        Load();
        Road();
        for (long long step : steps) Counted(step);
        return Finished();
    }

private:
    struct Reading {
        long long heap, windows, threads, handle;
        GuiObjects gui;
    };

    SoakFigures Finished() {
        figures_.callbacks = host_.calls();
        figures_.callbacksAfterDestroy = host_.callsAfterDestroy();
        figures_.callbacksOffThread = static_cast<long long>(host_.offThread().size());
        figures_.stateBreaches = StateWatch::breaches();
        return figures_;
    }

    // Every step draws from a generator of its own, seeded from the soak's
    // seed and the step's number, so a step runs the same alone as in the
    // whole soak. The warm-up steps may create, show and destroy.
    void Counted(long long step) {
        rng_.seed(static_cast<std::mt19937::result_type>(options_.soakSeed * 1000003ull + static_cast<unsigned long long>(step)));
        measuring_ = step >= kSoakWarmUpSteps;
        step_ = step;
        long long before = Breaches();
        UnderStepsWord word(HostsWordAt(step));
        Step();
        ++figures_.steps;
        if (figures_.firstFailureStep < 0 && Breaches() > before) figures_.firstFailureStep = step;
    }

    // Every other step, as drawn from the seed and the step's number (so a
    // step gets the same word alone as in the whole soak), runs under the
    // x87 control word of a host built with a VCL toolchain, which unmasks
    // three exceptions; the others under the masked word this checker
    // starts with. Drawn apart from the step's own generator, whose draws
    // stay as they were.
    bool HostsWordAt(long long step) const {
        std::mt19937 words(static_cast<std::mt19937::result_type>(options_.soakSeed ^ (step * 2654435761ull)));
        return (words() & 1) != 0;
    }

    // The host's words for one step, or the words as they are.
    class UnderStepsWord {
    public:
        explicit UnderStepsWord(bool hosts) {
            if (hosts) host_.emplace();
        }

    private:
        std::optional<hostcontract::UnderHostFloatingWords> host_;
    };

    // The breaches so far, the host's count of late callbacks included.
    long long Breaches() const {
        SoakFigures now = figures_;
        now.callbacksAfterDestroy = host_.callsAfterDestroy();
        now.callbacksOffThread = static_cast<long long>(host_.offThread().size());
        now.stateBreaches = StateWatch::breaches();
        return now.breaches();
    }

    // Destroy, the quiet turn in which a plugin's forgotten timer calls back,
    // create and show: drawn at random these come too rarely to count on.
    void Road() {
        Destroy();
        Turn("60 ms of the message loop", 60);
        Create();
        Call(Entry::DLLStart);
        ShowPanel();
    }

    Reading Read() {
        reading_ = true;
        long long callsBefore = figures_.calls;
        long long heap = static_cast<long long>(SettledHeapBytes());
        readingCalls_ += figures_.calls - callsBefore;
        reading_ = false;
        return Reading{heap, static_cast<long long>(WindowsOfProcess().size()),
                       static_cast<long long>(ThreadsOfProcess().size()),
                       static_cast<long long>(processwatch::CurrentProcessFootprint().nextHandle / 4), LiveGuiObjects()};
    }

    // What the process holds after `stepsDone` steps, as it stands: no call
    // into the plugin, so the steps run as they would without the point.
    void Point(long long stepsDone) {
        SoakPoint point;
        point.step = stepsDone;
        point.ms = MillisecondsSince(started_);
        point.calls = figures_.calls - readingCalls_;
        point.heap = static_cast<long long>(processwatch::ProcessHeapBytesInUse());
        point.windows = static_cast<long long>(WindowsOfProcess().size());
        point.threads = static_cast<long long>(ThreadsOfProcess().size());
        point.handles = static_cast<long long>(processwatch::CurrentProcessFootprint().nextHandle / 4);
        point.guiObjects = LiveGuiObjects().live;
        EmitLine(FormatSoakPoint(point));
    }

    Action Draw() {
        int sum = 0;
        for (const Weighted& w : kActions) sum += w.weight;
        int pick = std::uniform_int_distribution<int>(0, sum - 1)(rng_);
        for (const Weighted& w : kActions)
            if ((pick -= w.weight) < 0) return w.action;
        return Action::Pump;
    }

    // Every call, turn of the message loop and key press is announced to the
    // checker's watchdog with its step, and its return too, so a slow plugin
    // is timed call by call. The whole description (what a replay tells) is
    // built in a replay only; the soak names the entry point.
    std::string Announcement(const std::string& what) const {
        if (reading_) return "reading the heap: " + what;
        return (step_ < 0 ? std::string("start") : "step " + std::to_string(step_)) + ": " + what;
    }

    // A platform exception raised on purpose is allowed; a fault is a crash.
    void Count(const CallOutcome& outcome) {
        if (!outcome.returned) ++(IsFaultCode(outcome.failure.code) ? figures_.crashes : figures_.platformExceptions);
    }

    CallOutcome Call(Entry entry, const probes::StackImage& args = probes::StackImage(), const std::string& what = {}) {
        if (!library_.Has(entry)) return CallOutcome{true, InfoOf(entry).argBytes, 0, {}};
        const std::string name = what.empty() ? InfoOf(entry).name : what;
        CallOutcome outcome;
        {
            AnnouncedCall announced(Announcement(name));
            outcome = CallProbed(library_.Address(entry), args, name);
        }
        ++figures_.calls;
        Count(outcome);
        if (outcome.returned && outcome.bytesRemoved != InfoOf(entry).argBytes) ++figures_.stackMismatches;
        return outcome;
    }

    // Code of the plugin that runs without an entry point: its window procedure.
    template <class F>
    void Reach(const std::string& what, F&& f) {
        Count(AnnouncedAndGuarded(Announcement(what), library_.image(), std::forward<F>(f)));
    }

    void Turn(const char* what, DWORD milliseconds) { Reach(what, [milliseconds] { PumpMessages(milliseconds); }); }

    int RandomAddress() {
        if (rng_() % 8) return std::uniform_int_distribution<int>(1, KIT_CHANNEL_COUNT)(rng_);
        const int odd[] = {0, -1, KIT_CHANNEL_COUNT + 1, INT_MIN, INT_MAX, 100000};
        return odd[rng_() % std::size(odd)];
    }

    const KitNameBlock* RandomName() {
        unsigned char bytes[KIT_NAME_BLOCK_SIZE];
        switch (rng_() % 4) {
        case 0:  // no NUL anywhere: a receiver must stop after 255 bytes
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(1 + rng_() % 255);
            return names_.Raw(bytes);
        case 1:
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng_());
            return names_.Raw(bytes);
        default: {
            std::string name(rng_() % (KIT_NAME_MAX_CHARS + 1), 'n');
            for (char& c : name) c = static_cast<char>(1 + rng_() % 255);
            return names_.Counted(name);
        }
        }
    }

    void SendData() {
        int address = RandomAddress(), start = static_cast<int>(rng_()), end = static_cast<int>(rng_());
        int fade = static_cast<int>(rng_() % 10000);
        const KitNameBlock* name = RandomName();
        std::string what = telling_ ? "DLLSendData(" + std::to_string(address) + ", " + std::to_string(start) + ", " +
                                          std::to_string(end) + ", " + std::to_string(fade) + ", name with count " +
                                          std::to_string(name->bytes[0]) + ")"
                                    : std::string();
        Call(Entry::DLLSendData, SendDataArgs(address, start, end, fade, name), what);
    }

    // The low byte picks the message; the three upper bytes of the slot are garbage now and then.
    void SendMessageToPlugin() {
        KitMsgSlot msg = rng_() % 32;
        if (rng_() % 4 == 0) msg = rng_();
        // MSG_PLUGINSCENE_EDIT opens a box for a scene the plugin has: MSG_PLUGINSCENE_STOPPED goes in its place.
        if ((msg & 0xFF) == MSG_PLUGINSCENE_EDIT) msg = MSG_PLUGINSCENE_STOPPED;
        KitValue data1 = values_.Random(rng_), data2 = values_.Random(rng_);
        std::string slot = MessageName(msg) + (msg > 0xFF ? " in the slot " + std::to_string(msg) : std::string());
        std::string what = telling_ ? "DLLSendMessage(" + slot + ", " + DescribeValue(data1) + ", " +
                                          DescribeValue(data2) + ")"
                                    : std::string();
        Call(Entry::DLLSendMessage, SendMessageArgs(msg, data1, data2), what);
        values_.Release(data1);
        values_.Release(data2);
        figures_.textBlockErrors += values_.VerifyTexts();
    }

    void Panel() {
        if (rng_() % 50 == 0) controls_ = FindPanelControls();
        const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
        if (!controls_.trackBars.empty() && rng_() % 4) {
            size_t index = rng_() % controls_.trackBars.size();
            HWND bar = controls_.trackBars[index];
            WPARAM key = keys[rng_() % std::size(keys)];
            if (IsWindow(bar))
                Reach("virtual key " + std::to_string(key) + " on track bar " + std::to_string(index + 1), [bar, key] {
                    Probed(kKeyOnThePanel, [bar, key] { PressPanelKey(bar, key); });
                });
        } else if (!controls_.checkBoxes.empty()) {
            HWND box = controls_.checkBoxes[rng_() % controls_.checkBoxes.size()];
            if (IsWindow(box))
                Reach("a click on a check box", [box] {
                    Probed(kClickOnThePanel, [box] { ::SendMessageA(box, BM_CLICK, 0, 0); });
                });
        }
    }

    // The plugin's tables and labels put into one fixed state, then the heap
    // read. Names at the longest a receiver can read (255 characters, when no
    // NUL comes): a receiver may keep the storage of the longest name it saw.
    size_t SettledHeapBytes() {
        unsigned char bytes[KIT_NAME_BLOCK_SIZE];
        std::fill(std::begin(bytes), std::end(bytes), static_cast<unsigned char>('N'));
        const KitNameBlock* longest = names_.Raw(bytes);
        for (int address = 1; address <= KIT_CHANNEL_COUNT; ++address)
            Call(Entry::DLLSendData, SendDataArgs(address, 0, 0, 0, longest));
        Call(Entry::DLLSendMessage, SendMessageArgs(10, IntegerImage(1), ByteImage(0)));
        Call(Entry::DLLSendMessage, SendMessageArgs(19, IntegerImage(0), ByteImage(0)));
        Turn("a turn of the message loop", 0);
        return processwatch::ProcessHeapBytesInUse();
    }

    // A second DLLCreate without DLLDestroy is left out: the contract leaves
    // open what a plugin does then (an earlier window may go on calling the
    // callbacks it was given).
    void Create() {
        if (measuring_ || created_) return;  // a plugin may make a new window on every create
        host_.SetDestroyed(false);
        Call(library_.CreateEntry(), CreateArgs(RecordingHost::Callbacks()));
        created_ = true;
        controls_ = FindPanelControls();
    }

    // Creating, showing and destroying change the plugin's windows (and open
    // boxes): they belong to the warm-up, the measured part runs without them.
    void ShowPanel() {
        if (measuring_) return;
        Call(Entry::DLLShow);
        controls_ = FindPanelControls();
    }

    void Destroy() {
        if (measuring_) return;
        Call(library_.DestroyEntry());
        host_.SetDestroyed(true);
        created_ = false;
    }

    void Load() {
        std::string error;
        if (!LoadAnnounced(library_, options_.plugin, error)) {
            ++figures_.refusedLoads;
            return;
        }
        WatchLoadedPlugin(library_.module());
        Create();
        Call(Entry::DLLStart);
    }

    void Step() {
        switch (Draw()) {
        case Action::SendData: SendData(); break;
        case Action::SendMessage: SendMessageToPlugin(); break;
        case Action::Text: Call(Pick({Entry::DLLIdentify, Entry::DLLGetName, Entry::DLLGetVersion})); break;
        case Action::Start: Call(Entry::DLLStart); break;
        case Action::Other: Call(Pick({Entry::DLLIsSending, Entry::DLLConfigure, Entry::DLLAbout})); break;
        case Action::Panel: Panel(); break;
        case Action::Pump: Turn("a turn of the message loop", 0); break;
        case Action::Show: ShowPanel(); break;
        case Action::Destroy: Destroy(); break;
        case Action::Create: Create(); break;
        }
    }

    Entry Pick(std::initializer_list<Entry> entries) { return *(entries.begin() + rng_() % entries.size()); }

    // A host may call into the plugin again from inside a callback, on its
    // own thread: a callback from another thread is a breach, counted, and
    // never answered with calls from there.
    void OnCallback() {
        if (GetCurrentThreadId() != host_.thread() || inCallback_ || rng_() % 4) return;
        inCallback_ = true;
        ++figures_.reentrantCalls;
        if (rng_() % 2) SendData();
        else SendMessageToPlugin();
        inCallback_ = false;
    }

    const ChildOptions& options_;
    std::mt19937 rng_;
    SoakFigures figures_;
    PluginLibrary library_;
    RecordingHost host_;
    SoakValues values_;
    GuardedNameBlock names_;
    PanelControls controls_;
    bool inCallback_ = false;
    bool measuring_ = false;
    bool telling_ = false;
    bool reading_ = false;
    long long step_ = -1;
    bool created_ = false;
    std::chrono::steady_clock::time_point started_;
    long long readingCalls_ = 0;  // the settling calls of the readings, left out of the points' calls
};

}  // namespace

SoakFigures RunSoak(const ChildOptions& options) {
    SoakDriver driver(options);
    return !options.replay ? driver.Run() : driver.Replay(options.replaySteps);
}

}  // namespace plugincheck
