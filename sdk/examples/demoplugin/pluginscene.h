// The plugin's scenes: a record per scene and the list a panel keeps of them,
// in the order of creation. IDs are drawn from the platform's GUID generator,
// so they differ from each other; every search stops at the first match.
#pragma once

#include <zephyra/values.hpp>

#include <windows.h>

#include <string>
#include <vector>

namespace demoplugin {

struct Tpluginscene {
    GUID ID;           // drawn once when the scene is created, never changed
    std::string Name;  // shown in ListBox1 and announced to the host; the plugin's own copy
};

using PluginSceneList = std::vector<Tpluginscene>;

// The position of the scene that `id` names, or -1. `id` is read as GUID text
// anew for each entry examined, so a value that is no GUID text fails (with
// zephyra::ConversionError) at the first entry, and an empty list reads nothing.
int FindScene(const PluginSceneList& scenes, const KitValue& id);

// The position of the scene with this ID, or -1.
int SceneIndex(const PluginSceneList& scenes, const GUID& id);

// Removes the scene with this ID, closing the gap; false when there is none.
bool RemoveScene(PluginSceneList& scenes, const GUID& id);

}  // namespace demoplugin
