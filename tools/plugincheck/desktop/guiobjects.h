// The GDI and USER objects a plugin makes and has not deleted yet. Wine
// answers 0 for the process's object counts (GetGuiResources), so the
// checker redirects the plugin's own imports of the functions that make and
// delete them (importredirect.h) and counts each object by the function
// that made it. Objects made through GetProcAddress are not seen.
#pragma once

#include <windows.h>

#include <string>

namespace plugincheck {

// Starts watching a module just loaded; what an earlier load made is forgotten.
void WatchGuiObjects(HMODULE module);

struct GuiObjects {
    long long live = 0;     // made and not deleted
    int topMaker = -1;      // the function that made the most of them (GuiObjectMakerName), or -1
    long long topCount = 0;
};

GuiObjects LiveGuiObjects();
// "CreateSolidBrush"; "" for -1 or an unknown number.
const char* GuiObjectMakerName(int maker);

}  // namespace plugincheck
