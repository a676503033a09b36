#include "pluginscene.h"

#include "guidtext.h"

#include <algorithm>

namespace demoplugin {

int FindScene(const PluginSceneList& scenes, const KitValue& id) {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (IsEqualGUID(GuidFromText(zephyra::ValueToText(id).str()), scenes[i].ID)) return static_cast<int>(i);
    return -1;
}

int SceneIndex(const PluginSceneList& scenes, const GUID& id) {
    const auto scene = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const Tpluginscene& s) { return IsEqualGUID(s.ID, id); });
    return scene == scenes.end() ? -1 : static_cast<int>(scene - scenes.begin());
}

bool RemoveScene(PluginSceneList& scenes, const GUID& id) {
    const int index = SceneIndex(scenes, id);
    if (index < 0) return false;
    scenes.erase(scenes.begin() + index);
    return true;
}

}  // namespace demoplugin
