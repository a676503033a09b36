// Group "soak": runs the soak in this child process and reports its figures.
#include <windows.h>

#include "soakdriver.h"

namespace plugincheck {

void RunSoakGroup(const ChildOptions& options) {
    SoakFigures figures = RunSoak(options);
    std::string line = FormatSoakLine(figures) + "\n";
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace plugincheck
