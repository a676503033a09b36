#include "sessionlog.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <zephyra/plugininterface.h>

#include "blockfile.h"
#include "sessionclock.h"
#include "sessionfile/compactform.h"
#include "sessionfile/entrytable.h"
#include "sessionfile/sessionfile.h"
#include "sessionfile/sessiontext.h"
#include "sessionfile/x87control.h"

namespace recorder {

namespace {

using namespace session;

// What the block's records so far leave the reader knowing; a fresh block
// starts with nothing known.
struct Known {
    unsigned long thread = 0;
    unsigned word = 0;
    bool threadKnown = false, wordKnown = false;
    int nameLength = -2;  // -1: a null address; -2: no name yet
    char name[KIT_NAME_BLOCK_SIZE];
    unsigned long long lastMicros = 0;
    // The back byte of the last DLLSendData record while it is the last
    // record: its return is written there, with no record of its own.
    unsigned char* sendBack = nullptr;
};

// The session closes after the real plugin's unload, which the loader runs
// after the recorder's own DLL_PROCESS_DETACH and so after the module's
// static destructors (unloadwatch.h): the file is made in place and never
// destroyed; Close gives back what it holds.
alignas(BlockFile) unsigned char g_fileRoom[sizeof(BlockFile)];
BlockFile& g_file = *new (g_fileRoom) BlockFile;
// Records from several threads take turns. No writer calls out while it
// holds the turn, so a flag does, the cheapest turn a record can take.
class Turn {
public:
    void Take() noexcept {
        while (held_.test_and_set(std::memory_order_acquire)) SwitchToThread();
    }
    // At the process's end a thread the system ended may still hold it:
    // the end line waits a while, never for ever.
    void TakeAtEnd() noexcept {
        for (int tries = 0; tries < 1000 && held_.test_and_set(std::memory_order_acquire); ++tries) SwitchToThread();
    }
    void Give() noexcept { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};
Turn g_lock;
Known g_known;
SessionClock g_clock;

// The most the state records before an event take: a thread and a word.
constexpr size_t kStateBytes = 6 + 3;
constexpr size_t kNumberBytes = 5;
constexpr size_t kTimeBytes = 10;

// A record is complete before its tag is: a host that dies while one is
// written leaves a 0 where the reader stops, never half a record.
unsigned char* Publish(unsigned char* record, unsigned char tag, unsigned char* end, unsigned long long micros) noexcept {
    std::atomic_signal_fence(std::memory_order_release);
    *record = tag;
    g_file.Written(end, micros);
    return end;
}

// One event: room for the state records and `bytes` more behind the tag and
// the time; `body` writes those, may change the tag, and returns their end.
template <class Body>
void Record(unsigned char tag, size_t bytes, Body body) noexcept {
    const unsigned long thread = GetCurrentThreadId();
    const unsigned word = ReadControlWord() & 0xFFFF;
    const unsigned long long micros = g_clock.Micros();
    g_lock.Take();
    bool fresh = false;
    unsigned char* at = g_file.Room(kStateBytes + 1 + kTimeBytes + bytes, micros, fresh);
    if (fresh) {
        g_known = Known();
        g_clock.Refine();
    }
    if (at) {
        if (!g_known.threadKnown || g_known.thread != thread) {
            unsigned char* start = at;
            at = Publish(start, kTagThread, PutUnsigned(start + 1, static_cast<uint32_t>(thread)), g_known.lastMicros);
            g_known.thread = thread;
            g_known.threadKnown = true;
        }
        if (!g_known.wordKnown || g_known.word != word) {
            at[1] = static_cast<unsigned char>(word);
            at[2] = static_cast<unsigned char>(word >> 8);
            at = Publish(at, kTagWord, at + 3, g_known.lastMicros);
            g_known.word = word;
            g_known.wordKnown = true;
        }
        const unsigned long long delta = micros > g_known.lastMicros ? micros - g_known.lastMicros : 0;
        unsigned char* end = PutTime(at + 1, delta);
        g_known.lastMicros += delta;
        g_known.sendBack = nullptr;
        end = body(end, tag);
        Publish(at, tag, end, g_known.lastMicros);
    }
    g_lock.Give();
}

// The caller holds the turn.
void LineRecordInTurn(const std::string& line) noexcept {
    bool fresh = false;
    unsigned char* at = g_file.Room(1 + kNumberBytes + line.size(), g_known.lastMicros, fresh);
    if (fresh) g_known = Known();
    if (at) {
        unsigned char* end = PutUnsigned(at + 1, static_cast<uint32_t>(line.size()));
        std::memcpy(end, line.data(), line.size());
        Publish(at, kTagLine, end + line.size(), g_known.lastMicros);
    }
}

void WriteLineRecord(const std::string& line) noexcept {
    g_lock.Take();
    LineRecordInTurn(line);
    g_lock.Give();
}

// Minutes in ZEPHYRA_SESSION_KEEP (a fraction too), as microseconds; 0
// when it is not set or no positive number.
uint64_t KeepMicros() {
    const char* keep = std::getenv("ZEPHYRA_SESSION_KEEP");
    if (keep == nullptr || *keep == '\0') return 0;
    char* end = nullptr;
    double minutes = std::strtod(keep, &end);
    return *end == '\0' && minutes > 0 ? static_cast<uint64_t>(minutes * 60e6) : 0;
}

}  // namespace

bool OpenSessionLog(const std::string& path, const std::string& plugin) {
    g_clock.Start();
    const uint64_t keep = KeepMicros();
    if (!g_file.Open(path, std::string(kMagic) + " " + std::to_string(kVersion) + kCompactMark + "\n", keep))
        return false;
    char host[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, host, MAX_PATH);
    WriteComment("recorded by pluginrecorder in " + Quoted(host));
    if (keep > 0) WriteComment("flight mode: the first block and the last " + std::to_string(keep / 1000) + " ms");
    WriteLineRecord("plugin " + Quoted(plugin));
    return true;
}

void WriteExports(const std::vector<std::string>& exports) noexcept {
    try {
        std::string line = "exports";
        for (const std::string& name : exports) line += " " + name;
        WriteLineRecord(line);
    } catch (...) {
    }
}

void WriteEvent(const std::string& body) noexcept {
    Record(kTagEvent, kNumberBytes + body.size(), [&](unsigned char* at, unsigned char&) {
        at = PutUnsigned(at, static_cast<uint32_t>(body.size()));
        std::memcpy(at, body.data(), body.size());
        return at + body.size();
    });
}

void WriteSendData(const uint32_t* words) noexcept {
    // The name as a receiver reads it (sessionlines.cpp): from byte 1 up to
    // the first NUL, at most 255 bytes; a count byte of 0 is the empty name.
    const char* block = reinterpret_cast<const char*>(words[4]);
    const int length = block == nullptr ? -1 : block[0] == 0 ? 0 : static_cast<int>(strnlen(block + 1, KIT_NAME_BLOCK_SIZE - 1));
    const size_t chars = length > 0 ? static_cast<size_t>(length) : 0;
    Record(kTagSendData, 5 * kNumberBytes + chars + 1, [&](unsigned char* at, unsigned char& tag) {
        for (int i = 0; i < 4; ++i) at = PutSigned(at, static_cast<int32_t>(words[i]));
        // Decided after Room: a fresh block knows no name yet.
        if (length == g_known.nameLength && (chars == 0 || std::memcmp(block + 1, g_known.name, chars) == 0)) {
            tag = kTagSendDataSameName;
        } else {
            at = PutUnsigned(at, static_cast<uint32_t>(length + 1));
            if (chars > 0) {
                std::memcpy(at, block + 1, chars);
                std::memcpy(g_known.name, block + 1, chars);
            }
            at += chars;
            g_known.nameLength = length;
        }
        *at = kNoBackYet;
        g_known.sendBack = at;
        return at + 1;
    });
}

namespace {

// The return of the DLLSendData just written, in its back byte: when
// nothing came between, on the same thread under the same control word,
// within 254 microseconds. A single byte's store: a host that dies sees
// either the call alone or the call and its return.
bool WroteSendDataBack() noexcept {
    const unsigned long thread = GetCurrentThreadId();
    const unsigned word = ReadControlWord() & 0xFFFF;
    const unsigned long long micros = g_clock.Micros();
    g_lock.Take();
    unsigned char* back = g_known.sendBack;
    const unsigned long long delta = micros > g_known.lastMicros ? micros - g_known.lastMicros : 0;
    const bool fits = back && back + 1 == g_file.End() && thread == g_known.thread && word == g_known.word &&
                      delta < kNoBackYet;
    if (fits) {
        *back = static_cast<unsigned char>(delta);
        g_known.lastMicros += delta;
        g_known.sendBack = nullptr;
        g_file.Written(back + 1, g_known.lastMicros);
    }
    g_lock.Give();
    return fits;
}

}  // namespace

void WriteBareBack(int entry) noexcept {
    if (entry == kDLLSendData && WroteSendDataBack()) return;
    Record(kTagBack, kNumberBytes, [&](unsigned char* at, unsigned char&) { return PutUnsigned(at, static_cast<uint32_t>(entry)); });
}

void WriteComment(const std::string& text) noexcept {
    try {
        WriteLineRecord("# " + text);
    } catch (...) {
    }
}

void CloseSessionLog() noexcept {
    if (!g_file.IsOpen()) return;
    g_lock.TakeAtEnd();
    LineRecordInTurn("end");
    g_file.Close();
    g_lock.Give();
}

}  // namespace recorder
