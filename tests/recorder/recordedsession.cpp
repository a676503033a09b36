#include "recordedsession.h"

#include <windows.h>

#include <sstream>

#include "hosttext/programpath.h"
#include "sessionfile/sessionfile.h"

namespace recordertests {

RecorderInFront PutRecorderInFront(const std::string& name, const std::string& realPlugin) {
    RecorderInFront front;
    const std::string stem = realPlugin.substr(0, realPlugin.rfind('.'));
    front.folder = hosttext::ProgramFolder() + name + "\\";
    front.plugin = front.folder + realPlugin;
    front.session = front.folder + stem + ".session";
    CreateDirectoryA(front.folder.c_str(), nullptr);
    CopyFileA((hosttext::ProgramFolder() + "pluginrecorder.dll").c_str(), front.plugin.c_str(), FALSE);
    CopyFileA((hosttext::ProgramFolder() + realPlugin).c_str(), (front.folder + stem + ".real.dll").c_str(), FALSE);
    DeleteFileA(front.session.c_str());
    return front;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::string text, error;
    std::vector<std::string> lines;
    if (!session::ReadSessionText(path, text, error)) return lines;
    std::istringstream file(text);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace recordertests
