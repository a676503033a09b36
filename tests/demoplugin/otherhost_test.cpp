// The plugin seen from a host that lives in another folder under an
// upper-case name: Label4 still names the library itself, and the notices
// carry the title the host's name gives.
#include "loadedplugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string BesideTestExecutable(const char* file) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + file;
}

// Runs `program` with `arguments` and waits (at most 60 s); its exit code.
DWORD RunAndWait(const std::string& program, const std::string& arguments) {
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return GetLastError() | 0x80000000u;
    DWORD code = WAIT_TIMEOUT;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(HostInAnotherFolder, Label4NamesTheLibraryAndTheTitleFollowsTheHost) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "demoplugin other host";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string host = folder + "\\PLUGINHOST.TEST.EXE";
    const std::string report = folder + "\\report.txt";
    DeleteFileA(report.c_str());
    ASSERT_TRUE(CopyFileA(BesideTestExecutable("otherhost.exe").c_str(), host.c_str(), FALSE));

    const std::string plugin = LoadedPlugin::Path();
    ASSERT_EQ(RunAndWait(host, "\"" + plugin + "\" \"" + report + "\""), 0u);

    std::ifstream in(report, std::ios::binary);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(), "Label4=" + plugin + "\n" +
                               "Pluginhost|PluginSDK Programmplugin: FormCreate\n"
                               "Pluginhost|PluginSDK Programmplugin: FormDestroy\n");
    in.close();
    DeleteFileA(report.c_str());
    DeleteFileA(host.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
