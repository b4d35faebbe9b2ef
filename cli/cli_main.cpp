// vellumhoard-cli: the command-line companion of Vellumhoard, for people who
// catalogue from a terminal or a script. It shares the catalogs folder and
// the engine with the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "services/alerts.h"

using namespace vh;
using namespace vh::cli;

namespace {

struct Command {
  const char* name;
  int (*run)(Context&, const Args&);
  const char* help;
};

const Command kCommands[] = {
    {"add", command_add,
     "usage: vellumhoard-cli add PATH [--replace | --rename] [--eject]\n"
     "Catalogues a folder, or a whole volume when PATH is its mount point. The catalog is\n"
     "named after the folder or volume. When a catalog of that name exists, add refuses\n"
     "unless --replace (delete the old catalog) or --rename (keep both; the new one gets a\n"
     "number) is given. --eject ejects a CD-ROM or removable disk when done.\n"},
    {"list", command_list,
     "usage: vellumhoard-cli list\n"
     "Lists the catalogs: name, size, items, date cataloged, date modified.\n"},
    {"find", command_find,
     "usage: vellumhoard-cli find [WORD...] [--phrase] [--type TEXT] [--size-min KB] [--size-max KB]\n"
     "                        [--modified-from DATE] [--modified-to DATE]\n"
     "                        [--created-from DATE] [--created-to DATE] [--catalog NAME] [--max N]\n"
     "Finds items whose names hold every WORD (letter case ignored), or the exact phrase with\n"
     "--phrase. Dates are read like \"5 Mar 2003\", \"2003/3/5\" or \"Mar 5 2003 14:30\"; a to-date\n"
     "includes its whole day. Prints catalog, path, size, type and date modified, TAB-separated.\n"
     "Exits with 1 when nothing is found.\n"},
    {"show", command_show,
     "usage: vellumhoard-cli show CATALOG [FOLDER/PATH]\n"
     "Lists the entries of a folder of a catalog (the catalogued root by default).\n"},
    {"export", command_export,
     "usage: vellumhoard-cli export CATALOG FILE\n"
     "Writes every item of a catalog to a text file: path, size, type and date modified,\n"
     "TAB-separated, one line per item ending in a carriage return.\n"},
    {"rename", command_rename,
     "usage: vellumhoard-cli rename CATALOG NEW-NAME\n"
     "Renames a catalog (and its file).\n"},
    {"delete", command_delete,
     "usage: vellumhoard-cli delete CATALOG\n"
     "Deletes a catalog and its file.\n"},
    {"volumes", command_volumes,
     "usage: vellumhoard-cli volumes\n"
     "Lists the mounted volumes: name, kind, capacity, used, mount point.\n"},
    {"eject", command_eject,
     "usage: vellumhoard-cli eject VOLUME\n"
     "Unmounts and ejects a CD-ROM or removable disk, named by volume name or mount point.\n"},
};

void print_usage(FILE* out) {
  std::fprintf(out,
               "usage: vellumhoard-cli [--catalogs FOLDER] COMMAND [ARGUMENTS]\n"
               "\n"
               "Commands: add, list, find, show, export, rename, delete, volumes, eject.\n"
               "`vellumhoard-cli COMMAND --help` explains one command.\n"
               "\n"
               "Catalogs are kept in the folder \"Catalogs\" beside the program, shared with\n"
               "Vellumhoard itself; --catalogs uses another folder.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Errors go to the terminal, never to an alert.
  SetAlertPresenter(PresentAlertOnStderr);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string catalogs;
  while (!args.empty() && args[0].rfind("--", 0) == 0) {
    if (args[0] == "--help") {
      print_usage(stdout);
      return kOk;
    }
    if (args[0] == "--catalogs" && args.size() >= 2) {
      catalogs = args[1];
      args.erase(args.begin(), args.begin() + 2);
      continue;
    }
    print_usage(stderr);
    return kUsage;
  }
  if (args.empty()) {
    print_usage(stderr);
    return kUsage;
  }
  for (const Command& c : kCommands) {
    if (args[0] != c.name) continue;
    Args rest(args.begin() + 1, args.end());
    for (const std::string& a : rest)
      if (a == "--help" || a == "-h") {
        std::fputs(c.help, stdout);
        return kOk;
      }
    try {
      Context context(catalogs);
      return c.run(context, rest);
    } catch (const SError& e) {
      std::fprintf(stderr, "Error: %s\n", ErrorText(e).c_str());
      return kFailed;
    }
  }
  std::fprintf(stderr, "Unknown command \"%s\".\n", args[0].c_str());
  print_usage(stderr);
  return kUsage;
}
