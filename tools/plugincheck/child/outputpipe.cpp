#include "outputpipe.h"

#include <atomic>

namespace plugincheck {

namespace {

// One name per pipe: the groups' children start from several threads at once.
std::string UniquePipeName() {
    static std::atomic<unsigned> made{0};
    return "\\\\.\\pipe\\plugincheck-output-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++);
}

}  // namespace

bool OutputPipe::Create(HANDLE& childEnd, std::string& error) {
    const std::string name = UniquePipeName();
    overlapped_.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    read_ = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 1 << 16, 0, nullptr);
    if (overlapped_.hEvent == nullptr || read_ == INVALID_HANDLE_VALUE) {
        error = "CreateNamedPipe failed with error " + std::to_string(GetLastError());
        closed_ = true;
        return false;
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    childEnd = CreateFileA(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    if (childEnd == INVALID_HANDLE_VALUE) {
        error = "opening the output pipe failed with error " + std::to_string(GetLastError());
        closed_ = true;
        return false;
    }
    StartRead();
    return true;
}

OutputPipe::~OutputPipe() {
    if (inFlight_ && CancelIoEx(read_, &overlapped_)) {
        DWORD got = 0;
        GetOverlappedResult(read_, &overlapped_, &got, TRUE);  // the buffer is free once the read has ended
    }
    if (read_ != INVALID_HANDLE_VALUE) CloseHandle(read_);
    if (overlapped_.hEvent != nullptr) CloseHandle(overlapped_.hEvent);
}

void OutputPipe::StartRead() {
    // ReadFile resets the event itself.
    inFlight_ = ReadFile(read_, buffer_, sizeof buffer_, nullptr, &overlapped_) || GetLastError() == ERROR_IO_PENDING;
    closed_ = !inFlight_;  // every write end is closed
}

void OutputPipe::Collect(std::string& pending) {
    while (inFlight_) {
        DWORD got = 0;
        if (!GetOverlappedResult(read_, &overlapped_, &got, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE) return;
            inFlight_ = false;
            closed_ = true;
            return;
        }
        pending.append(buffer_, got);
        StartRead();
    }
}

void OutputPipe::CollectRest(std::string& pending) {
    // A wait of 0 lets the finished read be delivered; each read that follows
    // finishes at once while data is left.
    while (inFlight_ && WaitForSingleObject(overlapped_.hEvent, 0) == WAIT_OBJECT_0) Collect(pending);
}

}  // namespace plugincheck
