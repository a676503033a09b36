#include "blockfile.h"

#include <cstring>

#include "sessionfile/compactform.h"

namespace recorder {

namespace {

// Views start at multiples of the allocation granularity, 64 KB everywhere.
constexpr size_t kGranularity = 64 * 1024;
constexpr size_t kBlockBytes = 4 * kGranularity;

size_t Rounded(size_t bytes) { return (bytes + kGranularity - 1) / kGranularity * kGranularity; }

}  // namespace

bool BlockFile::Open(const std::string& path, const std::string& header, uint64_t keepMicros) {
    file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return false;
    keep_ = keepMicros;
    header_ = header;
    headerBytes_ = header.size();
    if (StartBlock(0, 0)) return true;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return false;
}

bool BlockFile::MapBlock(const Spot& spot, uint64_t fileBytes) noexcept {
    if (view_) UnmapViewOfFile(view_);
    view_ = nullptr;
    HANDLE mapping = CreateFileMappingA(file_, nullptr, PAGE_READWRITE, static_cast<DWORD>(fileBytes >> 32),
                                        static_cast<DWORD>(fileBytes), nullptr);
    if (mapping == nullptr) return false;
    // The view keeps the mapping alive.
    view_ = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, static_cast<DWORD>(spot.offset >> 32),
                                                      static_cast<DWORD>(spot.offset), spot.bytes));
    CloseHandle(mapping);
    return view_ != nullptr;
}

bool BlockFile::StartBlock(size_t bytes, uint64_t now) noexcept {
    const size_t head = session::kBlockHeadBytes + (spots_.empty() ? headerBytes_ : 0);
    const size_t needed = head + bytes;
    // The oldest block with nothing left to keep, never the first.
    size_t reuse = 0;
    for (size_t i = 1; keep_ > 0 && i < spots_.size(); ++i)
        if (i != current_ && spots_[i].last + keep_ < now && spots_[i].bytes >= needed &&
            (reuse == 0 || spots_[i].sequence < spots_[reuse].sequence))
            reuse = i;
    if (reuse == 0) {
        Spot spot{fileBytes_, static_cast<uint32_t>(needed > kBlockBytes ? Rounded(needed) : kBlockBytes), 0, now};
        spots_.push_back(spot);
        reuse = spots_.size() - 1;
        fileBytes_ += spot.bytes;
    }
    Spot& spot = spots_[reuse];
    spot.sequence = nextSequence_++;
    spot.last = now;
    current_ = reuse;
    if (!MapBlock(spot, fileBytes_)) return false;
    std::memset(view_, 0, spot.bytes);
    unsigned char* at = view_;
    if (reuse == 0) {
        std::memcpy(at, header_.data(), headerBytes_);
        at += headerBytes_;
    }
    *at = session::kTagBlock;
    at = session::PutWord32(at + 1, spot.sequence);
    at = session::PutWord32(at, spot.bytes);
    used_ = static_cast<size_t>(at - view_);
    size_ = spot.bytes;
    return true;
}

unsigned char* BlockFile::Room(size_t bytes, uint64_t now, bool& fresh) noexcept {
    fresh = false;
    if (view_ == nullptr) return nullptr;
    if (size_ - used_ < bytes + 1) {  // a 0 byte stays after the last record
        if (!StartBlock(bytes + 1, now)) return nullptr;
        fresh = true;
    }
    return view_ + used_;
}

void BlockFile::Written(unsigned char* end, uint64_t lastEvent) noexcept {
    used_ = static_cast<size_t>(end - view_);
    spots_[current_].last = lastEvent;
}

void BlockFile::Close() noexcept {
    if (file_ == INVALID_HANDLE_VALUE) return;
    if (view_) UnmapViewOfFile(view_);
    view_ = nullptr;
    if (keep_ == 0 && !spots_.empty()) {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(spots_[current_].offset + used_);
        if (SetFilePointerEx(file_, end, nullptr, FILE_BEGIN)) SetEndOfFile(file_);
    }
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    // Given back here, not by a destructor: the file may close after the
    // module's static objects are gone (sessionlog.cpp).
    std::vector<Spot>().swap(spots_);
    std::string().swap(header_);
}

}  // namespace recorder
