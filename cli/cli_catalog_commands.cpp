// list, find, show, export, rename, delete, check: the commands that read
// or change catalogs.
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "engine/catalog_check.h"
#include "engine/catalog_search.h"
#include "engine/search_request.h"
#include "engine/export_job.h"
#include "engine/export_text.h"
#include "engine/search_results.h"
#include "engine/item_paths.h"
#include "services/date_formatter.h"
#include "services/big_endian.h"
#include "services/date_time.h"
#include "services/encoding.h"
#include "services/number_text.h"

namespace vh::cli {
namespace {

// `--null` also has the short form 0.
const std::vector<OptionSpec> kFormatOptions = {{"--json"}, {"--null", '0'}};

// An empty result means both were given; each caller turns it into a usage error. Neither option
// means human-readable output.
std::optional<Format> format_of(const Options& o) {
  if (o.has("--json") && o.has("--null")) return std::nullopt;
  if (o.has("--json")) return Format::kJson;
  if (o.has("--null")) return Format::kNull;
  return Format::kHuman;
}

// Takes the specs by value and appends the two format options to them.
std::vector<OptionSpec> with_formats(std::vector<OptionSpec> specs) {
  specs.insert(specs.end(), kFormatOptions.begin(), kFormatOptions.end());
  return specs;
}

// A date for machines: local time as 2003-03-05T14:07:09, empty for none.
std::string iso_date(TimeValue value) {
  // A value of 0 means no date; the empty text becomes a JSON null in `date_field`.
  if (value == 0) return {};
  // The zone offset is multiplied by 1000 to match the unit of `TimeValue` before it moves the
  // value to local time.
  DateRecord d = to_date_record(value + int64_t{zone_offset()} * 1000);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return buffer;
}

Field date_field(const char* key, TimeValue value) {
  std::string text = iso_date(value);
  return {key, text, text.empty() ? Field::kNull : Field::kText};
}

// The decimal text is tagged as a number, so JSON output writes it without quotes.
Field number_field(const char* key, uint64_t value) { return {key, std::to_string(value), Field::kNumber}; }

// Loads the catalogs and runs an operation on the named one; its errors are
// printed.
int on_catalog(Context& context, const std::string& name, const std::function<void(CatalogRow&)>& operation) {
  // If loading fails or no catalog has the name, the operation is never run. Only `SError` is
  // caught and printed here; any other exception propagates.
  if (!context.load_catalogs()) return kFailed;
  CatalogRow* row = context.find_catalog(name);
  if (!row) return kFailed;
  try {
    operation(*row);
  } catch (const SError& e) {
    error_line(e);
    return kFailed;
  }
  return stdout_ok() ? kOk : kFailed;
}

// The catalog file was replaced, rewritten or removed by another program
// between reading it and acting on it: nothing was done.
[[noreturn]] void changed_meanwhile(const CatalogRow& row) {
  // Thrown as an `SError` so that `on_catalog` prints it and returns `kFailed`.
  SError e;
  e.code = err::kAborted;
  e.subject = catalog_file_subject(row.name, row.name_encoding) + " (changed by another program meanwhile)";
  throw e;
}

// A whole number in a decimal text, and nothing else.
std::optional<uint64_t> whole_number(const std::string& text) {
  uint64_t value = 0;
  // `from_chars` rejects a sign, leading spaces and values above 64 bits. The end check rejects
  // trailing text, so "12kb" stops at "k" and fails; empty text also fails.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

int command_list(Context& context, const Args& args) {
  Options o(args, with_formats({}));
  std::optional<Format> format = format_of(o);
  if (!o.error().empty()) return usage_error(o.error(), "list");
  if (!format) return usage_error("choose --json or --null, not both", "list");
  if (!o.operands().empty()) return usage_error("list takes no arguments", "list");
  if (!context.load_catalogs()) return kFailed;
  // The header row is printed only for human output; Size and Items are right-aligned.
  if (*format == Format::kHuman)
    std::printf("%s  %s  %s  %s  %s\n", column("Name", 32).c_str(), column("Size", 8, true).c_str(),
                column("Items", 12, true).c_str(), column("Date Cataloged", 24).c_str(), "Date Modified");
  for (const auto& row : context.rows().rows()) {
    if (*format == Format::kHuman) {
      std::printf("%s  %s  %s  %s  %s\n", column(printable(row->name, row->name_encoding), 32).c_str(),
                  column(row->size_text, 8, true).c_str(), column(row->item_count_text, 12, true).c_str(),
                  column(row->catalogued_text, 24).c_str(), row->modified_text.c_str());
      continue;
    }
    // Machine records carry raw numbers and ISO dates, with null when a date is 0, rather than the
    // row's display texts.
    print_record(*format, {{"name", shown(row->name, row->name_encoding)},
                           number_field("size", row->total_size),
                           number_field("items", row->item_count),
                           date_field("cataloged", row->catalogued),
                           date_field("modified", row->modified)});
  }
  return stdout_ok() ? kOk : kFailed;
}

// Lines end with a line feed; --cr asks for the carriage return older
// exports ended with.
static LineEnd line_end_of(const Options& o) {
  return o.has("--cr") ? LineEnd::kCarriageReturn : LineEnd::kLineFeed;
}

// find --export: the results as the search results window lists them at
// first (by name) and exports them, written to a file.
static int export_found(Context& context, const std::vector<CatalogRow*>& scope, const SearchCriteria& criteria,
                 uint32_t limit, const std::string& file, LineEnd line_end) {
  // A search error is printed, but whatever was found is still sorted by name and exported.
  SearchResults results;
  FindOutcome outcome = find_in_catalogs(scope, criteria, results, limit);
  if (outcome.error) error_line(*outcome.error);
  results.sort_by(results_column::kName);
  std::vector<ExportItem> items;
  items.reserve(results.size());
  for (const ResultEntry& e : results.entries()) items.push_back({e.catalog, e.folder, e.item});
  ProgressLine progress;
  ExportJob job(context.rows(), std::move(items), file, context.folder_path());
  job.set_line_end(line_end);
  // `step` processes up to 10,000 items per call and returns true when finished. The percentage is
  // computed in 64 bits: for example, 25,000 done of 100,000 gives 25%.
  while (!job.step(10'000))
    if (job.total() > 0) progress.show("Exporting: " + std::to_string(job.done() * 100ull / job.total()) + "%");
  progress.clear();
  std::fprintf(stderr, "%u item%s found\n", outcome.found, outcome.found == 1 ? "" : "s");
  // Like the plain search, finding nothing exits with `kFailed`.
  return outcome.found ? kOk : kFailed;
}

int command_find(Context& context, const Args& args) {
  // A true third field marks an option that takes a value.
  Options o(args, with_formats({{"--type", 0, true},
                                {"--size-min", 0, true},
                                {"--size-max", 0, true},
                                {"--modified-from", 0, true},
                                {"--modified-to", 0, true},
                                {"--created-from", 0, true},
                                {"--created-to", 0, true},
                                {"--catalog", 0, true},
                                {"--max", 0, true},
                                {"--export", 0, true},
                                {"--cr"},
                                {"--phrase"}}));
  std::optional<Format> format = format_of(o);
  if (!o.error().empty()) return usage_error(o.error(), "find");
  if (!format) return usage_error("choose --json or --null, not both", "find");
  if (o.has("--cr") && !o.value("--export")) return usage_error("--cr goes with --export", "find");
  SearchRequest request;
  std::string words;
  // Operands are joined with single spaces, so `find summer party` searches for "summer party".
  for (const std::string& w : o.operands()) words += (words.empty() ? "" : " ") + w;
  StoredName text = typed(words);
  // The 255 limit applies to the stored bytes after `typed` converts the text, not to the typed
  // characters.
  if (text.text.size() > 255) return usage_error("the search text is longer than 255 characters", "find");
  request.name_text = text.text;
  request.name_encoding = text.encoding;
  request.phrase = o.has("--phrase");
  if (auto t = o.value("--type")) {
    StoredName type = typed(*t);
    if (type.text.size() > 63) return usage_error("--type is longer than 63 characters", "find");
    request.type_text = type.text;
  }
  for (const char* name : {"--size-min", "--size-max"}) {
    auto v = o.value(name);
    if (!v) continue;
    std::optional<uint64_t> kb = whole_number(*v);
    // The KB figure must still fit in 64 bits when multiplied by 1024, so anything above
    // UINT64_MAX / 1024 is refused.
    if (!kb || *kb > UINT64_MAX / 1024)
      return usage_error(std::string(name) + " \"" + escaped(*v) + "\" is not a size in KB", "find");
    (std::string_view(name) == "--size-min" ? request.size_min_kb : request.size_max_kb) = *kb;
  }
  // Pairs each date option with the request field it fills, so one loop reads all four.
  struct DateBound {
    const char* name;
    std::optional<TypedDate>* target;
  };
  for (DateBound d : {DateBound{"--modified-from", &request.modified_from},
                      DateBound{"--modified-to", &request.modified_to},
                      DateBound{"--created-from", &request.created_from},
                      DateBound{"--created-to", &request.created_to}}) {
    auto v = o.value(d.name);
    if (!v) continue;
    *d.target = read_typed_date(*v);
    // `read_typed_date` gives an empty optional for text it cannot read, and that becomes a usage
    // error.
    if (!*d.target)
      return usage_error(std::string(d.name) + " \"" + escaped(*v) +
                             "\" is not a date (write it like 2003-03-05, 2003-03-05T14:30, \"5 Mar 2003\" or 2003/3/5)",
                         "find");
  }
  SearchCriteria criteria = search_criteria(request);
  // The default cap is 500,000 results. `--max` must be between 1 and UINT32_MAX, so the cast
  // below cannot truncate.
  uint32_t limit = 500'000;
  if (auto m = o.value("--max")) {
    std::optional<uint64_t> n = whole_number(*m);
    if (!n || *n == 0 || *n > UINT32_MAX)
      return usage_error("--max \"" + escaped(*m) + "\" is not a positive whole number", "find");
    limit = static_cast<uint32_t>(*n);
  }

  if (!context.load_catalogs()) return kFailed;
  std::vector<CatalogRow*> scope;
  // `--catalog` limits the search to one catalog; otherwise every loaded catalog is searched in
  // row order.
  if (auto name = o.value("--catalog")) {
    CatalogRow* row = context.find_catalog(*name);
    if (!row) return kFailed;
    scope.push_back(row);
  } else {
    for (const auto& row : context.rows().rows()) scope.push_back(row.get());
  }
  // With `--export`, the results go to the file instead of standard output.
  if (auto file = o.value("--export"))
    return export_found(context, scope, criteria, limit, *file, line_end_of(o));
  uint32_t found = 0;
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  ProgressLine progress;
  DateFormatter dates(date_flags::kShortLocalWithSeconds);
  size_t searched = 0;
  for (CatalogRow* row : scope) {
    ++searched;
    // `searched` counts this catalog before the cap check, so progress reads "1 of N" while the
    // first catalog is searched.
    if (found >= limit) break;
    if (catalog_header_count(row->catalog.get()) == 0) continue;  // an empty catalog
    progress.show("Searching " + std::to_string(searched) + " of " + std::to_string(scope.size()) + " catalogs, " +
                  std::to_string(found) + " found");
    // Each search is asked for only what is left of the cap: with a cap of 100 and 60 found, the
    // next catalog is asked for at most 40.
    criteria.maximum_results = limit - found;
    std::vector<uint32_t> items;
    try {
      items = catalog_search(row->catalog.get(), 0, &criteria);
    } catch (const SError& e) {
      // A failing catalog is reported and skipped; the remaining catalogs are still searched.
      error_line(e);
      continue;
    }
    std::string catalog_name = shown(row->name, row->name_encoding);
    std::string catalog_shown = escaped(catalog_name);
    // Gives each found item's path below the catalog's root; items without a description or path
    // are left out of the output.
    ItemPathWalker paths(row->catalog.get());
    std::string line;
    for (uint32_t item : items) {
      if (!catalog_item(row->catalog.get(), item, &d)) continue;
      const std::string* below = paths.path_of(item);
      if (!below) continue;
      std::string path = *below;
      bool folder = d.kind & item_kind::kFolder;
      // A folder's path ends in "/", which is the only folder marker in the human and null
      // formats.
      if (folder) path += '/';
      std::string type_text;
      // The type text is stored in Windows-1252 and converted to UTF-8 for output.
      append_utf8_name(type_text, type.view(), kEncodingCp1252);
      if (*format == Format::kHuman) {
        // Human output is one tab-separated line per item (catalog, path, size, type, modified),
        // built in a reused string and written with one `fwrite`.
        char number[32], date[64];
        line.assign(catalog_shown);
        line += '\t';
        line += escaped(path);
        line += '\t';
        line.append(number, number_text(d.size, number, sizeof number, 0));
        line += '\t';
        line += escaped(type_text);
        line += '\t';
        line.append(date, dates.format(d.modified, date));
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
      } else {
        std::vector<Field> fields = {{"catalog", catalog_name}, {"path", path}};
        // Only JSON gets an explicit folder flag.
        if (*format == Format::kJson) fields.push_back({"folder", folder ? "true" : "false", Field::kBool});
        fields.push_back(number_field("size", d.size));
        fields.push_back({"type", type_text});
        fields.push_back(date_field("modified", d.modified));
        print_record(*format, fields);
      }
    }
    found += static_cast<uint32_t>(items.size());
  }
  progress.clear();
  if (!stdout_ok()) return kFailed;
  // The count goes to standard error so standard output holds only results. Finding nothing
  // returns `kFailed`.
  std::fprintf(stderr, "%u item%s found\n", found, found == 1 ? "" : "s");
  return found ? kOk : kFailed;
}

int command_show(Context& context, const Args& args) {
  Options o(args, with_formats({}));
  std::optional<Format> format = format_of(o);
  if (!o.error().empty()) return usage_error(o.error(), "show");
  if (!format) return usage_error("choose --json or --null, not both", "show");
  const std::vector<std::string>& operands = o.operands();
  if (operands.empty() || operands.size() > 2)
    return usage_error("show needs a catalog and optionally a folder path", "show");
  if (!context.load_catalogs()) return kFailed;
  CatalogRow* row = context.find_catalog(operands[0]);
  if (!row) return kFailed;
  const Catalog* c = row->catalog.get();
  uint32_t folder = 0;
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  if (operands.size() == 2) {
    // Walk the path one name at a time through the folders' entries.
    size_t start = 0;
    const std::string& path = operands[1];
    while (start < path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      std::string part = path.substr(start, end - start);
      start = end + 1;
      if (part.empty()) continue;
      StoredName wanted = typed(part);
      // Cursor 0 starts at the folder's first child; after a match the cursor holds that child's
      // item number, which becomes the next folder.
      uint32_t cursor = 0;
      bool found = false;
      while (catalog_next_child(c, folder, cursor, &d))
        if (d.name_encoding == wanted.encoding && name.view() == wanted.text && (d.kind & item_kind::kFolder)) {
          folder = cursor;
          found = true;
          break;
        }
      if (!found) {
        std::fprintf(stderr, "There is no folder \"%s\" there.\n", escaped(part).c_str());
        return kFailed;
      }
    }
  }
  uint32_t cursor = 0;
  // Lists the children of the folder reached, or of the root (item 0) when no path is given.
  while (catalog_next_child(c, folder, cursor, &d)) {
    bool is_folder = d.kind & item_kind::kFolder;
    std::string n = shown(name.view(), d.name_encoding);
    std::string type_text = cp1252_to_utf8(type.view());
    if (*format == Format::kHuman) {
      std::string column_name = escaped(n) + (is_folder ? "/" : "");
      // The columns are name at 40, a compact size right-aligned at 8, and type at 20, followed by
      // the modified date with seconds.
      std::printf("%s  %s  %s  %s\n", column(column_name, 40).c_str(), column(compact_size_text(d.size), 8, true).c_str(),
                  column(escaped(type_text), 20).c_str(), date_text(d.modified, date_flags::kShortLocalWithSeconds).c_str());
      continue;
    }
    std::vector<Field> fields = {{"name", n}};
    if (*format == Format::kJson) fields.push_back({"folder", is_folder ? "true" : "false", Field::kBool});
    fields.push_back(number_field("size", d.size));
    fields.push_back({"type", type_text});
    fields.push_back(date_field("modified", d.modified));
    print_record(*format, fields);
  }
  return stdout_ok() ? kOk : kFailed;
}

int command_export(Context& context, const Args& args) {
  Options o(args, {{"--cr"}});
  if (!o.error().empty()) return usage_error(o.error(), "export");
  if (o.operands().size() != 2) return usage_error("export needs a catalog and a file (- for standard output)", "export");
  // As the usage text says, "-" means standard output.
  const std::string& file = o.operands()[1];
  return on_catalog(context, o.operands()[0], [&](CatalogRow& row) {
    // Written as it is made: the whole text is never in memory at once.
    ProgressLine progress;
    write_export(
        file,
        [&](const ExportSink& sink) {
          export_catalog(
              row.catalog.get(), row.name, row.name_encoding, sink,
              [&](uint32_t done, uint32_t total) {
                // Progress is shown only when the total is known, computed in 64 bits as in `find
                // --export`.
                if (total > 0) progress.show("Exporting: " + std::to_string(done * 100ull / total) + "%");
              },
              line_end_of(o));
        },
        context.folder_path());
    progress.clear();
  });
}

int command_rename(Context& context, const Args& args) {
  Options o(args, {});
  if (!o.error().empty()) return usage_error(o.error(), "rename");
  if (o.operands().size() != 2) return usage_error("rename needs a catalog and its new name", "rename");
  // The new name is converted before the catalogs are loaded.
  StoredName name = typed(o.operands()[1]);
  return on_catalog(context, o.operands()[0], [&](CatalogRow& row) {
    // `kChanged` means the file was altered by someone else; `changed_meanwhile` throws, and
    // `on_catalog` reports it and fails.
    if (context.rows().rename(row.number, context.catalogs_folder(), name.text, name.encoding) ==
        FileAction::kChanged)
      changed_meanwhile(row);
  });
}

int command_delete(Context& context, const Args& args) {
  Options o(args, {});
  if (!o.error().empty()) return usage_error(o.error(), "delete");
  if (o.operands().size() != 1) return usage_error("delete needs a catalog", "delete");
  return on_catalog(context, o.operands()[0], [&](CatalogRow& row) {
    if (context.rows().delete_catalog(row.number, context.catalogs_folder()) == FileAction::kChanged)
      changed_meanwhile(row);
  });
}

int command_check(Context& context, const Args& args) {
  Options o(args, {});
  if (!o.error().empty()) return usage_error(o.error(), "check");
  if (!o.operands().empty()) return usage_error("check takes no arguments", "check");
  if (!context.load_catalogs()) return kFailed;
  // A file the system would not let us read is not known to be damaged.
  size_t unreadable = 0;
  // Damaged files that could not be read are counted separately; the rest count as damaged.
  for (const Context::Damaged& d : context.damaged()) unreadable += d.unreadable();
  size_t bad = context.damaged().size() - unreadable;
  // Each loaded catalog is also checked, and every problem found is printed and adds to the
  // damaged count.
  for (const auto& row : context.rows().rows()) {
    std::optional<std::string> problem = check_catalog(row->catalog.get());
    if (!problem) continue;
    ++bad;
    std::fprintf(stderr, "catalog file \"%s\" is damaged: %s\n", printable(row->name, row->name_encoding).c_str(),
                 problem->c_str());
  }
  // The number checked covers both loaded catalogs and files that failed to load.
  size_t checked = context.rows().size() + context.damaged().size();
  std::printf("%zu catalog%s checked, %zu damaged, %zu unreadable\n", checked, checked == 1 ? "" : "s", bad,
              unreadable);
  if (!stdout_ok()) return kFailed;
  // Any damaged or unreadable catalog makes the command fail.
  return bad || unreadable ? kFailed : kOk;
}

}  // namespace vh::cli
