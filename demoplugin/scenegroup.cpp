// The scene group's buttons: the user creates, renames and deletes plugin
// scenes and opens the host's library, and the host hears of each through
// CallbackSendMessage. Every announcement is a call into the host, which may
// call DLLSendMessage back and change the list before it returns: no handler
// holds a reference into PluginScenes across SendToHost.
#include "main.h"

#include "guidtext.h"
#include "scenerandom.h"

#include <zephyra/messagesystem.h>

#include <objbase.h>

namespace demoplugin {

namespace {

// The selected scene, or null; the list box mirrors the list, entry for entry.
Tpluginscene* SelectedScene(Tmainform& panel) {
    const int index = panel.ListBox1.ItemIndex();
    if (index < 0 || index >= static_cast<int>(panel.PluginScenes.size())) return nullptr;
    return &panel.PluginScenes[index];
}

}  // namespace

void Tmainform::RefreshListbox() {
    std::vector<std::string> names;
    names.reserve(PluginScenes.size());
    for (const Tpluginscene& scene : PluginScenes) names.push_back(scene.Name);
    ListBox1.SetItems(names);
}

// Without a host to tell, the scene buttons do what every other control does
// then: nothing. A list changed behind the host's back would no longer match
// the host's.
void Tmainform::NewPluginSceneClick() {
    if (!HostListens()) return;
    Tpluginscene scene{};
    CoCreateGuid(&scene.ID);
    scene.Name = RandomSceneName();
    PluginScenes.push_back(scene);
    SendToHost(MSG_PLUGINSCENE_NEW, TextValue(GuidToText(scene.ID)), TextValue(scene.Name));
    RefreshListbox();
}

void Tmainform::RenamePluginSceneClick() {
    if (!HostListens()) return;
    if (Tpluginscene* scene = SelectedScene(*this)) {
        scene->Name = RandomSceneName();
        SendToHost(MSG_PLUGINSCENE_RENAME, TextValue(GuidToText(scene->ID)), TextValue(scene->Name));
    }
    RefreshListbox();
}

void Tmainform::DeletePluginSceneClick() {
    if (!HostListens()) return;
    if (const Tpluginscene* scene = SelectedScene(*this)) {
        const GUID announced = scene->ID;
        SendToHost(MSG_PLUGINSCENE_DELETE, TextValue(GuidToText(announced)));
        // Removed by ID, not by the position selected before the call: the
        // host may have deleted this very scene, or moved the selection,
        // while it handled the announcement.
        RemoveScene(PluginScenes, announced);
    }
    RefreshListbox();
}

void Tmainform::Button8Click() {
    if (!HostListens()) return;
    // Renamed like "Szene umbennen", but unannounced: the host keeps the old name.
    if (Tpluginscene* scene = SelectedScene(*this)) {
        scene->Name = RandomSceneName();
        SendToHost(MSG_OPEN_LIBRARY, TextValue(GuidToText(scene->ID)));
    }
    RefreshListbox();
}

void Tmainform::Button9Click() { SendToHost(MSG_OPEN_LIBRARY, TextValue(kNoSceneGuidText)); }

}  // namespace demoplugin
