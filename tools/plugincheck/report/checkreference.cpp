#include "checkreference.h"

#include <string>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "report.h"

namespace plugincheck {

namespace {

// A description as markdown text, also in a table's cell: the descriptions
// are the plain texts of --list and the reports, where a '|' would end a
// cell and a '<' open an HTML tag. The why and cure texts are markdown.
std::string Plain(const char* text) {
    std::string escaped;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '|' || *c == '<') escaped += '\\';
        escaped += *c;
    }
    return Utf8(escaped);
}

void PrintCheck(std::FILE* out, const CheckInfo& info) {
    std::fprintf(out, "\n### `%s`\n", info.name);
    std::fprintf(out, "\nWhat it asks: %s.\n", Plain(info.description).c_str());
    std::fprintf(out, "\nWhy a host needs it: %s.\n", Utf8(info.why).c_str());
    std::fprintf(out, "\nThe cure: %s.\n", Utf8(info.cure).c_str());
    std::string needs;
    for (const std::string& need : info.needs) AppendItem(needs, "[`" + need + "`](#" + need + ")", ", ");
    if (!needs.empty())
        std::fprintf(out, "\nNeeds %s: choosing this check runs that one too, and this one is skipped unless it passes.\n",
                     needs.c_str());
    if (info.resource == Resource::Desktop)
        std::fprintf(out, "\nNeeds a display: it shows or works the plugin's windows, and fails without one.\n");
}

}  // namespace

void PrintReference(std::FILE* out) {
    std::fprintf(out, "# The checks of plugincheck\n");
    std::fprintf(out,
                 "\nMade by `plugincheck --reference` from the checker's rows; do not edit it by\n"
                 "hand. `scripts/checks-reference.sh` writes it again, and a test fails while it\n"
                 "differs from what the rows say. %zu checks in %zu groups, in the order they run;\n"
                 "each group but `file` runs in a child process of its own. `plugincheck --list`\n"
                 "prints the same names, groups and descriptions; `--only` and `--skip` choose\n"
                 "among them.\n",
                 CheckCatalogue().size(), CheckGroups().size());
    std::fprintf(out, "\n| check | group | what it asks |\n|---|---|---|\n");
    for (const CheckInfo& info : CheckCatalogue())
        std::fprintf(out, "| [`%s`](#%s) | %s | %s |\n", info.name, info.name, info.group, Plain(info.description).c_str());
    for (const CheckGroup& group : CheckGroups()) {
        std::fprintf(out, "\n## Group `%s`\n", group.name);
        for (const CheckInfo& info : group.checks) PrintCheck(out, info);
    }
}

}  // namespace plugincheck
