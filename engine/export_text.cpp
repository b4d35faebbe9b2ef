// Building export text.
//
// The text is for people, so it is UTF-8: names of encoding 0 and type texts
// are converted from Windows-1252, names of encoding 1 are written as stored.
// A catalog is walked in item order with the path of the current folder kept
// as it goes, so each line costs its own length, however deep the item. The
// text is measured in a first pass and built in a second into a buffer of
// exactly its size: no count read from the file decides an allocation, and
// the buffer never grows by copying.
#include "engine/export_text.h"

#include <optional>

#include "engine/catalog_record.h"
#include "services/export_file.h"
#include "engine/item_paths.h"
#include "services/date_formatter.h"
#include "services/big_endian.h"
#include "services/date_time.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/file_types.h"
#include "services/number_text.h"

namespace vh {
namespace {

constexpr uint32_t kProgressEvery = 1000;
constexpr size_t kChunk = 1 << 20;

void report(const ExportProgress& progress, uint32_t i, uint32_t total) {
  if (progress && i % kProgressEvery == 0) progress(i, total);
}

// Every line of a catalog in item order; items whose parent chain is
// damaged are left out.
template <typename Line>
void walk_catalog(const Catalog* catalog, Line&& line) {
  const Catalog& c = checked_catalog(catalog);
  IndexView index = index_of(c);
  ItemPathWalker paths(catalog);
  Str63 type;
  RecordView r;
  for (uint32_t i = 0; i < index.count; ++i) {
    if (!record_of_item(c, index, i, r)) break;  // the lookups stop here too
    const std::string* path = paths.path_of(i);
    if (!path) continue;
    if (r.type_length() == 0) type.assign(type_for_code(r.type_code()));
    else type.assign(r.stored_type());
    line(i, ExportLineFields{{}, *path, (r.kind() & item_kind::kFolder) != 0, r.size(), type.view(),
                             r.type_encoding(), r.modified()});
  }
}

}  // namespace

// One line: catalog name, the path below the root, size, type, date.
// A name may hold a tab or a line end (Linux allows both): written as
// they are they would split a line's fields or start a line of their own,
// so they are written as spaces. Each stands for one byte, so the text
// keeps its length.
void blank_separators(std::string& out, size_t from) {
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

void append_export_line(std::string& out, const ExportLineFields& f, const DateFormatter& dates, LineEnd end) {
  size_t start = out.size();
  out.append(f.catalog_name);
  out += '/';
  out.append(f.path);
  if (f.folder && !f.path.empty()) out += '/';
  blank_separators(out, start);
  out += '\t';
  char number[32];
  out.append(number, number_text(f.size, number, sizeof number, 0));
  out += '\t';
  start = out.size();
  append_utf8_name(out, f.type, f.type_encoding);
  blank_separators(out, start);
  out += '\t';
  char date[64];
  out.append(date, dates.format(f.modified, date));
  out += end == LineEnd::kCarriageReturn ? '\r' : '\n';
}

std::string utf8_catalog_name(std::string_view name, uint16_t encoding) {
  std::string out;
  append_utf8_name(out, name.substr(0, std::min<size_t>(name.size(), 255)), encoding);
  return out;
}

void export_catalog(const Catalog* catalog, std::string_view catalog_name, uint16_t name_encoding,
                    const ExportSink& sink, const ExportProgress& progress, LineEnd end) {
  uint32_t total = catalog_summary(catalog).item_count;
  std::string name = utf8_catalog_name(catalog_name, name_encoding);
  DateFormatter dates(date_flags::kNumericLocalWithTime);
  std::string chunk;
  chunk.reserve(kChunk + 4096);
  walk_catalog(catalog, [&](uint32_t i, ExportLineFields f) {
    report(progress, i, total);
    f.catalog_name = name;
    append_export_line(chunk, f, dates, end);
    if (chunk.size() >= kChunk) {
      sink(chunk);
      chunk.clear();
    }
  });
  if (!chunk.empty()) sink(chunk);
}

std::string export_catalog_text(const Catalog* catalog, std::string_view catalog_name, uint16_t name_encoding,
                                const ExportProgress& progress, LineEnd end) {
  // Measured first, so the text is built in a buffer of exactly its size.
  size_t size = 0;
  export_catalog(catalog, catalog_name, name_encoding, [&](std::string_view chunk) { size += chunk.size(); }, {}, end);
  std::string text;
  text.reserve(size);
  export_catalog(catalog, catalog_name, name_encoding, [&](std::string_view chunk) { text.append(chunk); },
                 progress, end);
  return text;
}

std::string export_results_text(const std::vector<ExportResult>& results, CatalogRows& rows,
                                const ExportProgress& progress, LineEnd end) {
  uint32_t total = static_cast<uint32_t>(results.size());
  std::string text;
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  DateFormatter dates(date_flags::kNumericLocalWithTime);
  uint16_t current = 0;
  std::string name;
  std::optional<ItemPathWalker> paths;
  for (uint32_t i = 0; i < total; ++i) {
    report(progress, i, total);
    const ExportResult& r = results[i];
    CatalogRow* row = rows.find_by_number(r.catalog_number);
    if (!row || !catalog_item(row->catalog.get(), r.item_number, &d)) continue;
    if (current != row->number || !paths) {
      current = row->number;
      name = utf8_catalog_name(row->name, row->name_encoding);
      paths.emplace(row->catalog.get());
    }
    const std::string* path = paths->path_of(r.item_number);
    if (!path) continue;
    append_export_line(text,
                       ExportLineFields{name, *path, r.icon == 40, d.size, type.view(), d.second_encoding, d.modified},
                       dates, end);
  }
  return text;
}


void write_export(const std::string& path, const std::function<void(const ExportSink&)>& produce,
                  const std::string& protected_folder) {
  ExportFile file(path, protected_folder);
  produce([&](std::string_view chunk) { file.append(chunk); });
  file.commit();
}

void write_export_file(const std::string& path, const std::string& text, const std::string& protected_folder) {
  write_export(path, [&](const ExportSink& sink) { sink(text); }, protected_folder);
}

}  // namespace vh
