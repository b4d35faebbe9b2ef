// fork/exec helpers.
#include "services/process.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vh {
namespace {

std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// In the child: standard input and output go to /dev/null, then exec.
[[noreturn]] void exec_quietly(const std::vector<char*>& args) {
  int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  execv(args[0], args.data());
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

int run_and_wait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args = c_argv(argv);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) exec_quietly(args);
  int status = 0;
  // Only an interrupted wait is tried again; any other failure (the child
  // was reaped elsewhere, say) ends the wait.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool spawn_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args = c_argv(argv);
  // Fork twice so the program is adopted by init and never becomes a zombie.
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) exec_quietly(args);
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vh
