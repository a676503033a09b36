#include "pluginscene.h"

#include "guidtext.h"

#include <algorithm>

namespace demoplugin {

int FindScene(const PluginSceneList& scenes, const KitValue& id) {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (IsEqualGUID(GuidFromText(zephyra::ValueToText(id).str()), scenes[i].ID)) return static_cast<int>(i);
    return -1;
}

bool RemoveScene(PluginSceneList& scenes, const GUID& id) {
    const auto scene = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const Tpluginscene& s) { return IsEqualGUID(s.ID, id); });
    if (scene == scenes.end()) return false;
    scenes.erase(scene);
    return true;
}

}  // namespace demoplugin
