#include "form_impl.h"
#include "pluginwindowcode.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {

struct WindowKind {
    const char* windowClass;
    DWORD style;
    DWORD exStyle;
    bool takesFocus;
};

WindowKind WindowKindOf(ControlKind kind, const ControlSettings& settings) {
    switch (kind) {
    case ControlKind::Label:
        return {"STATIC", SS_LEFT | SS_NOPREFIX, 0, false};
    case ControlKind::Button:
        return {"BUTTON", BS_PUSHBUTTON, 0, true};
    case ControlKind::Edit:
        return {"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, true};
    case ControlKind::GroupBox:
        // A real parent: dialog navigation descends into it.
        return {"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false};
    case ControlKind::Memo:
        // No border and no scroll bars; wraps at its width.
        return {"EDIT", ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, true};
    case ControlKind::TrackBar:
        return {TRACKBAR_CLASSA,
                static_cast<DWORD>(TBS_AUTOTICKS | (settings.vertical ? TBS_VERT : TBS_HORZ) |
                                   (settings.ticksBoth ? TBS_BOTH : 0)),
                0, true};
    case ControlKind::CheckBox:
        return {"BUTTON", BS_AUTOCHECKBOX, 0, true};
    case ControlKind::ListBox:
        return {"LISTBOX", LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE, true};
    case ControlKind::Shape:
        return {"STATIC", SS_OWNERDRAW, 0, false};
    }
    throw std::logic_error("unbekannte Steuerelementart");
}

std::unique_ptr<Widget> NewWidget(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return std::make_unique<Label>();
    case ControlKind::Button: return std::make_unique<Button>();
    case ControlKind::Edit: return std::make_unique<Edit>();
    case ControlKind::GroupBox: return std::make_unique<GroupBox>();
    case ControlKind::Memo: return std::make_unique<Memo>();
    case ControlKind::TrackBar: return std::make_unique<TrackBar>();
    case ControlKind::CheckBox: return std::make_unique<CheckBox>();
    case ControlKind::ListBox: return std::make_unique<ListBox>();
    case ControlKind::Shape: return std::make_unique<Shape>();
    }
    throw std::logic_error("unbekannte Steuerelementart");
}

// A group box's children report to it; it passes their notifications on to
// its own parent and so, in the end, to the form.
LRESULT CALLBACK GroupBoxProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const detail::PluginWindowCode code;
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return SendMessageA(GetParent(group), message, wParam, lParam);
    case WM_CLOSE:
        return 0;  // a group closes only with its form
    case WM_ERASEBKGND: {
        // The form clips its children, so the group paints its own face.
        RECT client;
        GetClientRect(group, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(group, GroupBoxProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(group, message, wParam, lParam);
}

// One tick per pixel of the bar's length at most: a range of 60000 would
// otherwise draw 60000 marks.
int TickFrequency(const ControlSettings& settings, int width, int height) {
    const int length = std::max(1, settings.vertical ? height : width);
    const int range = settings.maximum - settings.minimum;
    return std::max(1, range / length);
}

// Tab leaves the memo as it leaves every other control: a multi-line edit
// would otherwise claim it with all other keys. Escape does nothing in it (a
// multi-line edit in dialog navigation would close its parent window).
LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const detail::PluginWindowCode code;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(memo, message, wParam, lParam);
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(memo, MemoProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

// The check box's event is the release of a mouse button on it: the box's own
// handling goes first (a left click toggles it), so the handler reads the new
// state. Toggling with the keyboard fires nothing.
LRESULT CALLBACK Form::Impl::CheckBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
    const detail::PluginWindowCode code;
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        Impl* owner = reinterpret_cast<Impl*>(data);
        if (Widget* widget = owner->WidgetOf(box)) owner->Fire(*widget);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, CheckBoxProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

Widget& Form::AddControl(ControlKind kind, const char* name, const char* caption, int left, int top, int width,
                         int height, int tab, const char* parent, const ControlSettings& settings,
                         std::function<void()> onEvent) {
    Impl& m = *impl_;
    for (const std::unique_ptr<Widget>& widget : m.widgets)
        if (widget->Name() == name) throw std::logic_error(std::string("Steuerelement ") + name + " doppelt");
    HWND parentWindow = hwnd_;
    if (parent) {
        Widget& group = Find(parent);
        if (group.Kind() != ControlKind::GroupBox)
            throw std::logic_error(std::string(parent) + " ist kein Gruppenfeld");
        parentWindow = group.Handle();
    }

    const WindowKind windowKind = WindowKindOf(kind, settings);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | windowKind.style | (settings.hidden ? 0 : WS_VISIBLE) |
                        (windowKind.takesFocus && tab >= 0 ? WS_TABSTOP : 0);
    HWND window = CreateWindowExA(windowKind.exStyle, windowKind.windowClass, caption ? caption : "", style, left,
                                  top, width, height, parentWindow,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(m.nextControlId++)),
                                  detail::ThisModule(), nullptr);
    if (!window) throw std::runtime_error(std::string("Steuerelement ") + name + " nicht erzeugt");

    std::unique_ptr<Widget> widget = NewWidget(kind);
    widget->name_ = name;
    widget->kind_ = kind;
    widget->hwnd_ = window;
    widget->onEvent_ = std::move(onEvent);
    m.byWindow[window] = widget.get();
    detail::NameControl(window, name);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(m.Font(settings.font ? *settings.font : m.font)),
                 FALSE);

    switch (kind) {
    case ControlKind::Label:
        detail::FitLabelToText(window);
        break;
    case ControlKind::Edit:
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);  // no limit of its own
        break;
    case ControlKind::Memo:
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
        SetWindowSubclass(window, MemoProc, 0, 0);
        break;
    case ControlKind::GroupBox:
        SetWindowSubclass(window, GroupBoxProc, 0, 0);
        break;
    case ControlKind::TrackBar:
        SendMessageA(window, TBM_SETRANGEMIN, FALSE, settings.minimum);
        SendMessageA(window, TBM_SETRANGEMAX, FALSE, settings.maximum);
        SendMessageA(window, TBM_SETTICFREQ, TickFrequency(settings, width, height), 0);
        SendMessageA(window, TBM_SETPOS, TRUE, settings.position);
        break;
    case ControlKind::CheckBox:
        SetWindowSubclass(window, Impl::CheckBoxProc, 0, reinterpret_cast<DWORD_PTR>(&m));
        break;
    case ControlKind::ListBox:
        SendMessageA(window, LB_SETITEMHEIGHT, 0, settings.itemHeight);
        break;
    case ControlKind::Shape:
        m.shapes[window] = {settings.fill, settings.outline};
        break;
    case ControlKind::Button:
        break;
    }

    m.PlaceInTabOrder(parentWindow, window, windowKind.takesFocus || kind == ControlKind::GroupBox ? tab : -1);
    m.widgets.push_back(std::move(widget));
    return *m.widgets.back();
}

}  // namespace forms
