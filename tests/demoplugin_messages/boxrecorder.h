// Records and closes every message box this thread opens, so that nothing in
// a test blocks: a thread-local CBT hook sees each box as it is activated,
// notes its caption and text and posts it an OK.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ShownBox {
    std::string caption;
    std::string text;
    bool operator==(const ShownBox& o) const { return caption == o.caption && text == o.text; }
};

// How a failing check shows a box.
inline void PrintTo(const ShownBox& box, std::ostream* out) { *out << '[' << box.caption << "] " << box.text; }

class BoxRecorder {
public:
    BoxRecorder();  // one at a time per thread
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> boxes;
};
