// The plugin seen from a host that lives in another folder under an
// upper-case name: Label4 still names the library itself, the notices carry
// the title the host's name gives, and a host that ends without unloading
// the plugin ends at once.
#include "loadedplugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace demoplugintests {

namespace {

// Runs `program` with `arguments` and returns its exit code; a host that
// has not ended after 20 s is stopped and gives WAIT_TIMEOUT.
DWORD RunAndWait(const std::string& program, const std::string& arguments) {
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return GetLastError() | 0x80000000u;
    // A limit for a program that never ends, far above a start on a busy machine.
    DWORD code = WAIT_TIMEOUT;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// otherhost.exe copied to another folder as PLUGINHOST.TEST.EXE.
class HostInAnotherFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "demoplugin other host";
        CreateDirectoryA(folder_.c_str(), nullptr);
        host_ = folder_ + "\\PLUGINHOST.TEST.EXE";
        report_ = folder_ + "\\report.txt";
        DeleteFileA(report_.c_str());
        ASSERT_TRUE(CopyFileA(testsupport::BesideTestExecutable("otherhost.exe").c_str(), host_.c_str(), FALSE));
    }
    void TearDown() override {
        DeleteFileA(report_.c_str());
        DeleteFileA(host_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    // Runs the host on the plugin; its report, or "exit code N" when it failed.
    std::string RunHost(const char* end) const {
        const DWORD code = RunAndWait(host_, "\"" + testsupport::LoadedPlugin::Path() + "\" \"" + report_ + "\" " + end);
        if (code != 0) return "exit code " + std::to_string(code);
        std::ifstream in(report_, std::ios::binary);
        std::stringstream lines;
        lines << in.rdbuf();
        return lines.str();
    }

private:
    std::string folder_, host_, report_;
};

TEST_F(HostInAnotherFolder, Label4NamesTheLibraryAndTheTitleFollowsTheHost) {
    EXPECT_EQ(RunHost("unload"), "Label4=" + testsupport::LoadedPlugin::Path() + "\n" +
                                     "Pluginhost|PluginSDK Programmplugin: FormCreate\n"
                                     "Pluginhost|PluginSDK Programmplugin: FormDestroy\n");
}

// A host that ends with the panel shown and the library loaded: the process
// ends at once, without the panel's unload notices (no window work belongs
// to a process that is going away).
TEST_F(HostInAnotherFolder, EndingTheProcessWithThePanelShown) {
    EXPECT_EQ(RunHost("exit"), "Label4=" + testsupport::LoadedPlugin::Path() + "\n" +
                                   "Pluginhost|PluginSDK Programmplugin: FormCreate\n"
                                   "Pluginhost|PluginSDK Programmplugin: FormShow\n");
}

}  // namespace

}  // namespace demoplugintests
