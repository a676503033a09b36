// The plugin scene list: the five buttons and what they send, the host's
// messages 26 to 30, the names from the plugin's fixed random sequence, and a
// host that deletes a scene while its deletion is being announced.
#include "hosttext/lettercase.h"
#include "hostcontract/messagecatalogue.h"
#include "plugindriver.h"
#include "valuerows.h"

#include <zephyra/messagesystem.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace messagetests {

namespace {

const std::string kNamePrefix = "Pluginszene - Zufallswert: ";
// The first draws of the sequence every load starts with.
const char* const kFirstDraws[] = {"0", "1882", "51662", "12154", "16375"};
const std::string kNoScene = "{00000000-0000-0000-0000-000000000000}";

// Counts from 0 and must stay below 5, the number of known draws. Draw(2) is the prefix followed
// by 51662.
std::string Draw(int n) { return kNamePrefix + kFirstDraws[n]; }

// The value kinds the catalogue gives a message's Data1 and Data2.
VARTYPE Data1Kind(KitMsg msg) { return hostcontract::KindOf(hostcontract::FindMessage(msg)->data1); }
VARTYPE Data2Kind(KitMsg msg) { return hostcontract::KindOf(hostcontract::FindMessage(msg)->data2); }

// 38 characters are two braces, four hyphens and 32 hex digits. The hyphens at 9, 14, 19 and 24
// split the digits into groups of 8, 4, 4, 4 and 12. Lower case letters are refused, since the
// plugin is expected to send upper case.
bool IsUpperCaseGuidText(const std::string& text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        const char c = text[i];
        if (hyphen ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

class SceneList : public ::testing::Test {
protected:
    void SetUp() override { plugin.Activate(); }

    // Clicks "Neue Szene" n times; the IDs the host was told, in order.
    std::vector<std::string> NewScenes(int n) {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            plugin.Click("NewPluginScene");
            // The click has been handled by now, so the last record is this scene's announcement
            // and its first value is the new ID.
            ids.push_back(plugin.sent.back().text1);
        }
        // Tests can then count the messages of their own actions from zero. The n draws stay used
        // up: after NewScenes(2) the next name is Draw(2).
        plugin.sent.clear();
        return ids;
    }
    // The user's selection in the list box.
    void Select(int index) { SendMessageA(plugin.Control("ListBox1"), LB_SETCURSEL, index, 0); }

    // A failure is reported here with its text. The result is returned as well, so that a test can
    // stop on it with ASSERT_TRUE, while a reaction in onSent may ignore it.
    bool HostSends(KitMsg msg, const std::string& id, const std::string& name = "") {
        callguard::CallFailure failure;
        const bool returned = plugin.SendTexts(msg, id, name, failure);
        EXPECT_TRUE(returned) << failure.text;
        return returned;
    }

    PluginDriver plugin;
};

TEST_F(SceneList, NewScenesTakeTheFirstDrawsAndAreAnnounced) {
    plugin.Click("NewPluginScene");
    plugin.Click("NewPluginScene");
    ASSERT_EQ(2u, plugin.sent.size());
    for (int i = 0; i < 2; ++i) {
        const CallbackMessage& m = plugin.sent[i];
        EXPECT_EQ(MSG_PLUGINSCENE_NEW, m.msg);
        EXPECT_EQ(Data1Kind(MSG_PLUGINSCENE_NEW), m.type1);
        EXPECT_TRUE(IsUpperCaseGuidText(m.text1)) << m.text1;
        EXPECT_EQ(Data2Kind(MSG_PLUGINSCENE_NEW), m.type2);
        EXPECT_EQ(Draw(i), m.text2);
    }
    EXPECT_NE(plugin.sent[0].text1, plugin.sent[1].text1);
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(1)}), plugin.ListItems());
    // Adding a scene refills the list, and a refill leaves nothing selected.
    EXPECT_EQ(-1, plugin.ListSelection());
}

TEST_F(SceneList, RenameGivesTheThirdDrawAndAnnouncesIt) {
    const auto ids = NewScenes(2);
    Select(0);
    plugin.Click("RenamePluginScene");
    ASSERT_EQ(1u, plugin.sent.size());
    EXPECT_EQ(MSG_PLUGINSCENE_RENAME, plugin.sent[0].msg);
    EXPECT_EQ(ids[0], plugin.sent[0].text1);
    // The two new scenes used draws 0 and 1, so the rename takes number 2. The scene keeps its ID
    // and its place in the list; only the name changes.
    EXPECT_EQ(Draw(2), plugin.sent[0].text2);
    EXPECT_EQ((std::vector<std::string>{Draw(2), Draw(1)}), plugin.ListItems());
    EXPECT_EQ(-1, plugin.ListSelection());
}

TEST_F(SceneList, DeletingTheMiddleOfThreeKeepsTheOrder) {
    const auto ids = NewScenes(3);
    // The list shows the scenes in the order of their creation, so row 1 belongs to ids[1].
    Select(1);
    plugin.Click("DeletePluginScene");
    ASSERT_EQ(1u, plugin.sent.size());
    EXPECT_EQ(MSG_PLUGINSCENE_DELETE, plugin.sent[0].msg);
    EXPECT_EQ(ids[1], plugin.sent[0].text1);
    EXPECT_EQ(Data2Kind(MSG_PLUGINSCENE_DELETE), plugin.sent[0].type2);
    EXPECT_EQ("0", plugin.sent[0].text2);
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(2)}), plugin.ListItems());
}

TEST_F(SceneList, OpenLibraryWithAndWithoutAScene) {
    const auto ids = NewScenes(2);
    Select(1);
    // Row 1 is selected on purpose: the message must carry no scene ID even though one could be
    // taken from the selection.
    plugin.Click("Button9");  // without: all-zero ID, the selection stays
    ASSERT_EQ(1u, plugin.sent.size());
    EXPECT_EQ(MSG_OPEN_LIBRARY, plugin.sent[0].msg);
    EXPECT_EQ(kNoScene, plugin.sent[0].text1);
    EXPECT_EQ("0", plugin.sent[0].text2);
    EXPECT_EQ(1, plugin.ListSelection());
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(1)}), plugin.ListItems());

    plugin.Click("Button8");  // with: a new name in the list only, no rename sent
    ASSERT_EQ(2u, plugin.sent.size());
    EXPECT_EQ(MSG_OPEN_LIBRARY, plugin.sent[1].msg);
    EXPECT_EQ(ids[1], plugin.sent[1].text1);
    EXPECT_EQ("0", plugin.sent[1].text2);
    // The new name is the third draw, which also shows that Button9 took none. One more record in
    // sent means that the host was told of the library but not of the name.
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(2)}), plugin.ListItems());
    EXPECT_EQ(-1, plugin.ListSelection());
}

TEST_F(SceneList, WithoutASelectionNothingIsSentAndNothingDrawn) {
    NewScenes(1);
    for (const char* button : {"RenamePluginScene", "DeletePluginScene", "Button8"}) plugin.Click(button);
    EXPECT_TRUE(plugin.sent.empty());
    EXPECT_EQ((std::vector<std::string>{Draw(0)}), plugin.ListItems());
    // This click reveals draws that left no other trace. Scene one used draw 0, so the next name
    // must be Draw(1), ending in 1882; one draw by any of the three buttons would have made it
    // 51662.
    plugin.Click("NewPluginScene");
    EXPECT_EQ(Draw(1), plugin.ListItems().back()) << "the three buttons drew no number";
}

// After DLLDestroy there is no host to tell: the scene buttons change
// nothing, draw no number and do not even refill the list.
TEST_F(SceneList, WithoutTheHostsCallbackTheSceneButtonsDoNothing) {
    NewScenes(2);
    plugin.DestroyAndShowAgain();
    // Selected after the panel is shown again, so that the three buttons which need a scene have
    // one and only the lost callback can hold them back.
    Select(1);
    for (const char* button : {"NewPluginScene", "RenamePluginScene", "DeletePluginScene", "Button8", "Button9"})
        plugin.Click(button);
    EXPECT_TRUE(plugin.sent.empty());
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(1)}), plugin.ListItems());
    // Other tests show that a refill leaves -1 here, so a selection still on row 1 proves that the
    // list was not rebuilt, which equal items alone would not.
    EXPECT_EQ(1, plugin.ListSelection()) << "no refill cleared the selection";
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes());
}

// The list box gets its items with redraw off and is drawn once afterwards.
TEST_F(SceneList, RefillingAddsTheItemsWithRedrawOff) {
    // Sits in front of the list box's own window procedure, follows the last WM_SETREDRAW and
    // counts the items added while drawing was on. It lives on the stack and the subclass holds
    // its address, so the subclass has to be removed before the test ends.
    struct Watch {
        bool redrawOn = true;
        int addedWhileDrawing = 0;
        int added = 0;
        static LRESULT CALLBACK Proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
            Watch& watch = *reinterpret_cast<Watch*>(self);
            if (message == WM_SETREDRAW) watch.redrawOn = wParam != FALSE;
            if (message == LB_ADDSTRING) {
                ++watch.added;
                if (watch.redrawOn) ++watch.addedWhileDrawing;
            }
            // Every message is passed on, so the box still fills and redraws as it would without
            // the watch.
            return DefSubclassProc(box, message, wParam, lParam);
        }
    } watch;
    // These scenes are added before the watch is installed, so their own refills are not counted.
    NewScenes(3);
    const HWND box = plugin.Control("ListBox1");
    ASSERT_TRUE(SetWindowSubclass(box, Watch::Proc, 1, reinterpret_cast<DWORD_PTR>(&watch)));
    // Clears what the earlier refills left to be painted. A pending update region after the click
    // must then come from that click.
    ValidateRect(box, nullptr);
    plugin.Click("NewPluginScene");
    RemoveWindowSubclass(box, Watch::Proc, 1);
    // One new scene causes four additions, because the list is emptied and filled again with all
    // scenes instead of getting one more line.
    EXPECT_EQ(4, watch.added);
    EXPECT_EQ(0, watch.addedWhileDrawing);
    EXPECT_TRUE(watch.redrawOn) << "redraw is on again";
    EXPECT_TRUE(GetUpdateRect(box, nullptr, FALSE)) << "and the box is to be drawn";
    EXPECT_EQ(4u, plugin.ListItems().size());
}

TEST_F(SceneList, HostRenamesByGuidInAnyCase) {
    const auto ids = NewScenes(2);
    Select(1);
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_RENAME, hosttext::Lowered(ids[1]), "Vom Host"));
    EXPECT_EQ((std::vector<std::string>{Draw(0), "Vom Host"}), plugin.ListItems());
    EXPECT_EQ(-1, plugin.ListSelection()) << "the refill clears the selection";
    // A number as the new name arrives as its decimal text.
    zephyra::ScopedValue id, name;
    zephyra::MakeTextValue(id.get(), ids[0]);
    zephyra::MakeIntegerValue(name.get(), 77);
    callguard::CallFailure failure;
    ASSERT_TRUE(plugin.Send(MSG_PLUGINSCENE_RENAME, id.get(), name.get(), failure)) << failure.text;
    EXPECT_EQ("77", plugin.ListItems()[0]);
    EXPECT_TRUE(plugin.sent.empty()) << "nothing is sent back";
}

TEST_F(SceneList, HostStartsStopsAndDeletes) {
    const auto ids = NewScenes(3);
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_STARTED, ids[1]));
    EXPECT_EQ(1, plugin.ListSelection());
    EXPECT_EQ("\"" + Draw(1) + "\" aus Hauptprogramm gestartet...", plugin.Caption("Label18"));

    // The selected scene is deliberately not the one being stopped: row 2 is selected and ids[0]
    // stops. Clearing only the stopped scene's selection would leave 2 here.
    Select(2);
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_STOPPED, ids[0]));
    EXPECT_EQ(-1, plugin.ListSelection()) << "stop clears any selection";
    EXPECT_EQ("\"" + Draw(0) + "\" aus Hauptprogramm gestoppt...", plugin.Caption("Label18"));

    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_DELETE, ids[0]));
    EXPECT_EQ((std::vector<std::string>{Draw(1), Draw(2)}), plugin.ListItems());
    EXPECT_EQ("\"" + Draw(0) + "\" aus Hauptprogramm gestoppt...", plugin.Caption("Label18"))
        << "deleting the scene the label names leaves the label";
    EXPECT_TRUE(plugin.sent.empty());
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes());
}

TEST_F(SceneList, HostEditOpensTheBoxAndReturnsWhenItIsClosed) {
    const auto ids = NewScenes(2);
    // The box opens inside this call, which comes back only because the session's recorder closes
    // it.
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_EDIT, ids[1]));
    const std::string report = "\"" + Draw(1) + "\" aus Hauptprogramm editiert...";
    EXPECT_EQ(1, plugin.ListSelection());
    EXPECT_EQ(report, plugin.Caption("Label18"));
    ASSERT_EQ(1u, plugin.OtherBoxes().size());
    EXPECT_EQ(report, plugin.OtherBoxes()[0].text);
}

TEST_F(SceneList, IdsThatNameNoSceneChangeNothing) {
    const auto ids = NewScenes(2);
    // Selects row 0 and fills Label18, so that a stray refill would show as -1 and a stray report
    // as another caption.
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_STARTED, ids[0]));
    const std::string label = plugin.Caption("Label18");
    const auto items = plugin.ListItems();
    for (KitMsg msg : {MSG_PLUGINSCENE_RENAME, MSG_PLUGINSCENE_DELETE, MSG_PLUGINSCENE_STARTED,
                       MSG_PLUGINSCENE_STOPPED, MSG_PLUGINSCENE_EDIT}) {
        SCOPED_TRACE(int(msg));
        // This ID is well formed, so the conversion succeeds and only the search for the scene
        // comes to nothing. Such a call returns normally, unlike one whose text is no GUID.
        ASSERT_TRUE(HostSends(msg, "{12345678-1234-1234-1234-123456789ABC}", "x"));
        ASSERT_TRUE(HostSends(msg, kNoScene, "x"));
        EXPECT_EQ(items, plugin.ListItems());
        EXPECT_EQ(0, plugin.ListSelection());
        EXPECT_EQ(label, plugin.Caption("Label18"));
    }
}

TEST_F(SceneList, NoGuidTextFailsTheCallOnlyWhenThereIsAScene) {
    struct Row {
        KitMsg msg;
        BuildValue data1, data2;
        const char* error;  // nullptr: any text
    };
    // The same rows run twice, first against an empty list, where they all succeed, and then with
    // two scenes, where they all fail. The integer 1 is turned into text before it is refused,
    // which is why the error quotes '1'. The last four rows each break a single rule of the GUID
    // form: length, hyphen position, hex digits or braces.
    const Row rows[] = {
        {MSG_PLUGINSCENE_RENAME, Integer(1), Text("neu"), "'1' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_DELETE, Integer(1), Byte(0), "'1' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_STARTED, Text("keine GUID"), Byte(0), "'keine GUID' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_STOPPED, Integer(1), Byte(0), "'1' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_EDIT, Integer(1), Byte(0), "'1' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_EDIT, IntegerArray(), Byte(0), nullptr},
        // Texts the platform's parser alone would take: a registered ProgID, the empty text.
        {MSG_PLUGINSCENE_STARTED, Text("Scripting.Dictionary"), Byte(0),
         "'Scripting.Dictionary' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_STARTED, Text(""), Byte(0), "'' kein gültiger Wert für GUID"},
        {MSG_PLUGINSCENE_DELETE, Text("{86F714CE-B376-45FB-847F-DCF81A4DB13}"), Byte(0), nullptr},  // 37 characters
        {MSG_PLUGINSCENE_DELETE, Text("{86F714CEB-376-45FB-847F-DCF81A4DB132}"), Byte(0), nullptr},  // hyphen moved
        {MSG_PLUGINSCENE_DELETE, Text("{86F714CE-B376-45FB-847F-DCF81A4DB13G}"), Byte(0), nullptr},  // no hex digit
        {MSG_PLUGINSCENE_DELETE, Text("[86F714CE-B376-45FB-847F-DCF81A4DB132]"), Byte(0), nullptr},  // no braces
    };
    auto send = [&](const Row& row, callguard::CallFailure& failure) {
        zephyra::ScopedValue value1, value2;
        row.data1(value1.get());
        row.data2(value2.get());
        return plugin.Send(row.msg, value1.get(), value2.get(), failure);
    };
    for (const Row& row : rows) {  // empty list: nothing is read, nothing fails
        callguard::CallFailure failure;
        EXPECT_TRUE(send(row, failure)) << int(row.msg) << ": " << failure.text;
    }

    const auto ids = NewScenes(2);
    // Puts the selection on row 1 and a report into Label18, so that the checks after each failure
    // have something to lose.
    ASSERT_TRUE(HostSends(MSG_PLUGINSCENE_STARTED, ids[1]));
    const std::string label = plugin.Caption("Label18");
    const auto items = plugin.ListItems();
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.msg));
        callguard::CallFailure failure;
        EXPECT_FALSE(send(row, failure));
        EXPECT_EQ(KIT_EXCEPTION_CODE, failure.code);
        if (row.error != nullptr) {
            EXPECT_EQ(row.error, failure.text);
        }
        // The items, the selection and the label must all survive, so the ID has to be converted
        // before the plugin touches the panel.
        EXPECT_EQ(items, plugin.ListItems());
        EXPECT_EQ(1, plugin.ListSelection());
        EXPECT_EQ(label, plugin.Caption("Label18"));
    }
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes()) << "the failure goes to the caller";
}

TEST_F(SceneList, ARenameWithoutATextFormKeepsTheName) {
    const auto ids = NewScenes(1);
    zephyra::ScopedValue id, name;
    zephyra::MakeTextValue(id.get(), ids[0]);
    // The ID is valid and names a scene, so only the new name can fail. The old name stays, which
    // means that the conversion must succeed before anything is stored.
    zephyra::MakeArrayValue(name.get(), 0, 2);
    callguard::CallFailure failure;
    EXPECT_FALSE(plugin.Send(MSG_PLUGINSCENE_RENAME, id.get(), name.get(), failure));
    EXPECT_EQ((std::vector<std::string>{Draw(0)}), plugin.ListItems());
}

TEST_F(SceneList, HostDeletingTheAnnouncedSceneDuringTheAnnouncement) {
    const auto ids = NewScenes(3);
    // Runs while the plugin is still inside its click handler, so the host's deletion is nested in
    // the plugin's own. The host's message is not announced back, so this does not recurse.
    plugin.onSent = [&](const CallbackMessage& m) {
        if (m.msg == MSG_PLUGINSCENE_DELETE) HostSends(MSG_PLUGINSCENE_DELETE, m.text1);
    };
    Select(1);
    plugin.Click("DeletePluginScene");
    ASSERT_EQ(1u, plugin.sent.size());
    EXPECT_EQ(ids[1], plugin.sent[0].text1);
    // A row number remembered across the announcement would go wrong here. The nested call removes
    // row 1 of three, the third scene moves up to row 1, and a second removal by number would take
    // Draw(2) as well.
    EXPECT_EQ((std::vector<std::string>{Draw(0), Draw(2)}), plugin.ListItems())
        << "the announced scene is gone, and only it";
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes()) << "no error box";
}

TEST_F(SceneList, HostMovingTheSelectionDuringTheAnnouncementStillRemovesTheAnnouncedScene) {
    const auto ids = NewScenes(3);
    // The nested start message moves the selection from row 0 to row 2 between the announcement
    // and the removal.
    plugin.onSent = [&](const CallbackMessage& m) {
        if (m.msg == MSG_PLUGINSCENE_DELETE) HostSends(MSG_PLUGINSCENE_STARTED, ids[2]);
    };
    Select(0);
    plugin.Click("DeletePluginScene");
    // Reading the selection again after the announcement would have removed Draw(2). Draw(0) is
    // gone instead, so the plugin holds on to the scene it announced.
    EXPECT_EQ((std::vector<std::string>{Draw(1), Draw(2)}), plugin.ListItems());
}

// With more scenes than the list shows, every refill keeps the entry acted on
// in view (whole, not cut at the edge), and still selects nothing.
TEST_F(SceneList, EveryRefillKeepsTheEntryActedOnInView) {
    struct Case {
        const char* what;
        std::function<void(const std::vector<std::string>& ids)> act;
        int inView;
    };
    const Case cases[] = {
        {"Neue Szene: the new last entry", [this](const std::vector<std::string>&) {
             plugin.Click("NewPluginScene"); }, 30},
        {"Szene umbenennen", [this](const std::vector<std::string>&) {
             Select(25);
             plugin.Click("RenamePluginScene"); }, 25},
        {"Szene löschen: its successor", [this](const std::vector<std::string>&) {
             Select(27);
             plugin.Click("DeletePluginScene"); }, 27},
        {"Szene löschen, the last one: the new last", [this](const std::vector<std::string>&) {
             Select(29);
             plugin.Click("DeletePluginScene"); }, 28},
        {"the host renames one", [this](const std::vector<std::string>& ids) {
             HostSends(MSG_PLUGINSCENE_RENAME, ids[22], "Umbenannt"); }, 22},
    };
    for (const Case& c : cases) {
        while (!plugin.ListItems().empty()) {  // the list the case before left
            Select(0);
            plugin.Click("DeletePluginScene");
        }
        const std::vector<std::string> ids = NewScenes(30);
        const HWND list = plugin.Control("ListBox1");
        c.act(ids);
        RECT client, item;
        GetClientRect(list, &client);
        ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, c.inView, reinterpret_cast<LPARAM>(&item))) << c.what;
        EXPECT_TRUE(item.top >= client.top && item.bottom <= client.bottom)
            << c.what << ": row " << c.inView << " at " << item.top << ".." << item.bottom << ", the list shows 0.."
            << client.bottom << " from row " << SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        EXPECT_EQ(-1, plugin.ListSelection()) << c.what;
    }
}

}  // namespace

}  // namespace messagetests
