// The companion's command line: the options before the command, the
// command table with each command's help, and running a command.
#include "cli/cli_program.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"

namespace vh::cli {

namespace {

// Each command is found by exact, case-sensitive comparison of its name with the first argument
// after the global options. `run` gets the shared Context and only the arguments after the name.
// `help` is printed as is with fputs, so every text ends in its own line feed.
struct Command {
  const char* name;
  int (*run)(Context&, const Args&);
  const char* help;
};

// Lookup walks this table and stops at the first name that equals the argument. The names are
// distinct, so the order only matters for how commands are listed here.
const Command kCommands[] = {
    {"add", command_add,
     "usage: vellumhoard-cli add PATH [--replace | --rename] [--eject]\n"
     "Catalogues a folder, or a whole volume when PATH is its mount point (a link to a folder\n"
     "catalogues the folder). The catalog is named after the folder or volume. When a catalog\n"
     "of that name exists, add refuses unless --replace (the new catalog replaces the old one\n"
     "once it is complete; until then the old one stays) or --rename (keep both; the new one\n"
     "gets a number) is given. Two runs making the same catalog take turns. --eject ejects a\n"
     "CD-ROM or removable disk when done. Ctrl+C stops the scan and writes nothing.\n"
     "At the end, folders that were recorded without their contents are counted.\n"},
    {"update", command_update,
     "usage: vellumhoard-cli update CATALOG PATH [--eject]\n"
     "Catalogues PATH again into the existing catalog CATALOG, which is replaced once the new\n"
     "catalog is complete (a failure or Ctrl+C leaves it as it was).\n"},
    {"list", command_list,
     "usage: vellumhoard-cli list [--json | -0]\n"
     "Lists the catalogs: name, size, items, date cataloged, date modified.\n"
     "--json prints one JSON object per line (name, size, items, cataloged, modified; dates as\n"
     "local 2003-03-05T14:07:09 or null); -0 (--null) prints those five fields, each ended by NUL.\n"},
    {"find", command_find,
     "usage: vellumhoard-cli find [WORD...] [--phrase] [--type TEXT] [--size-min KB] [--size-max KB]\n"
     "                        [--modified-from DATE] [--modified-to DATE]\n"
     "                        [--created-from DATE] [--created-to DATE] [--catalog NAME] [--max N]\n"
     "                        [--json | -0 | --export FILE [--cr]]\n"
     "Finds items whose names hold every WORD (letter case ignored), or the exact phrase with\n"
     "--phrase. Dates are read like 2003-03-05, 2003-03-05T14:30, \"5 Mar 2003\" or \"2003/3/5\";\n"
     "a to-date without a time includes its whole day. Prints catalog, path, size, type and\n"
     "date modified, TAB-separated (control characters in names shown as \\t, \\n, \\xNN, and\n"
     "direction controls as \\u202e).\n"
     "--json prints one object per line (catalog, path, folder, size, type, modified); names are\n"
     "UTF-8, a byte that is not valid UTF-8 is written \\udcXX. -0 (--null) prints catalog, path,\n"
     "size, type and modified, each ended by NUL. --export FILE writes the items found as the\n"
     "search results window exports them: sorted by name, one line each of path, size, type and\n"
     "date modified, TAB-separated, ending in a line feed (FILE - for standard output); --cr\n"
     "ends each line with a carriage return instead, as older exports did.\n"
     "Exits with 1 when nothing is found.\n"},
    {"show", command_show,
     "usage: vellumhoard-cli show CATALOG [FOLDER/PATH] [--json | -0]\n"
     "Lists the entries of a folder of a catalog (the catalogued root by default).\n"
     "--json: name, folder, size, type, modified; -0: name, size, type, modified.\n"},
    {"export", command_export,
     "usage: vellumhoard-cli export CATALOG FILE [--cr]\n"
     "Writes every item of a catalog as UTF-8 text: path, size, type and date modified,\n"
     "TAB-separated, one line per item ending in a line feed (--cr: a carriage return, as older\n"
     "exports did; tabs and line ends in names are written as spaces). FILE - writes to standard\n"
     "output; an existing file is replaced whole and keeps its permissions; a device or pipe\n"
     "is written into. Nothing is ever written into the catalogs folder.\n"},
    {"rename", command_rename,
     "usage: vellumhoard-cli rename CATALOG NEW-NAME\n"
     "Renames a catalog (and its file). Names are unique ignoring letter case.\n"},
    {"delete", command_delete,
     "usage: vellumhoard-cli delete CATALOG\n"
     "Deletes a catalog and its file.\n"},
    {"check", command_check,
     "usage: vellumhoard-cli check\n"
     "Reads every catalog file and checks every item; names each damaged one, and each one the\n"
     "system would not let it read (unreadable, not damaged). Exits with 1 when any is either.\n"},
    {"volumes", command_volumes,
     "usage: vellumhoard-cli volumes\n"
     "Lists the mounted volumes: name, kind, capacity, used, mount point.\n"},
    {"eject", command_eject,
     "usage: vellumhoard-cli eject VOLUME\n"
     "Unmounts and ejects a CD-ROM or removable disk, named by volume name or mount point.\n"},
};

// The same text serves two cases. It goes to stdout for an asked-for --help, which exits 0, and to
// stderr for a malformed command line, which exits with kUsage.
void print_usage(FILE* out) {
  std::fprintf(out,
               "usage: vellumhoard-cli [--catalogs FOLDER] COMMAND [ARGUMENTS]\n"
               "       vellumhoard-cli --help | --version\n"
               "\n"
               "Commands: add, update, list, find, show, export, rename, delete, check, volumes, eject.\n"
               "`vellumhoard-cli COMMAND --help` explains one command.\n"
               "\n"
               "Catalogs are kept in the folder \"Catalogs\" of Vellumhoard's data folder, shared with\n"
               "the program: $VELLUMHOARD_HOME when set, else the program's folder when it is writable,\n"
               "else $XDG_DATA_HOME/Vellumhoard (~/.local/share/Vellumhoard). --catalogs uses another\n"
               "folder, which must exist (add creates it inside an existing folder).\n"
               "\n"
               "Exit status: 0 done, 1 failed (or nothing found), 2 wrong command line,\n"
               "130 or 143 stopped by Ctrl+C or a termination request.\n");
}

}  // namespace

// The message may quote an argument the user typed, so it is escaped before reaching the terminal.
// Returning kUsage lets a command write `return usage_error(...)` in one step.
int usage_error(const std::string& message, const char* command) {
  std::fprintf(stderr, "%s\nTry: vellumhoard-cli %s --help\n", escaped(message).c_str(), command);
  return kUsage;
}

// The leading loop consumes global options while the argument starts with '-' and is longer than
// one character. A lone "-" therefore ends the loop and is then looked up as a command name.
// --help and --version answer at once, even when a command follows them.
int run_program(const Args& args) {
  std::string catalogs;
  size_t at = 0;
  while (at < args.size() && args[at].size() > 1 && args[at][0] == '-') {
    const std::string& a = args[at];
    if (a == "--") {
      ++at;
      break;
    }
    if (a == "--help" || a == "-h") {
      print_usage(stdout);
      return stdout_ok() ? kOk : kFailed;
    }
    if (a == "--version") {
      std::printf("vellumhoard-cli 1.300\n");
      return stdout_ok() ? kOk : kFailed;
    }
    std::string value;
    // "--catalogs" as the very last argument has no value to take. For example, args
    // {"--catalogs"} gives at + 1 == size, so control falls to the else branch, which prints
    // "--catalogs needs a folder".
    if (a == "--catalogs" && at + 1 < args.size()) {
      value = args[at + 1];
      at += 2;
    } else if (a.rfind("--catalogs=", 0) == 0) {
      // 11 is the length of the prefix "--catalogs=". For example, "--catalogs=/srv/c" yields
      // "/srv/c", while "--catalogs=" yields an empty value that is rejected just below.
      value = a.substr(11);
      at += 1;
    } else {
      std::fprintf(stderr, "%s\n", a == "--catalogs" ? "--catalogs needs a folder"
                                                      : ("unknown option " + escaped(a)).c_str());
      print_usage(stderr);
      return kUsage;
    }
    if (value.empty()) {
      std::fprintf(stderr, "--catalogs needs a folder, not an empty name\n");
      return kUsage;
    }
    // A repeated --catalogs is not an error: the last one given wins.
    catalogs = value;
  }
  // Both an empty command line and one holding only global options (for example "--catalogs X")
  // end here with the usage on stderr.
  if (at >= args.size()) {
    print_usage(stderr);
    return kUsage;
  }
  for (const Command& c : kCommands) {
    if (args[at] != c.name) continue;
    Args rest(args.begin() + static_cast<std::ptrdiff_t>(at + 1), args.end());
    // The scan stops at "--", so a "--help" after it stays an operand for the command. Before it,
    // --help or -h wins over every other argument, even ones the command would reject, and no
    // Context is built.
    for (const std::string& a : rest) {
      if (a == "--") break;
      if (a == "--help" || a == "-h") {
        std::fputs(c.help, stdout);
        return stdout_ok() ? kOk : kFailed;
      }
    }
    // The Context is constructed only once a command has matched and no help was asked for. An
    // SError thrown while building it is reported the same way as one thrown by the command
    // itself. Other exception types are not caught here.
    try {
      Context context(catalogs);
      return c.run(context, rest);
    } catch (const SError& e) {
      error_line(e);
      return kFailed;
    }
  }
  // The unknown name is escaped because it comes straight from the command line.
  std::fprintf(stderr, "Unknown command \"%s\".\n", escaped(args[at]).c_str());
  print_usage(stderr);
  return kUsage;
}

}  // namespace vh::cli
