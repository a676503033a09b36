// The host's side of a recorded call made again: the argument words of an
// entry point built from the session's tokens, with the values and the
// channel name they point to kept alive for the call and released after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zephyra/plugininterface.h>

namespace plugincheck {

class ReplayArguments {
public:
    ReplayArguments() = default;
    ~ReplayArguments();
    ReplayArguments(const ReplayArguments&) = delete;
    ReplayArguments& operator=(const ReplayArguments&) = delete;

    // Builds the words of `entry` (an index of session's entry table) from
    // `tokens`; `callbacks` for each "set" of DLLCreate. False, with
    // `error` set, for tokens that do not fit the entry point.
    bool Build(int entry, const std::vector<std::string>& tokens, const HostCallbacks& callbacks, std::string& error);
    const uint32_t* words() const { return words_.data(); }
    // After the call: what is wrong with the count of a text block the host
    // passed (the callee's reference must be given back), or empty.
    std::string TextCountBreach() const;

private:
    std::vector<uint32_t> words_;
    KitValue values_[2] = {};
    bool built_[2] = {};
    std::unique_ptr<KitNameBlock> name_;
};

// The value a token describes, built as a host builds it (session's value
// tokens, sessionvalue.h). False, with `error` set, for no value.
bool BuildValue(const std::string& token, KitValue& value, std::string& error);

}  // namespace plugincheck
