// Prints a session file's lines in the text form. Exit code 0, or 1 with one
// line on standard error for a file that cannot be read or converted.
#include <cstdio>
#include <string>

#include "sessionfile/sessionfile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sessiontotext SESSION\n");
        return 2;
    }
    std::string text, error;
    if (!session::ReadSessionText(argv[1], text, error)) {
        std::fprintf(stderr, "sessiontotext: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
