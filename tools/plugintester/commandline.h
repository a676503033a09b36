// The command line of the automatic load: how it is split into arguments, and
// which library path the arguments name.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plugintester {

// The arguments after the program's own name. Arguments are separated by any
// run of characters up to and including the blank (blanks, tabs, control
// characters); a stretch in double quotes belongs to one argument and loses
// its quotes; an argument that comes out empty (as an empty pair of quotes
// does) is no argument.
std::vector<std::string> CommandLineArguments(const char* commandLine);

// The library the automatic load takes: with one argument that argument as it
// is (the loader searches for a bare name); with two the program's folder
// followed directly by the second argument (the first is ignored, and the
// second is joined even when it is an absolute path); with none or more than
// two, no library.
std::optional<std::string> AutoLoadPath(const std::vector<std::string>& arguments,
                                        const std::string& programFolder);

}  // namespace plugintester
