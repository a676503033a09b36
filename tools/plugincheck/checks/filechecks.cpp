#include "filechecks.h"

#include <algorithm>
#include <cstring>

#include "plugincheck/contract/contractentries.h"
#include "hostcontract/entrynames.h"
#include "hosttext/hextext.h"
#include "hosttext/lettercase.h"
#include "plugincheck/catalogue/rowrunner.h"

namespace plugincheck {

namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kPe32Magic = 0x010B;
constexpr uint16_t kDllFlag = 0x2000;

bool Exports(const pereader::PeFacts& facts, const char* name) {
    return std::find(facts.exportNames.begin(), facts.exportNames.end(), name) != facts.exportNames.end();
}

// Runtime DLLs that lie beside a compiler, not in every Windows folder: a
// plugin that imports one loads only where the host happens to ship it.
bool IsCompilerRuntime(const std::string& dll) {
    static const char* const prefixes[] = {"libstdc++", "libgcc", "libwinpthread", "msvcp", "vcruntime",
                                           "ucrtbased", "msvcr1", "libc++", "libunwind"};
    std::string lower = hosttext::Lowered(dll);
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* p) { return lower.compare(0, std::string(p).size(), p) == 0; });
}

// "Name@N" with the contract's spelling: the export __declspec(dllexport)
// makes of a stdcall function.
bool LooksLikeDllexport(const NearMiss& miss) {
    return miss.exported.compare(0, std::strlen(miss.entry->name), miss.entry->name) == 0 &&
           miss.exported.size() > std::strlen(miss.entry->name) && miss.exported[std::strlen(miss.entry->name)] == '@';
}

}  // namespace

Verdict CheckX86Dll(const pereader::PeFacts& facts) {
    std::string figure = "machine " + hosttext::Hex(facts.machine, 4) + ", optional header " + hosttext::Hex(facts.optionalMagic, 3) +
                         ", characteristics " + hosttext::Hex(facts.characteristics, 4);
    if (facts.machine != kMachineI386)
        return MakeVerdict(CheckStatus::Fail,
                      "built for machine " + hosttext::Hex(facts.machine, 4) + ", not i386: build it for 32-bit x86 (i686)", figure);
    if (facts.optionalMagic != kPe32Magic)
        return MakeVerdict(CheckStatus::Fail, "not a PE32 image", figure);
    if ((facts.characteristics & kDllFlag) == 0)
        return MakeVerdict(CheckStatus::Fail, "a program, not a DLL: link it as a shared library", figure);
    return MakeVerdict(CheckStatus::Pass, "32-bit x86 DLL", figure);
}

Verdict CheckExportsFound(const pereader::PeFacts& facts) {
    std::string found;
    int count = 0;
    for (const EntryInfo& entry : ContractEntries())
        if (Exports(facts, entry.name)) {
            found += std::string(count++ ? " " : "") + entry.name;
        }
    std::string figure = std::to_string(count) + " of " + std::to_string(kEntryCount) + (count ? ": " + found : "");
    // The three a host calls on its road without looking first.
    using hostcontract::EntryName;
    std::vector<std::string> missing;
    for (const char* name : {EntryName::DLLCreate, EntryName::DLLIdentify, EntryName::DLLDestroy}) {
        const EntryInfo& entry = *FindEntryByName(name);
        if (Exports(facts, entry.name) || (entry.alternative && Exports(facts, entry.alternative->name))) continue;
        missing.push_back(entry.alternative ? std::string(name) + " (or " + entry.alternative->name + ")" : name);
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing) AppendItem(list, name, " and ");
        return MakeVerdict(CheckStatus::Fail, "a host calls " + list + " without looking first: export it",
                      figure);
    }
    return MakeVerdict(CheckStatus::Pass, "create, identify and destroy are exported", figure);
}

Verdict CheckNearMisses(const pereader::PeFacts& facts) {
    std::vector<NearMiss> misses = FindNearMisses(facts.exportNames);
    if (misses.empty()) return MakeVerdict(CheckStatus::Pass, "no decorated or miscased contract names", "0");
    std::string reason, summarised, defLines;
    bool anyHarmful = false;
    std::vector<const NearMiss*> byDllexport;
    for (const NearMiss& miss : misses)
        if (LooksLikeDllexport(miss)) byDllexport.push_back(&miss);
    for (const NearMiss& miss : misses) {
        anyHarmful |= !miss.harmless;
        if (byDllexport.size() > 1 && LooksLikeDllexport(miss)) {
            AppendItem(summarised, miss.exported, ", ");
            AppendItem(defLines, "\"" + std::string(miss.entry->name) + " = " + miss.exported + "\"", ", ");
            continue;
        }
        AppendItem(reason, "\"" + miss.exported + "\" " +
                  (miss.harmless ? "duplicates \"" : "is not found under \"") + miss.entry->name + "\": " + miss.fix);
    }
    // Many names decorated the same way have one cause and one cure.
    if (!summarised.empty())
        AppendItem(reason, std::to_string(byDllexport.size()) + " exports carry the @N suffix that __declspec(dllexport) "
                           "gives a stdcall function (" + summarised + "): drop dllexport and export them through the "
                           ".def file, with the lines " + defLines + " (MinGW ld) or the plain names (MSVC link)");
    return MakeVerdict(anyHarmful ? CheckStatus::Fail : CheckStatus::Warning, reason,
                  std::to_string(misses.size()));
}

Verdict CheckRuntimeImports(const pereader::PeFacts& facts) {
    std::string runtimes;
    for (const std::string& dll : facts.importedDlls)
        if (IsCompilerRuntime(dll)) AppendItem(runtimes, dll, ", ");
    std::string figure = std::to_string(facts.importedDlls.size()) + " DLLs imported";
    if (!runtimes.empty())
        return MakeVerdict(CheckStatus::Warning,
                      "imports " + runtimes + ", which a host folder need not hold: link the runtime statically", figure);
    return MakeVerdict(CheckStatus::Pass, "system DLLs only", figure);
}

FileFacts ReadFileFacts(const std::string& path) {
    FileFacts file;
    file.read = pereader::ReadPeFile(path, file.facts, file.error);
    return file;
}

std::string WhyNotLoadable(const FileFacts& file) {
    if (!file.read) return file.error;
    Verdict x86 = CheckX86Dll(file.facts);
    return x86.status == CheckStatus::Pass ? std::string() : x86.reason;
}

namespace {

template <Verdict (*Check)(const pereader::PeFacts&)>
Verdict OnFacts(const FileFacts& file) {
    if (!file.read) return MakeVerdict(CheckStatus::Skipped, "the file could not be read as a PE image");
    return Check(file.facts);
}

Verdict X86Dll(const FileFacts& file) {
    return file.read ? CheckX86Dll(file.facts) : MakeVerdict(CheckStatus::Fail, file.error);
}

constexpr CheckRow<const FileFacts> kFileRows[] = {
    {"file-is-x86-dll", "the file is a 32-bit x86 DLL (PE32, machine i386, DLL flag)",
     "the host is a 32-bit x86 program: its `LoadLibrary` refuses a 64-bit image, and a program is no library at "
     "all",
     "build with the i686 compiler (the kit's toolchain file `mingw-i686.cmake`; the Win32 platform in Visual "
     "Studio) as a shared library: `add_library(NAME SHARED ...)`, `-shared` on the command line, Dynamic Library "
     "in Visual Studio",
     "", &X86Dll},
    {"exports-found", "which of the fourteen contract names the DLL exports",
     "a host calls `DLLCreate` (or `DLLActivate`), `DLLIdentify` and `DLLDestroy` (or `DLLDeactivate`) on its road "
     "without looking first: a missing one is a call through a null address",
     "define the entry point as `<zephyra/plugininterface.h>` declares it and export it: a line of the `.def` "
     "(`DLLCreate = DLLCreate@20`), or let `zephyra_plugin()` write the `.def`",
     "", &OnFacts<CheckExportsFound>},
    {"export-near-misses", "no export a host would miss: leading underscore, @N suffix, other letter case",
     "a host looks each entry point up with `GetProcAddress` by its plain name, letter case included: "
     "`_DLLCreate@20`, `DLLCreate@20` or `dllcreate` is never found, and the host takes the entry point for "
     "missing",
     "drop `__declspec(dllexport)` and export through a `.def` file: the alias line `DLLSendData = DLLSendData@20` "
     "for MinGW's ld, the plain `DLLSendData` for MSVC's link; `zephyra_plugin()` writes it",
     "", &OnFacts<CheckNearMisses>},
    {"runtime-imports", "imports system DLLs only (runtime linked statically)",
     "a DLL that imports a compiler's runtime (`libstdc++-6.dll`, `libgcc_s_dw2-1.dll`, `libwinpthread-1.dll`, "
     "`vcruntime140.dll`) loads only where the host's folder happens to hold that runtime",
     "link the runtimes statically: `-static` with MinGW-w64, `/MT` in Visual Studio; `zephyra_plugin()` does it",
     "", &OnFacts<CheckRuntimeImports>},
};

}  // namespace

std::vector<CheckResult> RunFileGroup(const FileFacts& file, const std::set<std::string>& run) {
    std::vector<CheckResult> results;
    RunRows(kFileRows, file, RunPlan{run, {}}, RowEvents{nullptr, [&](const CheckResult& r) { results.push_back(r); }});
    return results;
}

const CheckGroup& FileGroup() {
    static const CheckGroup group = MakeGroup(kFileGroup, kFileRows, nullptr);
    return group;
}

}  // namespace plugincheck
