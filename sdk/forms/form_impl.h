// The inner state of a form, shared by the form's window procedure and the
// code that builds its controls.
#pragma once

#include "internal.h"

#include <map>

namespace forms {

struct Form::Impl {
    struct CachedFont {
        std::string face;
        int height;
        bool bold;
        HFONT handle;
    };
    struct ShapeStyle {
        COLORREF fill;
        bool outline;
    };
    struct TabPlace {
        HWND window;
        int tab;  // -1: takes no focus
    };

    Form* self = nullptr;
    std::string className;
    bool classHeld = false;
    Position position = Position::ScreenCenter;
    FontDef font = {"MS Sans Serif", 11, false};
    bool shownOnce = false;
    bool destroyed = false;  // Destroy has begun
    bool closing = false;    // Close is running
    bool silent = false;     // the window is going: no more events
    HICON bigIcon = nullptr, smallIcon = nullptr;
    HWND lastFocus = nullptr;
    int nextControlId = 100;  // clear of IDOK and IDCANCEL, which dialog navigation sends
    std::vector<CachedFont> fonts;
    std::vector<std::unique_ptr<Widget>> widgets;
    std::map<HWND, Widget*> byWindow;
    std::map<HWND, ShapeStyle> shapes;
    std::map<HWND, std::vector<TabPlace>> tabOrder;  // per parent window

    HFONT Font(const FontDef& def);
    Widget* WidgetOf(HWND window) const;
    void Fire(const Widget& widget);
    void PlaceInTabOrder(HWND parent, HWND control, int tab);
    void PlaceForFirstShow();
    void FocusControl();
    void ReleaseClass();
    void ForgetWindow();

    static LRESULT CALLBACK CheckBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR impl);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace forms
