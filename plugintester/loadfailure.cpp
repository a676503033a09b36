#include "loadfailure.h"

#include "systemerror.h"

namespace plugintester {

std::string LoadFailureText(const std::string& path, DWORD error) {
    std::string text = "Die Bibliothek \"" + path + "\" konnte nicht geladen werden (Fehler " + std::to_string(error) + ")";
    const std::string reason = hostkit::SystemErrorText(error, path);
    return reason.empty() ? text : text + ": " + reason;
}

}  // namespace plugintester
