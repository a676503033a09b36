#include "contractentries.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "plugincheck/catalogue/checkresult.h"
#include "hosttext/lettercase.h"

namespace plugincheck {

namespace {

// The table's result kinds, by the names it gives them.
constexpr EntryResult kResult_NONE = EntryResult::None;
constexpr EntryResult kResult_BOOLEAN = EntryResult::Boolean;
constexpr EntryResult kResult_TEXT = EntryResult::Text;

// The alternatives follow the rows' names in Entry, in the table's order.
static_assert(static_cast<int>(Entry::DLLActivate) == ZEPHYRA_ENTRY_POINT_ROWS, "alternatives after the rows");
static_assert(static_cast<int>(Entry::DLLDeactivate) == ZEPHYRA_ENTRY_POINT_ROWS + 1, "in the table's order");
static_assert(kEntryCount == ZEPHYRA_ENTRY_POINT_NAMES, "one Entry per name");

}  // namespace

const std::vector<EntryInfo>& ContractEntries() {
    static const std::vector<EntryInfo> entries = [] {
        std::vector<EntryInfo> list(kEntryCount);
        auto put = [&list](Entry entry, const char* name, int bytes, EntryResult result, KitExportRule program,
                           KitExportRule output) {
            list[static_cast<size_t>(entry)] = {entry, name, bytes, result, program, output, nullptr};
        };
        int nextAlternative = ZEPHYRA_ENTRY_POINT_ROWS;
#define KIT_CONTRACT_ROW(name, other, bytes, result, program, output)                                   \
        put(Entry::name, #name, bytes, kResult_##result, KIT_EXPORT_##program, KIT_EXPORT_##output);      \
        if (*#other) {                                                                                    \
            Entry second = static_cast<Entry>(nextAlternative++);                                         \
            put(second, #other, bytes, kResult_##result, KIT_EXPORT_##program, KIT_EXPORT_##output);      \
            list[static_cast<size_t>(Entry::name)].alternative = &list[static_cast<size_t>(second)];     \
        }
        ZEPHYRA_ENTRY_POINTS(KIT_CONTRACT_ROW)
#undef KIT_CONTRACT_ROW
        return list;
    }();
    return entries;
}

KitExportRule RuleFor(const EntryInfo& entry, bool programPlugin) { return programPlugin ? entry.program : entry.output; }

const EntryInfo& InfoOf(Entry entry) { return ContractEntries()[static_cast<size_t>(entry)]; }

const EntryInfo* FindEntryByName(const std::string& name) {
    for (const EntryInfo& info : ContractEntries())
        if (name == info.name) return &info;
    return nullptr;
}

namespace {

// The export name split into its decorations: leading underscores, the core
// name, and the digits of an "@N" suffix (-1 when there is none).
struct Decorated {
    size_t underscores = 0;
    std::string core;
    int suffixBytes = -1;
};

Decorated Undecorate(const std::string& name) {
    Decorated d;
    while (d.underscores < name.size() && name[d.underscores] == '_') ++d.underscores;
    d.core = name.substr(d.underscores);
    size_t at = d.core.rfind('@');
    if (at != std::string::npos && at + 1 < d.core.size() &&
        std::all_of(d.core.begin() + at + 1, d.core.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        d.suffixBytes = std::atoi(d.core.c_str() + at + 1);
        d.core.resize(at);
    }
    return d;
}

// The .def line in both linkers' forms: MinGW's ld aliases the decorated
// symbol, MSVC's link undecorates a plain name itself.
std::string DefLines(const EntryInfo& entry) {
    return "the .def line \"" + std::string(entry.name) + " = " + entry.name + "@" + std::to_string(entry.argBytes) +
           "\" (MinGW ld) or \"" + entry.name + "\" (MSVC link)";
}

std::string FixFor(const Decorated& d, const EntryInfo& entry) {
    std::string fix;
    if (d.suffixBytes >= 0 && d.underscores == 0)
        fix = "the @N form is what __declspec(dllexport) makes of a stdcall function: drop dllexport and export it "
              "through " + DefLines(entry);
    else if (d.suffixBytes >= 0 || d.underscores > 0)
        fix = "export it undecorated, with " + DefLines(entry);
    if (d.core != entry.name)
        AppendItem(fix, std::string("names are case-sensitive: spell it \"") + entry.name + "\"");
    if (d.suffixBytes >= 0 && d.suffixBytes != entry.argBytes)
        fix += "; the suffix @" + std::to_string(d.suffixBytes) + " also says the function takes " +
               std::to_string(d.suffixBytes) + " argument bytes, the contract has " + std::to_string(entry.argBytes);
    return fix;
}

}  // namespace

std::vector<NearMiss> FindNearMisses(const std::vector<std::string>& exportNames) {
    std::vector<NearMiss> misses;
    for (const std::string& exported : exportNames) {
        if (FindEntryByName(exported) != nullptr) continue;
        Decorated d = Undecorate(exported);
        for (const EntryInfo& entry : ContractEntries()) {
            if (!hosttext::EqualIgnoringCase(d.core, entry.name)) continue;
            bool exactToo = std::find(exportNames.begin(), exportNames.end(), entry.name) != exportNames.end();
            misses.push_back({exported, &entry, exactToo, FixFor(d, entry)});
        }
    }
    return misses;
}

}  // namespace plugincheck
