// The session file as blocks of a file mapped into the host's memory: a
// record is written by copying its bytes into the view, so it is in the
// system's hands at once and outlives the host (TerminateProcess, a fault
// nobody handles) without a system call a record. Blocks follow one another
// in the file; with a time to keep (the flight mode) a new block reuses the
// oldest one whose every event is older than that, so a show of hours keeps
// its first block and its last minutes only. compactform.h has the layout.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace recorder {

class BlockFile {
public:
    // Creates the file with `header` (the first line, newline included) at
    // the start of its first block. keepMicros 0 keeps everything. Times are
    // the session clock's microseconds: integers, so that writing a record
    // runs no floating-point instruction under the host's control word.
    bool Open(const std::string& path, const std::string& header, uint64_t keepMicros);
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

    // Room for `bytes` in the current block, starting a new one when it
    // lacks them (then `fresh` is set: the block knows nothing of the one
    // before). Null when the file cannot grow.
    unsigned char* Room(size_t bytes, uint64_t now, bool& fresh) noexcept;
    // Where the next record goes.
    unsigned char* End() const { return view_ ? view_ + used_ : nullptr; }
    // The bytes up to `end` are written.
    void Written(unsigned char* end, uint64_t lastEvent) noexcept;

    // Unmaps the view; a file that kept everything is cut after its last
    // record.
    void Close() noexcept;

private:
    struct Spot {
        uint64_t offset;
        uint32_t bytes;
        uint32_t sequence;
        uint64_t last;  // the time of its last event
    };
    bool StartBlock(size_t bytes, uint64_t now) noexcept;
    bool MapBlock(const Spot& spot, uint64_t fileBytes) noexcept;

    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint64_t keep_ = 0;
    std::vector<Spot> spots_;
    size_t current_ = 0;
    uint64_t fileBytes_ = 0;
    uint32_t nextSequence_ = 0;
    unsigned char* view_ = nullptr;  // the current block
    size_t used_ = 0, size_ = 0;     // in the view
    size_t headerBytes_ = 0;
    std::string header_;
};

}  // namespace recorder
