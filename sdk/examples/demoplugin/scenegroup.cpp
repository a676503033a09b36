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

#include <algorithm>

namespace demoplugin {

namespace {

// The selected scene, or null; the list box mirrors the list, entry for entry.
Tpluginscene* SelectedScene(Tmainform& panel) {
    const int index = panel.ListBox1.ItemIndex();
    if (index < 0 || index >= static_cast<int>(panel.PluginScenes.size())) return nullptr;
    return &panel.PluginScenes[index];
}

// Gives the selected scene, if any, a new random name and lets `announce`
// tell the host (with a copy: the host may change the list meanwhile), then
// shows the list again with that scene in view, found again by ID.
template <class Announce>
void RenameSelectedScene(Tmainform& panel, Announce announce) {
    GUID renamed = GUID_NULL;
    if (Tpluginscene* scene = SelectedScene(panel)) {
        renamed = scene->ID;
        scene->Name = RandomSceneName();
        const Tpluginscene named = *scene;
        announce(named);
    }
    panel.RefreshListbox(SceneIndex(panel.PluginScenes, renamed));
}

}  // namespace

void Tmainform::RefreshListbox(int inView) {
    std::vector<std::string> names;
    names.reserve(PluginScenes.size());
    for (const Tpluginscene& scene : PluginScenes) names.push_back(scene.Name);
    ListBox1.SetItems(names);
    ListBox1.ScrollIntoView(inView);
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
    RefreshListbox(SceneIndex(PluginScenes, scene.ID));
}

void Tmainform::RenamePluginSceneClick() {
    if (!HostListens()) return;
    RenameSelectedScene(*this, [this](const Tpluginscene& scene) {
        SendToHost(MSG_PLUGINSCENE_RENAME, TextValue(GuidToText(scene.ID)), TextValue(scene.Name));
    });
}

void Tmainform::DeletePluginSceneClick() {
    if (!HostListens()) return;
    // The row of the deleted entry stays in view, now showing its successor.
    int place = ListBox1.ItemIndex();
    if (const Tpluginscene* scene = SelectedScene(*this)) {
        const GUID announced = scene->ID;
        SendToHost(MSG_PLUGINSCENE_DELETE, TextValue(GuidToText(announced)));
        // Removed by ID, not by the position selected before the call: the
        // host may have deleted this very scene, or moved the selection,
        // while it handled the announcement.
        RemoveScene(PluginScenes, announced);
    }
    place = std::min(place, static_cast<int>(PluginScenes.size()) - 1);
    RefreshListbox(place);
}

void Tmainform::Button8Click() {
    if (!HostListens()) return;
    // Renamed like "Szene umbennen", but unannounced: the host keeps the old name.
    RenameSelectedScene(*this, [this](const Tpluginscene& scene) {
        SendToHost(MSG_OPEN_LIBRARY, TextValue(GuidToText(scene.ID)));
    });
}

void Tmainform::Button9Click() { SendToHost(MSG_OPEN_LIBRARY, TextValue(kNoSceneGuidText)); }

}  // namespace demoplugin
