#include "internal.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
}

}  // namespace

// ---- Widget -----------------------------------------------------------------

std::string Widget::Text() const {
    const int length = GetWindowTextLengthA(hwnd_);
    std::string text(length, '\0');
    if (length) text.resize(GetWindowTextA(hwnd_, &text[0], length + 1));
    return text;
}

void Widget::SetText(const std::string& text) {
    SetWindowTextA(hwnd_, text.c_str());
    if (kind_ == ControlKind::Label) detail::FitLabelToText(hwnd_);
}

// The control's own visibility, whether or not its parent is shown.
bool Widget::Visible() const { return (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Widget::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

RECT Widget::BoundsInParent() const {
    RECT bounds;
    GetWindowRect(hwnd_, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// ---- Memo -------------------------------------------------------------------

void Memo::Clear() { SetWindowTextA(hwnd_, ""); }

// Inserts at the line after the last one, as a line list of a memo does: the
// line and a line break where the text ends in one (always, when only this
// appends), else a line break and the line.
void Memo::AddLine(const std::string& line) {
    int count = static_cast<int>(Send(hwnd_, EM_GETLINECOUNT));
    if (Send(hwnd_, EM_LINELENGTH, Send(hwnd_, EM_LINEINDEX, count - 1)) == 0) --count;
    LRESULT start = Send(hwnd_, EM_LINEINDEX, count);
    std::string insert = line + "\r\n";
    if (start < 0) {
        start = Send(hwnd_, EM_LINEINDEX, count - 1);
        if (start < 0) return;
        const LRESULT length = Send(hwnd_, EM_LINELENGTH, start);
        if (length == 0) return;
        start += length;
        insert = "\r\n" + line;
    }
    Send(hwnd_, EM_SETSEL, start, start);
    Send(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(insert.c_str()));
}

// The text's lines as separated by line breaks (not as wrapped on screen); a
// final line break ends the last line.
std::vector<std::string> Memo::Lines() const {
    const std::string text = Text();
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find("\r\n", begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

// ---- TrackBar ---------------------------------------------------------------

int TrackBar::Position() const { return static_cast<int>(Send(hwnd_, TBM_GETPOS)); }

void TrackBar::SetPosition(int position) { Send(hwnd_, TBM_SETPOS, TRUE, position); }

int TrackBar::Minimum() const { return static_cast<int>(Send(hwnd_, TBM_GETRANGEMIN)); }

int TrackBar::Maximum() const { return static_cast<int>(Send(hwnd_, TBM_GETRANGEMAX)); }

// ---- CheckBox ---------------------------------------------------------------

bool CheckBox::Checked() const { return Send(hwnd_, BM_GETCHECK) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) { Send(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

// ---- ListBox ----------------------------------------------------------------

void ListBox::Clear() { Send(hwnd_, LB_RESETCONTENT); }

void ListBox::Add(const std::string& item) {
    Send(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

// A visible list box redraws after every item it is given, which makes a
// refill of a few hundred items take the better part of a second: the items
// go in with redraw off, and the box is drawn once.
void ListBox::SetItems(const std::vector<std::string>& items) {
    Send(hwnd_, WM_SETREDRAW, FALSE);
    Clear();
    for (const std::string& item : items) Add(item);
    Send(hwnd_, WM_SETREDRAW, TRUE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int ListBox::Count() const { return static_cast<int>(Send(hwnd_, LB_GETCOUNT)); }

std::string ListBox::Item(int index) const {
    const LRESULT length = Send(hwnd_, LB_GETTEXTLEN, index);
    if (index < 0 || length == LB_ERR)
        throw std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
    std::string item(length + 1, '\0');
    item.resize(Send(hwnd_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&item[0])));
    return item;
}

int ListBox::ItemIndex() const {
    const LRESULT index = Send(hwnd_, LB_GETCURSEL);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::SetItemIndex(int index) { Send(hwnd_, LB_SETCURSEL, index); }

void ListBox::ScrollIntoView(int index) {
    if (index < 0 || index >= Count()) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    const LRESULT rowHeight = Send(hwnd_, LB_GETITEMHEIGHT, 0);
    const int rows = rowHeight > 0 ? std::max(1, static_cast<int>((client.bottom - client.top) / rowHeight)) : 1;
    const int top = static_cast<int>(Send(hwnd_, LB_GETTOPINDEX));
    if (index < top)
        Send(hwnd_, LB_SETTOPINDEX, index);
    else if (index >= top + rows)
        Send(hwnd_, LB_SETTOPINDEX, index - rows + 1);
}

}  // namespace forms
