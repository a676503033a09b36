// Splitting the command line, the automatic load's path rule and the
// program folder, as tables.
#include "plugintester/commandline.h"
#include "hosttext/programpath.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace testertests {

using Arguments = std::vector<std::string>;

// The program's own name is dropped whether it is quoted or not, and a command line with nothing
// after it, or an empty one, gives an empty list.
TEST(CommandLine, SplitsAfterTheProgramsOwnName) {
    struct Case {
        const char* commandLine;
        Arguments expected;
    };
    // Quotes switch splitting off and on inside a word, so C:\"my plugins"\a.dll stays one
    // argument. A quoted blank holds a character and counts as an argument, while four quotes in a
    // row are two empty pairs and give none.
    const Case cases[] = {
        {"plugintester.exe", {}},
        {"plugintester.exe   ", {}},
        {"plugintester.exe a.dll", {"a.dll"}},
        {"\"C:\\Program Files\\Kit\\plugintester.exe\" a.dll", {"a.dll"}},
        {"plugintester.exe x a.dll", {"x", "a.dll"}},
        {"plugintester.exe x a.dll c", {"x", "a.dll", "c"}},
        {"plugintester.exe   x    a.dll  ", {"x", "a.dll"}},
        // every character up to and including the blank separates
        {"plugintester.exe\tx\x01" "a.dll\r\nc", {"x", "a.dll", "c"}},
        // a quoted stretch is one argument and loses its quotes
        {"plugintester.exe \"C:\\my plugins\\a.dll\"", {"C:\\my plugins\\a.dll"}},
        {"plugintester.exe C:\\\"my plugins\"\\a.dll", {"C:\\my plugins\\a.dll"}},
        {"plugintester.exe \" \"", {" "}},
        {"plugintester.exe \"unclosed a.dll", {"unclosed a.dll"}},
        // an empty pair of quotes is no argument
        {"plugintester.exe \"\"", {}},
        {"plugintester.exe \"\" a.dll", {"a.dll"}},
        {"plugintester.exe x \"\" a.dll \"\"\"\"", {"x", "a.dll"}},
        {"plugintester.exe \"\"a.dll", {"a.dll"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, plugintester::CommandLineArguments(c.commandLine)) << c.commandLine;
}

// The number of arguments alone decides: one is used unchanged, two join the folder and the
// second, and other counts load nothing.
TEST(CommandLine, AutoLoadPathFollowsTheArgumentCount) {
    const std::string folder = "C:\\kit\\";
    struct Case {
        Arguments arguments;
        // No value means that no load is attempted, which differs from a path that fails to load.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"a.dll"}, "a.dll"},
        {{"D:\\other\\a.dll"}, "D:\\other\\a.dll"},
        {{"ignored", "a.dll"}, "C:\\kit\\a.dll"},
        {{"ignored", "sub\\a.dll"}, "C:\\kit\\sub\\a.dll"},
        // joined even when absolute: such a path does not load
        {{"ignored", "D:\\other\\a.dll"}, "C:\\kit\\D:\\other\\a.dll"},
        {{"x", "a.dll", "y"}, std::nullopt},
        {{"w", "x", "a.dll", "y"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, plugintester::AutoLoadPath(c.arguments, folder)) << c.arguments.size() << " arguments";
}

TEST(ProgramFolder, CutsAfterTheLastBackslashOrDriveColon) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\kit\\bin\\plugintester.exe", "C:\\kit\\bin\\"},
        {"C:\\plugintester.exe", "C:\\"},
        {"C:plugintester.exe", "C:"},
        {"\\\\server\\share\\plugintester.exe", "\\\\server\\share\\"},
        {"plugintester.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, hosttext::FolderOf(c.path)) << c.path;
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder = hosttext::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ('\\', folder.back());
    EXPECT_EQ(0u, std::string(path).rfind(folder, 0));
    EXPECT_EQ(std::string::npos, std::string(path).find('\\', folder.size()));
}

}  // namespace testertests
