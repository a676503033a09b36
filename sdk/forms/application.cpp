#include "internal.h"

#include <cstdint>

namespace forms {

namespace detail {

HINSTANCE ThisModule() {
    // The address of code in this layer names the module it is linked into,
    // also inside a library (GetModuleHandle(NULL) would name the host).
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(reinterpret_cast<std::uintptr_t>(&ThisModule)), &module);
    return module;
}

}  // namespace detail

namespace {

// "C:\Programs\PLUGINTESTER.EXE" gives "Plugintester": the executable's name
// without folder, cut before its first dot, all but the first letter lower.
std::string TitleFromExecutable() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    const size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.size() > 1) CharLowerBuffA(&name[1], static_cast<DWORD>(name.size() - 1));
    return name;
}

}  // namespace

struct Application::State {
    std::string title = TitleFromExecutable();
    std::vector<std::unique_ptr<Form>> forms;
    Form* mainForm = nullptr;

    // Reached only when the process ends (a library destroys its forms in its
    // unload notification first): the system reclaims the windows, and no
    // window work belongs here.
    ~State() {
        for (std::unique_ptr<Form>& form : forms) (void)form.release();
    }
};

Application::Application() : state_(std::make_unique<State>()) {}

Application& Application::Instance() {
    static Application application;
    return application;
}

const std::string& Application::Title() const { return state_->title; }

void Application::SetTitle(const std::string& title) { state_->title = title; }

Form* Application::MainForm() const { return state_->mainForm; }

HINSTANCE Application::Module() const { return detail::ThisModule(); }

// Navigation keys are handled by the thread's message hook (as on foreign
// loops), so this loop is the plain one.
int Application::Run(Form& mainForm, Dispatcher dispatch) {
    state_->mainForm = &mainForm;
    mainForm.Show();
    MSG msg = {};
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        TranslateMessage(&msg);
        if (dispatch)
            dispatch(msg);
        else
            DispatchMessageA(&msg);
    }
    state_->mainForm = nullptr;
    return got == -1 ? 1 : static_cast<int>(msg.wParam);
}

void Application::Adopt(std::unique_ptr<Form> form) {
    if (form) state_->forms.push_back(std::move(form));
}

void Application::DestroyForms() {
    while (!state_->forms.empty()) {
        std::unique_ptr<Form> newest = std::move(state_->forms.back());
        state_->forms.pop_back();
        newest->Destroy();
    }
}

}  // namespace forms
