/*
 * Judges a plugin from its parsed PE headers without loading it. RunFileChecks reads the file once
 * into PeFacts and hands the same facts to four independent checks, each giving one result row.
 * Only the first, on the machine and image type, decides whether the plugin counts as loadable;
 * the others report on export names and imported DLLs.
 */
#include "filechecks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "contractentries.h"

namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kPe32Magic = 0x010B;
constexpr uint16_t kDllFlag = 0x2000;

std::string Hex(unsigned value, int digits) {
    // Room enough for "0x", the eight digits of a 32-bit value and the end mark. Hex(0x14C, 4)
    // gives "0x014C".
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// The comparison is exact, case and decoration included, because GetProcAddress looks names up
// that way. "_DLLCreate@4" does not count as DLLCreate.
bool Exports(const hostkit::PeFacts& facts, const char* name) {
    return std::find(facts.exportNames.begin(), facts.exportNames.end(), name) != facts.exportNames.end();
}

std::string Lowered(std::string text) {
    // Through unsigned char, because tolower is undefined for the negative values a plain char can
    // hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Runtime DLLs that lie beside a compiler, not in every Windows folder: a
// plugin that imports one loads only where the host happens to ship it.
bool IsCompilerRuntime(const std::string& dll) {
    // Prefixes, so that version numbers and suffixes need no rows of their own: "MSVCP140.dll" is
    // lowered and matches "msvcp". The 1 in "msvcr1" matters: it catches msvcr120.dll but not
    // msvcrt.dll, which belongs to Windows.
    static const char* const prefixes[] = {"libstdc++", "libgcc", "libwinpthread", "msvcp", "vcruntime",
                                           "ucrtbased", "msvcr1", "libc++", "libunwind"};
    std::string lower = Lowered(dll);
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* p) { return lower.compare(0, std::string(p).size(), p) == 0; });
}

}  // namespace

// The first mismatch decides the reason, and the machine comes first: a 64-bit DLL is reported as
// built for machine 0x8664 rather than as not PE32. The figure shows all three header values in
// every case.
CheckResult CheckX86Dll(const hostkit::PeFacts& facts) {
    std::string figure = "machine " + Hex(facts.machine, 4) + ", optional header " + Hex(facts.optionalMagic, 3) +
                         ", characteristics " + Hex(facts.characteristics, 4);
    if (facts.machine != kMachineI386)
        return MakeResult("file-is-x86-dll", CheckStatus::Fail,
                      "built for machine " + Hex(facts.machine, 4) + ", not i386: build it for 32-bit x86 (i686)", figure);
    if (facts.optionalMagic != kPe32Magic)
        return MakeResult("file-is-x86-dll", CheckStatus::Fail, "not a PE32 image", figure);
    // One bit among several flags, so it is masked out: 0x2102 & 0x2000 is nonzero and passes,
    // 0x0102 gives 0 and fails.
    if ((facts.characteristics & kDllFlag) == 0)
        return MakeResult("file-is-x86-dll", CheckStatus::Fail, "a program, not a DLL: link it as a shared library", figure);
    return MakeResult("file-is-x86-dll", CheckStatus::Pass, "32-bit x86 DLL", figure);
}

CheckResult CheckExportsFound(const hostkit::PeFacts& facts) {
    std::string found;
    int count = 0;
    for (const EntryInfo& entry : ContractEntries())
        if (Exports(facts, entry.name)) {
            // The old count picks the separator, so the first name gets no space before it.
            found += std::string(count++ ? " " : "") + entry.name;
        }
    std::string figure = std::to_string(count) + " of 14" + (count ? ": " + found : "");
    std::vector<std::string> missing;
    // Create and destroy each have two accepted names and are missing only when neither is
    // exported; identify has just one. Other contract entries count in the figure but cannot fail
    // the check.
    if (!Exports(facts, "DLLCreate") && !Exports(facts, "DLLActivate")) missing.push_back("DLLCreate (or DLLActivate)");
    if (!Exports(facts, "DLLIdentify")) missing.push_back("DLLIdentify");
    if (!Exports(facts, "DLLDestroy") && !Exports(facts, "DLLDeactivate")) missing.push_back("DLLDestroy (or DLLDeactivate)");
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing) AppendItem(list, name, " and ");
        return MakeResult("exports-found", CheckStatus::Fail, "a host calls " + list + " without looking first: export it",
                      figure);
    }
    return MakeResult("exports-found", CheckStatus::Pass, "create, identify and destroy are exported", figure);
}

CheckResult CheckNearMisses(const hostkit::PeFacts& facts) {
    std::vector<NearMiss> misses = FindNearMisses(facts.exportNames);
    if (misses.empty()) return MakeResult("export-near-misses", CheckStatus::Pass, "no decorated or miscased contract names", "0");
    std::string reason;
    bool anyHarmful = false;
    for (const NearMiss& miss : misses) {
        // One harmful name is enough to fail the check, while harmless duplicates alone give a
        // warning. The loop goes on after a harmful one so that the reason names them all.
        anyHarmful |= !miss.harmless;
        AppendItem(reason, "\"" + miss.exported + "\" " +
                  (miss.harmless ? "duplicates \"" : "is not found under \"") + miss.entry->name + "\": " + miss.fix);
    }
    return MakeResult("export-near-misses", anyHarmful ? CheckStatus::Fail : CheckStatus::Warning, reason,
                  std::to_string(misses.size()));
}

CheckResult CheckRuntimeImports(const hostkit::PeFacts& facts) {
    std::string runtimes;
    // Such an import only warns, since the plugin still loads where the host has that DLL.
    for (const std::string& dll : facts.importedDlls)
        if (IsCompilerRuntime(dll)) AppendItem(runtimes, dll, ", ");
    std::string figure = std::to_string(facts.importedDlls.size()) + " DLLs imported";
    if (!runtimes.empty())
        return MakeResult("runtime-imports", CheckStatus::Warning,
                      "imports " + runtimes + ", which a host folder need not hold: link the runtime statically", figure);
    return MakeResult("runtime-imports", CheckStatus::Pass, "system DLLs only", figure);
}

FileVerdict RunFileChecks(const std::string& path) {
    FileVerdict verdict;
    std::string error;
    hostkit::PeFacts facts;
    if (!hostkit::ReadPeFile(path, facts, error)) {
        verdict.results.push_back(MakeResult("file-is-x86-dll", CheckStatus::Fail, error));
        // The remaining checks get Skipped rows, so a report has the same four names whether or
        // not the file could be read. The verdict's loadable stays false.
        for (const char* name : {"exports-found", "export-near-misses", "runtime-imports"})
            verdict.results.push_back(MakeResult(name, CheckStatus::Skipped, "the file could not be read as a PE image"));
        return verdict;
    }
    verdict.results.push_back(CheckX86Dll(facts));
    // Reads the row just added, so it must stay directly after CheckX86Dll. Missing exports or
    // runtime imports do not change loadable.
    verdict.loadable = verdict.results.back().status == CheckStatus::Pass;
    verdict.results.push_back(CheckExportsFound(facts));
    verdict.results.push_back(CheckNearMisses(facts));
    verdict.results.push_back(CheckRuntimeImports(facts));
    return verdict;
}
