// fork/exec helpers.
#include "services/process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vh {
namespace {

// The folders of PATH that name a place of their own. An empty entry and a
// relative one both mean the working folder, where anyone who can write
// there could leave a program of the same name: they are never searched.
std::vector<std::string> absolute_path_folders(const char* path) {
  std::vector<std::string> out;
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry[0] == '/') out.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return out;
}

// The program a name stands for: a path of its own when it holds a "/" (and
// is absolute), else the first runnable plain file of that name in an
// absolute folder of PATH. Empty when there is none.
std::string program_path(const std::string& name, const std::vector<std::string>& folders) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name[0] == '/' ? name : std::string();
  for (const std::string& folder : folders) {
    std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// What the child gets: the arguments with the program's full path first, and
// the environment with PATH cut to its absolute folders, so the program's
// own helpers are not looked up in the working folder either. Everything is
// made before fork(), where allocating is safe.
struct Launch {
  std::string program;
  std::vector<std::string> environment;
  std::vector<char*> argv;
  std::vector<char*> envp;

  bool prepare(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<std::string> folders = absolute_path_folders(std::getenv("PATH"));
    program = program_path(args[0], folders);
    if (program.empty()) return false;
    std::string path = "PATH=";
    for (size_t i = 0; i < folders.size(); ++i) path += (i ? ":" : "") + folders[i];
    for (char** e = environ; e && *e; ++e)
      if (std::string_view(*e).substr(0, 5) != "PATH=") environment.emplace_back(*e);
    environment.push_back(std::move(path));
    argv.push_back(program.data());
    for (size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    return true;
  }
};

// In the child: standard input and output go to /dev/null, then exec.
[[noreturn]] void exec_quietly(const Launch& launch) {
  int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
  _exit(127);
}

}  // namespace

int run_and_wait(const std::vector<std::string>& argv) {
  Launch launch;
  if (!launch.prepare(argv)) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) exec_quietly(launch);
  int status = 0;
  // Only an interrupted wait is tried again; any other failure (the child
  // was reaped elsewhere, say) ends the wait.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool program_available(const std::string& name) {
  return !program_path(name, absolute_path_folders(std::getenv("PATH"))).empty();
}

bool spawn_detached(const std::vector<std::string>& argv) {
  Launch launch;
  if (!launch.prepare(argv)) return false;
  // Fork twice so the program is adopted by init and never becomes a zombie.
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) exec_quietly(launch);
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vh
