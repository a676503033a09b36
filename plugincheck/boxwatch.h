// Records and closes every modal box opened on this thread while it lives:
// a per-thread WH_CBT hook sees the box activate, reads its caption and text
// and posts it an OK. Without it a plugin's notice would block the checker.
#pragma once

#include <functional>

#include "checkresult.h"

class BoxWatch {
public:
    explicit BoxWatch(std::function<void(const RecordedBox&)> onBox);
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    int count() const noexcept { return count_; }

private:
    friend struct BoxWatchHook;
    std::function<void(const RecordedBox&)> onBox_;
    int count_ = 0;
};
