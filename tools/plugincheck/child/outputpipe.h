// The pipe a child writes its output into, read by the checker without
// polling: a named pipe whose read end takes one overlapped read at a time,
// so the checker sleeps in a wait until the child writes, ends, or a limit
// comes due, instead of asking every few milliseconds (each question is a
// round trip to the platform, shared by every child that runs).
#pragma once

#include <windows.h>

#include <string>

namespace plugincheck {

class OutputPipe {
public:
    OutputPipe() = default;
    ~OutputPipe();
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    // Makes the pipe and starts the first read; `childEnd` is the write end,
    // inheritable, for the child's standard output and error. False, with
    // the failing call in `error`, when it cannot be made.
    bool Create(HANDLE& childEnd, std::string& error);

    // Signalled when a read has finished; null once the pipe is closed.
    HANDLE readable() const noexcept { return closed_ ? nullptr : overlapped_.hEvent; }

    // Appends what the finished reads brought to `pending` and starts the
    // next read; returns at once when none has finished.
    void Collect(std::string& pending);

    // After the child has ended: what it wrote and is still in the pipe.
    // Nothing waits here: another process that inherited the write end may
    // hold the pipe open.
    void CollectRest(std::string& pending);

private:
    void StartRead();

    HANDLE read_ = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped_ = {};
    char buffer_[4096];
    bool inFlight_ = false;
    bool closed_ = false;
};

}  // namespace plugincheck
