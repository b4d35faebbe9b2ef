// The program's entry point. The windows are not built yet, so for now it
// says what this build holds and where it keeps its catalogs.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "services/date_time.h"

int main() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string folder = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(".");
  folder = folder.substr(0, folder.rfind('/'));
  std::printf(
      "Vellumhoard 1.300\n"
      "\n"
      "The windows are not built yet. Until they are, catalogue, list, find, show\n"
      "and export from a terminal with the command-line companion beside this\n"
      "program:\n"
      "\n"
      "  %s/vellumhoard-cli add /media/me/MYDISK\n"
      "  %s/vellumhoard-cli find holiday beach\n"
      "  %s/vellumhoard-cli --help\n"
      "\n"
      "Catalogs will be kept in: %s/Catalogs\n"
      "Now: %s\n",
      folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), vh::date_text(vh::now(), 0x620).c_str());
  return 0;
}
