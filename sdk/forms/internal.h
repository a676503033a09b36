// Pieces of the form layer shared between its source files; not part of the
// layer's interface.
#pragma once

#include "forms.h"

namespace forms {
namespace detail {

// The module (program or library) this copy of the layer is linked into.
HINSTANCE ThisModule();

// Runs an event handler; an exception that leaves it is shown in the error
// box. Returns false when the handler failed.
bool RunHandler(const std::function<void()>& handler) noexcept;

// Window classes of this module, registered on first use and unregistered
// when the last form of the class has gone.
void AcquireWindowClass(const char* className, WNDPROC windowProc);
void ReleaseWindowClass(const std::string& className);

// Keyboard navigation on any message loop of the thread: a navigation key
// meant for one of this module's forms is handed to the form as this message
// (lParam: a heap copy of the original MSG, which the form deletes).
constexpr UINT kDialogKeyMessage = WM_APP + 0x3A7;
void AttachNavigation(HWND form);
void DetachNavigation(HWND form);

// The table name of a control, kept as a window property.
void NameControl(HWND control, const char* name);
void ForgetControlName(HWND control);

// Sizes a label to its caption in its font.
void FitLabelToText(HWND label);

}  // namespace detail
}  // namespace forms
