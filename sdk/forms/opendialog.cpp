#include "internal.h"

#include <commdlg.h>

namespace forms {

namespace {

// "Plugins|*.dll|All|*.*" becomes "Plugins\0*.dll\0All\0*.*\0\0".
std::string FilterPairs(const std::string& filter) {
    std::string pairs = filter;
    for (char& c : pairs)
        if (c == '|') c = '\0';
    pairs.append(2, '\0');
    return pairs;
}

}  // namespace

bool OpenDialog::Execute(HWND owner) {
    const std::string pairs = FilterPairs(filter);
    // Always an empty file name to start with: a full path left from the last
    // use would win over the initial folder.
    std::vector<char> file(4 * MAX_PATH, '\0');

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : pairs.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    dialog.Flags = OFN_EXPLORER | options;
    if (!GetOpenFileNameA(&dialog)) return false;
    fileName = file.data();
    return true;
}

}  // namespace forms
