// add, list, find, show, export, rename, delete, volumes, eject.
#include "cli/cli_commands.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unistd.h>

#include "engine/catalog_search.h"
#include "engine/cataloging_job.h"
#include "engine/export_text.h"
#include "services/big_endian.h"
#include "services/date_time.h"
#include "services/encoding.h"
#include "services/file_system.h"
#include "services/file_types.h"
#include "services/number_text.h"
#include "services/volumes.h"

namespace vh::cli {
namespace {

// Passes the error's text through Cp1252ToUtf8 before printing, so every command reports engine
// errors on standard error in the same "Error: ..." form.
void error_line(const SError& e) { std::fprintf(stderr, "Error: %s\n", Cp1252ToUtf8(ErrorText(e)).c_str()); }

// Shows progress on the terminal and answers the clash question from the
// command line's choice.
class TerminalObserver : public JobObserver {
 public:
  // Set only by --replace or --rename; when it is empty, a name clash cancels the job instead of
  // prompting.
  std::optional<ClashAnswer> clash_answer;
  CatalogingJob* job = nullptr;
  // Set when a clash was cancelled because no answer was given on the command line.
  bool refused = false;
  // The row handed to finished(); it stays null when the job produced no row, which command_add
  // turns into a failure exit.
  CatalogRow* row = nullptr;
  bool failed = false;
  // Progress lines rely on carriage return and an erase-line escape, so they are written only when
  // descriptor 2 is a terminal; redirected output gets just the start line and the results.
  bool interactive = isatty(2);

  void started(const std::string& display_name) override {
    std::fprintf(stderr, "Cataloging %s\n", shown(display_name, 0).c_str());
  }
  void progress(const ScanProgress& p) override {
    if (!interactive) return;
    // "\r\033[K" returns to the start of the line and clears it, so each update overwrites the
    // previous one.
    std::fprintf(stderr, "\r\033[K%s items, in %s", number_text(p.items_found, number_flags::kGroup).c_str(),
                 shown(p.folder_name.view(), p.folder_encoding).c_str());
    std::fflush(stderr);
  }
  void ask_clash(const std::string& name) override {
    if (!clash_answer) {
      std::fprintf(stderr,
                   "There is already a catalog named \"%s\". Use --replace to replace it or --rename to keep "
                   "both.\n",
                   shown(name, 0).c_str());
      refused = true;
      // The job must get an answer even when the user gave none; kCancel ends it rather than
      // leaving it waiting.
      job->answer_clash(ClashAnswer::kCancel);
      return;
    }
    job->answer_clash(*clash_answer);
  }
  void finished(CatalogRow* r, const SError* error) override {
    // Clears the last progress line so later output starts on a clean line.
    if (interactive) std::fprintf(stderr, "\r\033[K");
    row = r;
    // Only whether an error occurred is kept.
    failed = error != nullptr;
  }
  void ask_rename(CatalogRow& r) override {
    std::fprintf(stderr, "Consider a clearer name for \"%s\": vellumhoard-cli rename \"%s\" NEW-NAME\n",
                 shown(r.name, r.name_encoding).c_str(), shown(r.name, r.name_encoding).c_str());
  }
};

// Reads "--name VALUE" options; what is left are the operands.
struct Options {
  // Arguments that are not "--" options, in order; a bare "--" also lands here.
  std::vector<std::string> operands;
  // Option names with their values, in command-line order.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> flags;
  // The problem found while reading the options; empty means the command line was accepted.
  std::string bad;

  Options(const Args& args, std::initializer_list<const char*> with_value,
          std::initializer_list<const char*> without_value) {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Anything not starting with "--", and "--" itself, is an operand, so single-dash forms such
      // as "-x" are operands too.
      if (a.rfind("--", 0) != 0 || a.size() == 2) {
        operands.push_back(a);
        continue;
      }
      bool known = false;
      for (const char* o : with_value)
        if (a == o) {
          // At the end of the arguments a value option is reported; otherwise the next argument is
          // taken as its value whatever it looks like, so "--type --max" gives --type the value
          // "--max".
          if (i + 1 >= args.size()) bad = a + " needs a value";
          else values.emplace_back(a, args[++i]);
          known = true;
        }
      for (const char* o : without_value)
        if (a == o) flags.push_back(a), known = true;
      // An unknown option is recorded only when no problem has been recorded yet.
      if (!known && bad.empty()) bad = "unknown option " + a;
    }
  }
  bool has(const char* flag) const {
    for (const auto& f : flags)
      if (f == flag) return true;
    return false;
  }
  // When an option is repeated, its first value is returned.
  std::optional<std::string> value(const char* name) const {
    for (const auto& [k, v] : values)
      if (k == name) return v;
    return std::nullopt;
  }
};

int usage_error(const std::string& message, const char* command) {
  std::fprintf(stderr, "%s\nTry: vellumhoard-cli %s --help\n", message.c_str(), command);
  return kUsage;
}

std::string kind_text(uint32_t kind) {
  switch (kind) {
    case drive_kind::kCdRom: return "CD-ROM";
    case drive_kind::kRemovable: return "removable";
    case drive_kind::kFixed: return "fixed";
    case drive_kind::kNetwork: return "network";
    case drive_kind::kRamDisk: return "RAM disk";
    default: return "other";
  }
}

// The path of an item below its catalog's root, as "a/b/c".
std::string path_below_root(const Catalog* catalog, uint32_t item) {
  // The engine's path format is a big-endian 16-bit count, then for each level a big-endian 16-bit
  // encoding, a one-byte length and that many name bytes.
  std::vector<uint8_t> path = catalog_item_path(catalog, item);
  if (path.empty()) return {};
  std::string out;
  uint16_t count = read_be16(path.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t encoding = read_be16(path.data() + at);
    uint8_t length = path[at + 2];
    // Level 0 is the catalog's root and is left out; slashes go between the later levels, so
    // levels root, "a", "b" give "a/b".
    if (i > 0) {
      if (i > 1) out += '/';
      out += shown(std::string_view(reinterpret_cast<const char*>(path.data()) + at + 3, length), encoding);
    }
    // Every level is stepped over, the skipped root included, so `at` stays on the next entry's
    // header.
    at += 3 + length;
  }
  return out;
}

// Loads the catalogs and runs an operation on the named one; its errors are
// printed.
int on_catalog(Context& context, const std::string& name, const std::function<void(CatalogRow&)>& operation) {
  // Each command loads the catalogs itself; a missing name was already reported by find_catalog,
  // so only the exit code is returned.
  context.load_catalogs();
  CatalogRow* row = context.find_catalog(name);
  if (!row) return kFailed;
  try {
    // Only SError is caught; it becomes one "Error:" line and a failure exit.
    operation(*row);
  } catch (const SError& e) {
    error_line(e);
    return kFailed;
  }
  return kOk;
}

}  // namespace

int command_add(Context& context, const Args& args) {
  Options o(args, {}, {"--replace", "--rename", "--eject"});
  if (!o.bad.empty()) return usage_error(o.bad, "add");
  if (o.operands.size() != 1) return usage_error("add needs one folder or mount point", "add");
  if (o.has("--replace") && o.has("--rename")) return usage_error("choose --replace or --rename, not both", "add");
  context.load_catalogs();
  RefPtr item;
  StoredName display;
  try {
    uint32_t kind = 0;
    // `kind` receives the kind of item opened; anything but a folder is refused before a job is
    // built.
    item.reset(open_by_full_path(o.operands[0], 0, &display, &kind));
    if (kind != kRefFolder) {
      std::fprintf(stderr, "%s is not a folder.\n", o.operands[0].c_str());
      return kFailed;
    }
  } catch (const SError& e) {
    error_line(e);
    return kFailed;
  }
  TerminalObserver observer;
  // The two flags were checked to be exclusive above, so at most one of these lines sets the
  // answer.
  if (o.has("--replace")) observer.clash_answer = ClashAnswer::kReplace;
  if (o.has("--rename")) observer.clash_answer = ClashAnswer::kRename;
  CatalogingJob job(context.rows(), context.catalogs_folder(), context.loop(), item.get(), display,
                    o.has("--eject"), observer);
  // Set before begin(), since ask_clash calls back into the job through this pointer.
  observer.job = &job;
  SetErrorReporter([](void*, const SError& e) { error_line(e); }, nullptr);
  job.begin();
  context.loop().run_until([&] { return job.done(); });
  // If run_until comes back while the job is not done, the scan is reported as stopped.
  if (!job.done()) {
    std::fprintf(stderr, "The scan stopped before it finished.\n");
    return kFailed;
  }
  // A cancelled clash or a failed job leaves no row; its messages were printed already.
  if (!observer.row) return kFailed;
  const CatalogRow& r = *observer.row;
  std::printf("Catalog \"%s\": %s items, %s\n", shown(r.name, r.name_encoding).c_str(), r.item_count_text.c_str(),
              r.size_text.c_str());
  return kOk;
}

int command_list(Context& context, const Args& args) {
  if (!args.empty()) return usage_error("list takes no arguments", "list");
  context.load_catalogs();
  std::printf("%s  %s  %s  %s  %s\n", column("Name", 32).c_str(), column("Size", 8, true).c_str(),
              column("Items", 12, true).c_str(), column("Date Cataloged", 24).c_str(), "Date Modified");
  for (const auto& row : context.rows().rows())
    std::printf("%s  %s  %s  %s  %s\n", column(shown(row->name, row->name_encoding), 32).c_str(),
                column(row->size_text, 8, true).c_str(), column(row->item_count_text, 12, true).c_str(),
                column(row->catalogued_text, 24).c_str(), row->modified_text.c_str());
  return kOk;
}

int command_find(Context& context, const Args& args) {
  Options o(args,
            {"--type", "--size-min", "--size-max", "--modified-from", "--modified-to", "--created-from",
             "--created-to", "--catalog", "--max"},
            {"--phrase"});
  if (!o.bad.empty()) return usage_error(o.bad, "find");
  SearchCriteria criteria;
  std::string words;
  // Operands are joined with single spaces into one name text, so `find old tax` searches for "old
  // tax".
  for (const std::string& w : o.operands) words += (words.empty() ? "" : " ") + w;
  criteria.name_text.assign(typed(words).text);
  if (o.has("--phrase")) criteria.options = kSearchExactPhrase;
  if (auto t = o.value("--type")) criteria.type_text.assign(typed(*t).text);
  auto kb = [&](const char* name) -> uint64_t {
    auto v = o.value(name);
    // Sizes are given in kilobytes: --size-min 4 sets a bound of 4096 bytes; an absent option
    // gives 0.
    return v ? uint64_t{read_number(*v, 0)} * 1024 : 0;
  };
  criteria.size_from = kb("--size-min");
  criteria.size_to = kb("--size-max");
  // A minimum alone would leave size_to at 0, so the upper bound is opened to the largest value.
  if (criteria.size_from && !o.value("--size-max")) criteria.size_to = UINT64_MAX;
  auto date = [&](const char* name, bool upper) -> TimeValue {
    auto v = o.value(name);
    if (!v) return 0;
    TimeValue t = parse_date(*v, date_flags::kFromLocal);
    // A date that does not parse comes back as 0 and is treated as not given, with a warning.
    if (t == 0) std::fprintf(stderr, "warning: %s \"%s\" is not a date; ignored\n", name, v->c_str());
    // 86,400,000 is added only to upper bounds, and only when a date parsed; a zero stays zero.
    return t && upper ? t + 86'400'000 : t;
  };
  criteria.modified_from = date("--modified-from", false);
  criteria.modified_to = date("--modified-to", true);
  criteria.created_from = date("--created-from", false);
  criteria.created_to = date("--created-to", true);
  // When only a start date is given, the end is opened to the largest value, as for sizes.
  if (criteria.modified_from && !criteria.modified_to) criteria.modified_to = INT64_MAX;
  if (criteria.created_from && !criteria.created_to) criteria.created_to = INT64_MAX;
  uint32_t limit = 500'000;
  // A --max of 0 is raised to 1; without --max the cap is 500,000 results.
  if (auto m = o.value("--max")) limit = std::max<uint32_t>(1, read_number(*m, 0));

  context.load_catalogs();
  std::vector<CatalogRow*> scope;
  if (auto name = o.value("--catalog")) {
    CatalogRow* row = context.find_catalog(*name);
    // --catalog narrows the search to one catalog; an unknown name fails with find_catalog's
    // message.
    if (!row) return kFailed;
    scope.push_back(row);
  } else {
    for (const auto& row : context.rows().rows()) scope.push_back(row.get());
  }
  uint32_t found = 0;
  Str63 type;
  ItemDescription d;
  // catalog_item fills the type through this pointer, so `type` holds the current item's type text
  // after each call.
  d.type_text = &type;
  for (CatalogRow* row : scope) {
    if (found >= limit) break;
    // Catalogs whose header count is zero are skipped without searching.
    if (catalog_header_count(row->catalog.get()) == 0) continue;  // an empty catalog
    // Each catalog may return only what is left of the cap: with --max 10 and 7 hits in the first
    // catalog, the next is asked for at most 3.
    criteria.maximum_results = limit - found;
    std::vector<uint32_t> items;
    try {
      items = catalog_search(row->catalog.get(), 0, &criteria);
    } catch (const SError& e) {
      error_line(e);
      // A failing catalog is reported and the remaining catalogs are still searched.
      continue;
    }
    for (uint32_t item : items) {
      // Items whose description cannot be read are left out of the output but still counted in
      // `found`.
      if (!catalog_item(row->catalog.get(), item, &d)) continue;
      std::string path = path_below_root(row->catalog.get(), item);
      // Folders get a trailing slash to tell them apart from files.
      if (d.kind & item_kind::kFolder) path += '/';
      // One tab-separated line per item: catalog name, path, size, type and modified date.
      std::printf("%s\t%s\t%s\t%s\t%s\n", shown(row->name, row->name_encoding).c_str(), path.c_str(),
                  number_text(d.size).c_str(), Cp1252ToUtf8(type.view()).c_str(), date_text(d.modified, 0x620).c_str());
    }
    found += static_cast<uint32_t>(items.size());
  }
  std::fprintf(stderr, "%u item%s found\n", found, found == 1 ? "" : "s");
  // An empty result exits with kFailed, so a script can test whether anything matched.
  return found ? kOk : kFailed;
}

int command_show(Context& context, const Args& args) {
  if (args.empty() || args.size() > 2) return usage_error("show needs a catalog and optionally a folder path", "show");
  context.load_catalogs();
  CatalogRow* row = context.find_catalog(args[0]);
  if (!row) return kFailed;
  const Catalog* c = row->catalog.get();
  uint32_t folder = 0;
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  if (args.size() == 2) {
    // Walk the path one name at a time through the folders' entries.
    size_t start = 0;
    const std::string& path = args[1];
    while (start < path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      std::string part = path.substr(start, end - start);
      start = end + 1;
      // Empty parts from leading, doubled or trailing slashes are skipped, so "/a//b/" walks into
      // a and then b.
      if (part.empty()) continue;
      StoredName wanted = typed(part);
      uint32_t cursor = 0;
      bool found = false;
      // catalog_next_child steps `cursor` through the folder's children; a match needs the typed
      // name's encoding and text and must be a folder, so a file with that name is passed over.
      while (catalog_next_child(c, folder, cursor, &d))
        if (d.name_encoding == wanted.encoding && name.view() == wanted.text &&
            (d.kind & item_kind::kFolder)) {
          // The matched child's cursor becomes the folder whose children the next part is looked
          // up in.
          folder = cursor;
          found = true;
          break;
        }
      if (!found) {
        std::fprintf(stderr, "There is no folder \"%s\" there.\n", part.c_str());
        return kFailed;
      }
    }
  }
  uint32_t cursor = 0;
  // Lists the children of the folder reached, or of folder 0 when no path was given.
  while (catalog_next_child(c, folder, cursor, &d)) {
    std::string n = shown(name.view(), d.name_encoding);
    if (d.kind & item_kind::kFolder) n += '/';
    std::printf("%s  %s  %s  %s\n", column(n, 40).c_str(), column(compact_size_text(d.size), 8, true).c_str(),
                column(Cp1252ToUtf8(type.view()), 20).c_str(), date_text(d.modified, 0x620).c_str());
  }
  return kOk;
}

int command_export(Context& context, const Args& args) {
  if (args.size() != 2) return usage_error("export needs a catalog and a file", "export");
  return on_catalog(context, args[0], [&](CatalogRow& row) {
    // The catalog's text export is written to the file named by the second argument; an SError
    // from either step becomes an "Error:" line through on_catalog.
    write_export_file(args[1], export_catalog_text(row.catalog.get(), row.name, row.name_encoding));
  });
}

int command_rename(Context& context, const Args& args) {
  if (args.size() != 2) return usage_error("rename needs a catalog and its new name", "rename");
  // The new name is converted with typed() before the catalog is looked up.
  StoredName name = typed(args[1]);
  return on_catalog(context, args[0], [&](CatalogRow& row) {
    context.rows().rename(row.number, context.catalogs_folder(), name.text, name.encoding);
  });
}

int command_delete(Context& context, const Args& args) {
  if (args.size() != 1) return usage_error("delete needs a catalog", "delete");
  return on_catalog(context, args[0], [&](CatalogRow& row) {
    context.rows().delete_catalog(row.number, context.catalogs_folder());
  });
}

int command_volumes(Context&, const Args& args) {
  if (!args.empty()) return usage_error("volumes takes no arguments", "volumes");
  std::printf("%s  %s  %s  %s  %s\n", column("Name", 24).c_str(), column("Kind", 10).c_str(),
              column("Capacity", 9, true).c_str(), column("Used", 9, true).c_str(), "Mount point");
  // No catalogs are loaded for this command; only the system's volume list is read.
  for (const VolumeInfo& v : list_volumes())
    std::printf("%s  %s  %s  %s  %s\n", column(shown(v.name, v.name_encoding), 24).c_str(),
                column(kind_text(v.drive_kind), 10).c_str(), column(compact_size_text(v.capacity), 9, true).c_str(),
                column(compact_size_text(v.used), 9, true).c_str(), v.mount_point.c_str());
  return kOk;
}

int command_eject(Context&, const Args& args) {
  if (args.size() != 1) return usage_error("eject needs a volume name or mount point", "eject");
  for (const VolumeInfo& v : list_volumes()) {
    // A volume matches by mount point or by its shown name; only the first match is acted on.
    if (v.mount_point != args[0] && shown(v.name, v.name_encoding) != args[0]) continue;
    // Fixed, network, RAM-disk and other volumes are refused with their kind named.
    if (v.drive_kind != drive_kind::kCdRom && v.drive_kind != drive_kind::kRemovable) {
      std::fprintf(stderr, "%s is a %s volume; only CD-ROMs and removable disks are ejected.\n", args[0].c_str(),
                   kind_text(v.drive_kind).c_str());
      return kFailed;
    }
    try {
      eject_volume(v.reference);
    } catch (const SError& e) {
      error_line(e);
      return kFailed;
    }
    return kOk;
  }
  // Reached only when no volume matched the argument.
  std::fprintf(stderr, "There is no volume named \"%s\".\n", args[0].c_str());
  return kFailed;
}

}  // namespace vh::cli
