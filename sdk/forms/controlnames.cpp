#include "internal.h"

namespace forms {

namespace {

// The property holds a global atom of the name, readable from every module.
constexpr char kNameProperty[] = "forms.ControlName";

ATOM NameAtom(HWND control) {
    return static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(control, kNameProperty)));
}

struct Search {
    ATOM atom;
    HWND found;
};

BOOL CALLBACK MatchName(HWND child, LPARAM state) {
    Search& search = *reinterpret_cast<Search*>(state);
    if (NameAtom(child) != search.atom) return TRUE;
    search.found = child;
    return FALSE;
}

}  // namespace

namespace detail {

void NameControl(HWND control, const char* name) {
    const ATOM atom = GlobalAddAtomA(name);
    if (atom) SetPropA(control, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

void ForgetControlName(HWND control) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropA(control, kNameProperty)));
    if (atom) GlobalDeleteAtom(atom);
}

}  // namespace detail

// Atom names compare without regard to case, as control names do here.
HWND FindControl(HWND root, const char* name) {
    Search search = {GlobalFindAtomA(name), nullptr};
    if (!search.atom) return nullptr;
    EnumChildWindows(root, MatchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ControlName(HWND control) {
    const ATOM atom = NameAtom(control);
    if (!atom) return {};
    char name[256];
    const UINT length = GlobalGetAtomNameA(atom, name, sizeof name);
    return std::string(name, length);
}

}  // namespace forms
