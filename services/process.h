// Starting other programs: waiting for a helper, or starting one detached.
#pragma once

#include <string>
#include <vector>

namespace vh {

// A program named without a "/" is looked up only in the absolute folders of
// PATH, never in the working folder; one named by a path must be absolute.
// It gets PATH without its empty and relative entries.

// Runs a program (no shell) and returns its exit status, or -1 when it could
// not be found or started, or did not exit normally.
int run_and_wait(const std::vector<std::string>& argv);
// Starts a program (no shell) without waiting for it; it is not left as a
// zombie. Returns whether it could be found and started.
bool spawn_detached(const std::vector<std::string>& argv);
// Whether a program of that name would be found (as the two above look).
bool program_available(const std::string& name);

}  // namespace vh
