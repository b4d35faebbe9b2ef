// Starting other programs: waiting for a helper, or starting one detached.
#pragma once

#include <string>
#include <vector>

namespace vh {

// Runs a program (no shell) and returns its exit status, or -1 when it could
// not be started or did not exit normally.
int run_and_wait(const std::vector<std::string>& argv);
// Starts a program (no shell) without waiting for it; it is not left as a
// zombie. Returns whether it could be started.
bool spawn_detached(const std::vector<std::string>& argv);

}  // namespace vh
