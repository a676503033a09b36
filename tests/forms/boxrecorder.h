// Records every message box the test thread opens and closes it at once, so
// no test blocks: a thread hook sees the box being activated (the watched
// window's state is taken then, and the box is told to close) and destroyed
// (its texts are read then: at activation they are not set yet).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct RecordedBox {
    std::string caption;
    std::string text;
    bool icon;              // an icon is shown beside the text
    bool watchedEnabled;    // the watched window was enabled while the box was open
};

class BoxRecorder {
public:
    // `watched`: a window whose enabled state is noted while each box is open.
    explicit BoxRecorder(HWND watched = nullptr);
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static bool IsBox(HWND window);
    void Opened(HWND box);
    void Closing(HWND box);

    HHOOK hook_;
    HWND watched_;
    std::vector<std::pair<HWND, size_t>> open_;  // open boxes and their records
    std::vector<RecordedBox> boxes_;
};
