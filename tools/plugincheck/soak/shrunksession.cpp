#include "shrunksession.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "hosttext/programpath.h"

namespace plugincheck {

namespace {

std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The session's last line, without its line end.
std::string LastLine(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line, last;
    while (std::getline(file, line))
        if (!line.empty()) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    return last;
}

}  // namespace

bool RecordShrunkSession(const ReplayList& list, const ReplaySettings& settings, const std::string& sessionPath,
                         ReplayOutcome& replay, std::string& error) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "plugincheck-shrunk-" + std::to_string(GetCurrentProcessId()) + "\\";
    const std::string name = FileNameOf(settings.plugin);
    const std::string front = folder + name, real = folder + name.substr(0, name.rfind('.')) + ".real.dll";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!CopyFileA((hosttext::ProgramFolder() + "pluginrecorder.dll").c_str(), front.c_str(), FALSE) ||
        !CopyFileA(settings.plugin.c_str(), real.c_str(), FALSE)) {
        error = "pluginrecorder.dll is not beside plugincheck.exe, or the plugin cannot be copied";
        RemoveDirectoryA(folder.c_str());
        return false;
    }
    DeleteFileA(sessionPath.c_str());
    SetEnvironmentVariableA("ZEPHYRA_SESSION", sessionPath.c_str());
    replay = RunReplay(list, {front, settings.callTimeoutMs});
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    DeleteFileA(front.c_str());
    DeleteFileA(real.c_str());
    RemoveDirectoryA(folder.c_str());
    std::string last = LastLine(sessionPath);
    if (last.empty()) {
        error = "the recorder wrote no session to " + sessionPath;
        return false;
    }
    if (last != "end") {
        std::ofstream out(sessionPath, std::ios::binary | std::ios::app);
        out << "# the soak child ended here: " << (replay.crash.empty() ? "without its end" : replay.crash) << "\nend\n";
    }
    return true;
}

}  // namespace plugincheck
