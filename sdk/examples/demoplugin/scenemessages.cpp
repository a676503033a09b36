#include "scenemessages.h"

#include "main.h"

#include <zephyra/messagesystem.h>

#include <algorithm>

namespace demoplugin {

namespace {

// Label18 reports what the host did with the scene; returns the report.
std::string Report(Tmainform& panel, int scene, const char* what) {
    const std::string report = "\"" + panel.PluginScenes[scene].Name + "\" aus Hauptprogramm " + what;
    panel.Label18.SetText(report);
    return report;
}

}  // namespace

void ReceiveSceneMessage(Tmainform& panel, KitMsg msg, const KitValue& data1, const KitValue& data2) {
    const int scene = FindScene(panel.PluginScenes, data1);
    if (scene < 0) return;
    switch (msg) {
        case MSG_PLUGINSCENE_RENAME:
            // A copy of our own: the host's block is gone once the call returns.
            panel.PluginScenes[scene].Name = zephyra::ValueToText(data2).str();
            panel.RefreshListbox(scene);
            break;
        case MSG_PLUGINSCENE_DELETE:
            panel.PluginScenes.erase(panel.PluginScenes.begin() + scene);
            panel.RefreshListbox(std::min(scene, static_cast<int>(panel.PluginScenes.size()) - 1));
            break;
        case MSG_PLUGINSCENE_STARTED:
            panel.ListBox1.SetItemIndex(scene);
            Report(panel, scene, "gestartet...");
            break;
        case MSG_PLUGINSCENE_STOPPED:
            panel.ListBox1.SetItemIndex(-1);
            Report(panel, scene, "gestoppt...");
            break;
        case MSG_PLUGINSCENE_EDIT:
            panel.ListBox1.SetItemIndex(scene);
            forms::Application::Instance().ShowMessage(Report(panel, scene, "editiert..."));
            break;
    }
}

}  // namespace demoplugin
