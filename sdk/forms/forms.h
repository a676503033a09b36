// A small form layer over Win32: an application object, forms built from one
// declarative table of controls, the standard controls both windows need, the
// plain message box and the error box. Each module (the tester, each plugin)
// links its own copy; nothing here crosses a DLL boundary.
//
// Everything runs on the thread that created the application object's forms
// (the user-interface thread). Event handlers are plain member functions of
// the derived form; a C++ exception that leaves one is caught by the window
// procedure and shown in the error box, and the window goes on working.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Form;

// ---- Message boxes -------------------------------------------------------

// The error box's full-stop rule: appends "." unless the text's last
// character is "." or comes before "." in the character code (as "!" or ")").
std::string WithFullStop(const std::string& text);

// ---- Application -----------------------------------------------------------

// One per module. In a program it runs the message loop until the main form
// closes; in a plugin library it has no window and no loop of its own (its
// forms live on the host's loop) and owns the forms it is given.
class Application {
public:
    static Application& Instance();

    // The caption of every message box. Default: the host executable's file
    // name without folder, cut before its first dot, letters after the first
    // in lower case ("PLUGINTESTER.EXE" gives "Plugintester").
    const std::string& Title() const;
    void SetTitle(const std::string& title);

    // How the loop hands a message to its window; DispatchMessageA when none
    // is given.
    using Dispatcher = void (*)(const MSG& msg);

    // Shows `mainForm` (if hidden) and runs the message loop until it has
    // closed (its Close ends the loop). Keyboard navigation for every form of this module is handled
    // here as well as in foreign loops (see Form).
    int Run(Form& mainForm, Dispatcher dispatch = nullptr);

    // Plain modal box: text, one OK button, the title as caption, no icon,
    // centred on the screen, modal to every window of the calling thread;
    // afterwards the window that was active before is active again.
    void ShowMessage(const std::string& text);
    // Error box: error icon, the title as caption, the text with its full
    // stop (WithFullStop), one OK button, modal like ShowMessage.
    void ShowError(const std::string& text);

    // Forms owned by the application are destroyed by DestroyForms, newest
    // first, each running its hide (if shown) and destroy events.
    void Adopt(std::unique_ptr<Form> form);
    void DestroyForms();

    HINSTANCE Module() const;
    // The form given to Run while its loop runs, else nullptr.
    Form* MainForm() const;

private:
    Application();
    struct State;
    std::unique_ptr<State> state_;
};

// ---- Controls --------------------------------------------------------------

enum class ControlKind { Label, Button, Edit, GroupBox, Memo, TrackBar, CheckBox, ListBox, Shape };

struct FontDef {
    const char* face;  // e.g. "MS Sans Serif", "Arial"
    int height;        // character height in pixels at 96 dpi (lfHeight = -height)
    bool bold;
};

// Kind-specific settings; the fields that do not apply to a kind are ignored.
struct ControlSettings {
    // TrackBar
    bool vertical = false;
    bool ticksBoth = false;  // tick marks on both sides; else the default side only
    int minimum = 0, maximum = 10, position = 0;
    // Shape: a rectangle, filled, with a one-pixel outline or none
    COLORREF fill = RGB(255, 255, 255);
    bool outline = true;
    // ListBox
    int itemHeight = 13;
    // Any control
    bool hidden = false;          // not visible at start
    const FontDef* font = nullptr;  // nullptr: the form's font
};

// One row of a form's control table: reads like a layout table.
// `tab` is the place in the focus order among the parent's children, -1 for
// controls that take no focus (labels, shapes). `parent` names a group box of
// the same table, or is nullptr for the form's client area; left and top are
// relative to the parent's client area. `onEvent` is the control's one event:
// click (button), change (track bar: every position notification, mouse or
// keyboard), mouse-button release (check box); ignored for other kinds.
template <class F>
struct Control {
    ControlKind kind;
    const char* name;
    const char* caption;
    int left, top, width, height;
    int tab;
    const char* parent;
    void (F::*onEvent)();
    ControlSettings settings;
};

class Widget {
public:
    virtual ~Widget() = default;
    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    HWND Handle() const { return hwnd_; }
    std::string Text() const;           // the window text, exactly as typed
    void SetText(const std::string& text);
    bool Visible() const;
    void SetVisible(bool visible);
    RECT BoundsInParent() const;        // left, top, right, bottom in the parent's client area

protected:
    friend class Form;
    std::string name_;
    ControlKind kind_ = ControlKind::Label;
    HWND hwnd_ = nullptr;
    std::function<void()> onEvent_;
};

// A label sizes itself to its caption (with the form's or its own font) each
// time the caption is set.
class Label : public Widget {};
class Button : public Widget {};
class Edit : public Widget {};
class GroupBox : public Widget {};
class Shape : public Widget {};

// Borderless multi-line box in the button-face colour, wrapping, no scroll bars.
class Memo : public Widget {
public:
    void Clear();
    void AddLine(const std::string& line);  // appends one line (ends in CR LF)
    // The text's lines as its line breaks separate them (not as wrapped on
    // screen); a final line break ends the last line.
    std::vector<std::string> Lines() const;
};

class TrackBar : public Widget {
public:
    int Position() const;
    void SetPosition(int position);  // sends no change event
    int Minimum() const;
    int Maximum() const;
};

class CheckBox : public Widget {
public:
    bool Checked() const;
    void SetChecked(bool checked);
};

class ListBox : public Widget {
public:
    void Clear();
    void Add(const std::string& item);
    // Replaces every item with `items`, in order, leaving none selected.
    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    std::string Item(int index) const;
    int ItemIndex() const;               // -1 when nothing is selected
    void SetItemIndex(int index);        // -1 clears the selection
    // Scrolls the fewest rows that bring item `index` into view; the
    // selection stays as it is. An index outside the list does nothing.
    void ScrollIntoView(int index);
};

// ---- Forms -------------------------------------------------------------------

enum class Position { ScreenCenter, MainFormCenter };

template <class F>
struct FormDef {
    const char* className;          // window class, registered for this module, unregistered
                                    // when the last form of the class is destroyed
    const char* caption;
    int clientWidth, clientHeight;  // exact client size; the border is fixed (single)
    Position position;              // applied the first time the form is shown
    int iconResource;               // 0: none
    FontDef font;                   // the form's default font
    void (F::*onShow)();            // before the window is shown (hidden to shown only)
    void (F::*onHide)();            // before the window is hidden (shown to hidden only)
    void (F::*onDestroy)();         // in Destroy, after a hide
    void (F::*onClose)();           // when closing, before the hide
};

// A top-level window with no owner, a fixed single border and the button-face
// background, whose controls come from one table. Closing (title-bar button,
// Alt+F4, Close(), and for the main form of Application::Run Windows logging
// off or shutting down) runs onClose and hides the form; a close request while onClose
// runs is ignored; closing the main form of Application::Run also ends the
// loop. The Tab key follows each parent's tab
// order also when the form lives on a foreign message loop (a thread message
// hook of this module offers the form's keyboard messages to its dialog
// navigation).
class Form {
public:
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return hwnd_; }
    bool Visible() const;
    void Show();     // hidden: onShow, then shown and activated; shown: to the front
    void Hide();     // shown: onHide, then hidden
    void Close();    // onClose, then Hide
    void Destroy();  // Hide (if shown), onDestroy, destroy the window; once

    Widget& Find(const char* name) const;  // throws std::logic_error for an unknown name
    // Gives `control` the keyboard focus now when the form is active, and
    // in any case whenever the form is activated next (after a box it
    // opened, or at its first show).
    void FocusOn(const Widget& control);
    template <class T>
    T& Get(const char* name) const { return dynamic_cast<T&>(Find(name)); }

protected:
    Form();
    // Builds the window (hidden) and every control of the table.
    void Build(const char* className, const char* caption, int clientWidth, int clientHeight, Position position,
               int iconResource, const FontDef& font);
    Widget& AddControl(ControlKind kind, const char* name, const char* caption, int left,
                       int top, int width, int height, int tab, const char* parent,
                       const ControlSettings& settings, std::function<void()> onEvent);
    std::function<void()> onShow_, onHide_, onDestroy_, onClose_;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HWND hwnd_ = nullptr;
    friend class Application;
};

// Base for a concrete form: binds the table's member handlers to the object.
template <class F>
class FormOf : public Form {
protected:
    template <size_t N>
    FormOf(const FormDef<F>& def, const Control<F> (&table)[N]) {
        F* self = static_cast<F*>(this);
        Build(def.className, def.caption, def.clientWidth, def.clientHeight, def.position, def.iconResource,
              def.font);
        onShow_ = Bind(self, def.onShow);
        onHide_ = Bind(self, def.onHide);
        onDestroy_ = Bind(self, def.onDestroy);
        onClose_ = Bind(self, def.onClose);
        for (const Control<F>& c : table)
            AddControl(c.kind, c.name, c.caption, c.left, c.top, c.width, c.height, c.tab,
                       c.parent, c.settings, Bind(self, c.onEvent));
    }

private:
    static std::function<void()> Bind(F* self, void (F::*handler)()) {
        if (!handler) return {};
        return [self, handler] { (self->*handler)(); };
    }
};

// Every control's window carries its table name (a window property holding a
// global atom), so a test or tool in another module can find it. Names
// compare without regard to case, as atoms do.
HWND FindControl(HWND root, const char* name);
std::string ControlName(HWND control);

// ---- File open dialog --------------------------------------------------------

struct OpenDialog {
    std::string filter;         // "Description|*.ext|Description|*.*" pairs
    std::string defaultExt;     // passed on as given
    std::string initialDir;
    DWORD options = 0;          // OFN_* flags added to OFN_EXPLORER
    std::string fileName;       // the chosen file after Execute returned true
    // Modal, opening in initialDir with an empty file name; false when cancelled.
    bool Execute(HWND owner);
};

}  // namespace forms
