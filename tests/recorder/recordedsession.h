// Where the recorder tests put the recording plugin in front of a plugin:
// a folder beside the test with pluginrecorder.dll as name.dll and the
// plugin name.dll as name.real.dll, and the session it writes there.
#pragma once

#include <string>
#include <vector>

namespace recordertests {

struct RecorderInFront {
    std::string folder;   // with its closing backslash
    std::string plugin;   // the recorder under the plugin's name
    std::string session;  // where it writes the session
};

// A folder `name` beside the test with the recorder in front of `realPlugin`
// (a file name beside the test).
RecorderInFront PutRecorderInFront(const std::string& name, const std::string& realPlugin);

// The session's lines in the text form, whichever form the file has.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace recordertests
