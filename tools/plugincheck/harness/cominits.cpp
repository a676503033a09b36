#include "cominits.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>

namespace plugincheck {

namespace {

long comInitialisations = -1;

// Lives as long as the process; the platform holds it by reference.
class InitialiseSpy final : public IInitializeSpy {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IInitializeSpy)) {
            *object = static_cast<IInitializeSpy*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT result, DWORD, DWORD count) override {
        comInitialisations = static_cast<long>(count);
        return result;
    }
    HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD count) override {
        comInitialisations = static_cast<long>(count);
        return S_OK;
    }
};

}  // namespace

void WatchComInitialisations() {
    static InitialiseSpy spy;
    ULARGE_INTEGER cookie;
    if (FAILED(CoRegisterInitializeSpy(&spy, &cookie))) return;
    // One initialisation more and one less: the spy hears the count, and
    // the thread is left as it was.
    if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) CoUninitialize();
}

long ComInitialisations() noexcept { return comInitialisations; }

}  // namespace plugincheck
