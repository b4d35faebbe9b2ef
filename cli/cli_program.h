// The companion's command line as a whole: "[--catalogs FOLDER] COMMAND
// [ARGUMENTS]", --help and --version, each command's --help.
#pragma once

#include "cli/cli_options.h"

namespace vh::cli {

// Runs a command line (without the program's name) and answers the exit
// status (kOk, kFailed, kUsage).
int run_program(const Args& args);

}  // namespace vh::cli
