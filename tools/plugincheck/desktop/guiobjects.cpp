#include "guiobjects.h"

#include <map>
#include <mutex>
#include <vector>

#include "plugincheck/harness/importredirect.h"

namespace plugincheck {

namespace {

// Each watched function's number is its place in kWatched below.
constexpr size_t kMost = 40;
void* real[kMost] = {};

std::mutex lock;
std::map<void*, int> madeBy;  // live object -> the number of the function that made it

void Made(int maker, void* object) {
    if (object == nullptr) return;
    std::lock_guard<std::mutex> hold(lock);
    madeBy[object] = maker;
}

void Gone(void* object) {
    std::lock_guard<std::mutex> hold(lock);
    madeBy.erase(object);
}

template <int Maker, class Fn>
struct Making;
template <int Maker, class R, class... A>
struct Making<Maker, R(WINAPI*)(A...)> {
    static R WINAPI Call(A... arguments) {
        R made = reinterpret_cast<R(WINAPI*)(A...)>(real[Maker])(arguments...);
        Made(Maker, reinterpret_cast<void*>(made));
        return made;
    }
};

template <int Deleter, class Handle>
struct Deleting {
    static BOOL WINAPI Call(Handle object) {
        BOOL deleted = reinterpret_cast<BOOL(WINAPI*)(Handle)>(real[Deleter])(object);
        if (deleted) Gone(reinterpret_cast<void*>(object));
        return deleted;
    }
};

struct Watched {
    const char* name;
    void* replacement;
    bool makes;
};

template <int N, class Fn>
constexpr Watched Maker(const char* name, Fn) {
    return {name, reinterpret_cast<void*>(&Making<N, Fn>::Call), true};
}
template <int N, class Handle>
constexpr Watched Deleter(const char* name) {
    return {name, reinterpret_cast<void*>(&Deleting<N, Handle>::Call), false};
}

// The template number of each row is its place in the table.
const Watched kWatched[] = {
    Maker<0>("CreateSolidBrush", &CreateSolidBrush),
    Maker<1>("CreateHatchBrush", &CreateHatchBrush),
    Maker<2>("CreatePatternBrush", &CreatePatternBrush),
    Maker<3>("CreateBrushIndirect", &CreateBrushIndirect),
    Maker<4>("CreatePen", &CreatePen),
    Maker<5>("CreatePenIndirect", &CreatePenIndirect),
    Maker<6>("ExtCreatePen", &ExtCreatePen),
    Maker<7>("CreateFontA", &CreateFontA),
    Maker<8>("CreateFontW", &CreateFontW),
    Maker<9>("CreateFontIndirectA", &CreateFontIndirectA),
    Maker<10>("CreateFontIndirectW", &CreateFontIndirectW),
    Maker<11>("CreateBitmap", &CreateBitmap),
    Maker<12>("CreateCompatibleBitmap", &CreateCompatibleBitmap),
    Maker<13>("CreateDIBitmap", &CreateDIBitmap),
    Maker<14>("CreateDIBSection", &CreateDIBSection),
    Maker<15>("CreateRectRgn", &CreateRectRgn),
    Maker<16>("CreateRectRgnIndirect", &CreateRectRgnIndirect),
    Maker<17>("CreateEllipticRgn", &CreateEllipticRgn),
    Maker<18>("CreateRoundRectRgn", &CreateRoundRectRgn),
    Maker<19>("CreateCompatibleDC", &CreateCompatibleDC),
    Maker<20>("CreatePalette", &CreatePalette),
    Maker<21>("CreateMenu", &CreateMenu),
    Maker<22>("CreatePopupMenu", &CreatePopupMenu),
    Maker<23>("CreateIconIndirect", &CreateIconIndirect),
    Maker<24>("CopyIcon", &CopyIcon),
    Deleter<25, HGDIOBJ>("DeleteObject"),
    Deleter<26, HDC>("DeleteDC"),
    Deleter<27, HMENU>("DestroyMenu"),
    Deleter<28, HICON>("DestroyIcon"),
};
static_assert(std::size(kWatched) <= kMost, "room for every watched function");

}  // namespace

void WatchGuiObjects(HMODULE module) {
    {
        std::lock_guard<std::mutex> hold(lock);
        madeBy.clear();
    }
    for (size_t i = 0; i < std::size(kWatched); ++i)
        if (void* bound = RedirectImport(module, kWatched[i].name, kWatched[i].replacement)) real[i] = bound;
}

GuiObjects LiveGuiObjects() {
    std::lock_guard<std::mutex> hold(lock);
    GuiObjects objects;
    std::vector<long long> byMaker(std::size(kWatched));
    for (const auto& [object, maker] : madeBy) {
        ++objects.live;
        if (++byMaker[maker] > objects.topCount) {
            objects.topCount = byMaker[maker];
            objects.topMaker = maker;
        }
    }
    return objects;
}

const char* GuiObjectMakerName(int maker) {
    return maker >= 0 && static_cast<size_t>(maker) < std::size(kWatched) && kWatched[maker].makes ? kWatched[maker].name : "";
}

}  // namespace plugincheck
