// A record's whole-number figures as the soak's child writes them on one
// protocol line and the checker reads them back: " key=value" a figure, the
// keys and members named once in a table of the record's.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>

namespace plugincheck {

template <class Record>
struct NumberField {
    const char* key;
    long long Record::*member;
};

// " key=value" for every field, in the table's order.
template <class Record, std::size_t N>
std::string FormatNumberFields(const Record& record, const NumberField<Record> (&fields)[N]) {
    std::string text;
    for (const NumberField<Record>& field : fields)
        text += std::string(" ") + field.key + "=" + std::to_string(record.*field.member);
    return text;
}

// Sets each field whose key stands in `text` ("key=value" words); a word of
// another key goes to `other(key, value)`.
template <class Record, std::size_t N, class Other>
void ParseNumberFields(const std::string& text, Record& record, const NumberField<Record> (&fields)[N], Other other) {
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        std::size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = pair.substr(0, eq);
        const long long value = std::atoll(pair.c_str() + eq + 1);
        bool known = false;
        for (const NumberField<Record>& field : fields)
            if (key == field.key) {
                record.*field.member = value;
                known = true;
            }
        if (!known) other(key, value);
    }
}

}  // namespace plugincheck
