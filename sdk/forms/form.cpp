#include "form_impl.h"
#include "pluginwindowcode.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace forms {

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

HICON LoadFormIcon(int resource, int size) {
    return static_cast<HICON>(
        LoadImageA(detail::ThisModule(), MAKEINTRESOURCEA(resource), IMAGE_ICON, size, size, 0));
}

void PaintShape(const DRAWITEMSTRUCT& item, COLORREF color, bool outline) {
    HBRUSH fill = CreateSolidBrush(color);
    FillRect(item.hDC, &item.rcItem, fill);
    DeleteObject(fill);
    if (outline) FrameRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

LRESULT ButtonFaceColours(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

// ---- Impl -------------------------------------------------------------------

HFONT Form::Impl::Font(const FontDef& def) {
    for (const CachedFont& cached : fonts)
        if (cached.face == def.face && cached.height == def.height && cached.bold == def.bold) return cached.handle;
    // A negative height asks for that character height in pixels.
    HFONT handle = CreateFontA(-def.height, 0, 0, 0, def.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, def.face);
    fonts.push_back({def.face, def.height, def.bold, handle});
    return handle;
}

Widget* Form::Impl::WidgetOf(HWND window) const {
    auto found = byWindow.find(window);
    return found == byWindow.end() ? nullptr : found->second;
}

void Form::Impl::Fire(const Widget& widget) {
    if (silent) return;
    const std::function<void()> handler = widget.onEvent_;
    detail::RunHandler(handler);
}

// Dialog navigation walks the children in z-order: the tabbed ones go first,
// by tab, then those that take no focus, which also puts labels and shapes
// beneath the controls that overlap them. Among themselves those stack in
// the table's order, a later row on top of an earlier one (a label that grows
// over its neighbour stays beneath it). One move per control: the new one
// goes straight to its place under the sibling before it.
void Form::Impl::PlaceInTabOrder(HWND parent, HWND control, int tab) {
    std::vector<TabPlace>& siblings = tabOrder[parent];
    auto place = siblings.begin();
    while (place != siblings.end() && place->tab >= 0 && (tab < 0 || place->tab <= tab)) ++place;
    HWND above = place == siblings.begin() ? HWND_TOP : std::prev(place)->window;
    siblings.insert(place, {control, tab});
    SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Centred on the screen; over the main form for MainFormCenter when the
// module has one (a library has none).
void Form::Impl::PlaceForFirstShow() {
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Form* mainForm = Application::Instance().MainForm();
    const bool overMainForm = position == Position::MainFormCenter && mainForm && mainForm != self &&
                              mainForm->Handle() && IsWindowVisible(mainForm->Handle());
    if (overMainForm) GetWindowRect(mainForm->Handle(), &area);
    RECT bounds;
    GetWindowRect(self->hwnd_, &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    if (overMainForm) {
        left = std::max(0, std::min(left, GetSystemMetrics(SM_CXSCREEN) - width));
        top = std::max(0, std::min(top, GetSystemMetrics(SM_CYSCREEN) - height));
    }
    SetWindowPos(self->hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An activated form gives the focus back to the control that had it, or to
// the first control in the tab order.
void Form::Impl::FocusControl() {
    HWND form = self->hwnd_;
    HWND target = lastFocus;
    if (!target || !IsWindow(target) || !IsChild(form, target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = GetNextDlgTabItem(form, nullptr, FALSE);
    if (target && target != form)
        SetFocus(target);
    else
        SetFocus(form);
}

void Form::FocusOn(const Widget& control) {
    impl_->lastFocus = control.Handle();
    if (hwnd_ && GetActiveWindow() == hwnd_) SetFocus(control.Handle());
}

void Form::Impl::ReleaseClass() {
    if (!classHeld) return;
    classHeld = false;
    detail::ReleaseWindowClass(className);
}

// At the window's last message: its children are gone already.
void Form::Impl::ForgetWindow() {
    HWND form = self->hwnd_;
    detail::DetachNavigation(form);
    SetWindowLongPtrA(form, GWLP_USERDATA, 0);
    for (CachedFont& cached : fonts) DeleteObject(cached.handle);
    fonts.clear();
    if (bigIcon) DestroyIcon(bigIcon);
    if (smallIcon) DestroyIcon(smallIcon);
    bigIcon = smallIcon = nullptr;
    for (std::unique_ptr<Widget>& widget : widgets) widget->hwnd_ = nullptr;
    byWindow.clear();
    self->hwnd_ = nullptr;
    if (Application::Instance().MainForm() == self) PostQuitMessage(0);
}

LRESULT CALLBACK Form::Impl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const detail::PluginWindowCode code;
    if (message == WM_NCCREATE) {
        Form* created = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->hwnd_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    Form* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) return DefWindowProcA(window, message, wParam, lParam);
    // No C++ exception may leave a window procedure; handlers are guarded
    // one by one, this catches what the layer itself might throw.
    try {
        return form->impl_->Handle(window, message, wParam, lParam);
    } catch (const std::exception& e) {
        Application::Instance().ShowError(e.what());
    } catch (...) {
    }
    return 0;
}

LRESULT Form::Impl::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (Widget* sender = WidgetOf(reinterpret_cast<HWND>(lParam))) {
            if (sender->Kind() == ControlKind::Button && HIWORD(wParam) == BN_CLICKED) Fire(*sender);
            return 0;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Widget* sender = WidgetOf(reinterpret_cast<HWND>(lParam))) {
            if (sender->Kind() == ControlKind::TrackBar) Fire(*sender);
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
        // The memo reads like text printed on the button face.
        if (Widget* sender = WidgetOf(reinterpret_cast<HWND>(lParam)))
            if (sender->Kind() == ControlKind::Memo) return ButtonFaceColours(reinterpret_cast<HDC>(wParam));
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (WidgetOf(reinterpret_cast<HWND>(lParam))) return ButtonFaceColours(reinterpret_cast<HDC>(wParam));
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        auto shape = shapes.find(item.hwndItem);
        if (shape == shapes.end()) break;
        PaintShape(item, shape->second.fill, shape->second.outline);
        return TRUE;
    }
    case WM_CLOSE:
        self->Close();
        return 0;
    case WM_ENDSESSION:
        // Windows logs off or shuts down, and the process ends with it: the window
        // closes as it would for the user, so its close event still runs.
        if (wParam && Application::Instance().MainForm() == self) self->Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window, focus)) lastFocus = focus;
        } else if (!HIWORD(wParam)) {
            FocusControl();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        FocusControl();
        return 0;
    case detail::kDialogKeyMessage: {
        std::unique_ptr<MSG> key(reinterpret_cast<MSG*>(lParam));
        if (!key) return 0;
        // Enter clicks the focused push button. Dialog navigation would click
        // only a button that became the default one by a Tab, never one that
        // got the focus by a click or at activation, and neither form has a
        // default button.
        const Widget* focused = WidgetOf(key->hwnd);
        if (key->wParam == VK_RETURN && focused && focused->Kind() == ControlKind::Button) {
            Fire(*focused);
            return 0;
        }
        if (!IsDialogMessageA(window, key.get())) {
            TranslateMessage(key.get());
            DispatchMessageA(key.get());
        }
        return 0;
    }
    case WM_DESTROY:
        silent = true;
        for (const std::unique_ptr<Widget>& widget : widgets) detail::ForgetControlName(widget->hwnd_);
        break;
    case WM_NCDESTROY:
        ForgetWindow();
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- Form -------------------------------------------------------------------

Form::Form() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

// The derived part is gone here: the window goes without any event.
Form::~Form() {
    impl_->silent = true;
    if (hwnd_) DestroyWindow(hwnd_);
    impl_->ReleaseClass();
}

void Form::Build(const char* className, const char* caption, int clientWidth, int clientHeight,
                 Position position, int iconResource, const FontDef& font) {
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)commonControls;

    Impl& m = *impl_;
    m.className = className;
    m.position = position;
    m.font = font;
    detail::AcquireWindowClass(className, &Impl::WindowProc);
    m.classHeld = true;

    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    CreateWindowExA(kFormExStyle, className, caption, kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, detail::ThisModule(),
                    this);
    if (!hwnd_) throw std::runtime_error(std::string("Fenster ") + className + " nicht erzeugt");
    detail::AttachNavigation(hwnd_);

    // Where the frame measures differently from what AdjustWindowRectEx
    // said, correct by the difference: the client size is what counts.
    RECT client;
    GetClientRect(hwnd_, &client);
    if (client.right != clientWidth || client.bottom != clientHeight)
        SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left + clientWidth - client.right,
                     frame.bottom - frame.top + clientHeight - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(m.Font(font)), FALSE);
    if (iconResource) {
        m.bigIcon = LoadFormIcon(iconResource, GetSystemMetrics(SM_CXICON));
        m.smallIcon = LoadFormIcon(iconResource, GetSystemMetrics(SM_CXSMICON));
        if (m.bigIcon) SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m.bigIcon));
        if (m.smallIcon) SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m.smallIcon));
    }
}

bool Form::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Form::Show() {
    if (!hwnd_) return;
    if (IsWindowVisible(hwnd_)) {
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
        SetForegroundWindow(hwnd_);
        BringWindowToTop(hwnd_);
        return;
    }
    detail::RunHandler(onShow_);
    if (!hwnd_ || IsWindowVisible(hwnd_)) return;  // the handler destroyed or showed it
    if (!impl_->shownOnce) {
        impl_->shownOnce = true;
        impl_->PlaceForFirstShow();
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void Form::Hide() {
    if (!Visible()) return;
    detail::RunHandler(onHide_);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// A close handler that fails leaves the form as it is. A close request that
// comes while one is still running (from a box the handler shows) is
// ignored: the handler would run inside itself.
void Form::Close() {
    if (impl_->closing) return;
    impl_->closing = true;
    const bool closed = detail::RunHandler(onClose_);
    if (closed) Hide();
    impl_->closing = false;
    if (closed && Application::Instance().MainForm() == this) PostQuitMessage(0);
}

void Form::Destroy() {
    if (impl_->destroyed) return;
    impl_->destroyed = true;
    Hide();
    detail::RunHandler(onDestroy_);
    impl_->silent = true;
    if (hwnd_) DestroyWindow(hwnd_);
    impl_->ReleaseClass();
}

Widget& Form::Find(const char* name) const {
    for (const std::unique_ptr<Widget>& widget : impl_->widgets)
        if (widget->Name() == name) return *widget;
    throw std::logic_error(std::string("Steuerelement ") + name + " nicht vorhanden");
}

}  // namespace forms
