// Running the command-line companion from tests: the exit status and what
// it printed.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace vh::test {

struct Result {
  int status;
  std::string out;
};

// Runs a shell line (at most 20 seconds), standard output captured and
// standard error joined to it unless `join_stderr` is false.
inline Result shell(const std::string& line, bool join_stderr = true) {
  std::string command = "timeout 20 " + line + (join_stderr ? " 2>&1" : "");
  FILE* p = popen(command.c_str(), "r");
  Result r{-1, {}};
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs vellumhoard-cli with the arguments (a shell line).
inline Result cli(const std::string& arguments, bool join_stderr = true) {
  return shell(std::string(VH_CLI_PATH) + " " + arguments, join_stderr);
}

}  // namespace vh::test
