// Building export text.
#include "engine/export_text.h"

#include "services/big_endian.h"
#include "services/date_time.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/number_text.h"
#include "services/pending_file.h"

namespace vh {
namespace {

constexpr uint32_t kProgressEvery = 1000;

// The buffer of the export: sized from the item count, grown in steps of at
// least 64 KB.
class ExportBuffer {
 public:
  explicit ExportBuffer(uint64_t items) {
    capacity_ = (items * 100 + 4095) / 4096 * 4096;
    text_.reserve(capacity_);
  }
  void make_room(size_t path_size) {
    if (text_.size() + path_size + 640 > capacity_) {
      capacity_ = (capacity_ + path_size + 640 + 69'631) / 4096 * 4096;
      text_.reserve(capacity_);
    }
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
  uint64_t capacity_;
};

// One line: catalog name, the path below the root, size, type, date.
void append_line(std::string& out, std::string_view catalog_name, const std::vector<uint8_t>& path,
                 bool folder, const ItemDescription& d, std::string_view type) {
  out.append(catalog_name.substr(0, std::min<size_t>(catalog_name.size(), 255)));
  out += '/';
  uint16_t count = read_be16(path.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t length = path[at + 2];
    // The first component is the catalogued root: the catalog name stands
    // in its place.
    if (i > 0) {
      out.append(reinterpret_cast<const char*>(path.data()) + at + 3, length);
      if (i + 1 < count || folder) out += '/';
    }
    at += 3 + length;
  }
  out += '\t';
  out += number_text(d.size);
  out += '\t';
  out.append(type);
  out += '\t';
  out += date_text(d.modified, 0x540);
  out += '\r';
}

void report(const ExportProgress& progress, uint32_t i, uint32_t total) {
  if (progress && i % kProgressEvery == 0) progress(i, total);
}

}  // namespace

std::string export_catalog_text(const Catalog* catalog, std::string_view catalog_name,
                                const ExportProgress& progress) {
  uint32_t total = catalog_summary(catalog).item_count;
  ExportBuffer buffer(total);
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  for (uint32_t i = 0; catalog_item(catalog, i, &d); ++i) {
    report(progress, i, total);
    std::vector<uint8_t> path = catalog_item_path(catalog, i);
    if (path.empty()) continue;
    buffer.make_room(path.size());
    append_line(buffer.text(), catalog_name, path, d.kind & item_kind::kFolder, d, type.view());
  }
  return std::move(buffer.text());
}

std::string export_results_text(const std::vector<ExportResult>& results, CatalogRows& rows,
                                const ExportProgress& progress) {
  uint32_t total = static_cast<uint32_t>(results.size());
  ExportBuffer buffer(total);
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  for (uint32_t i = 0; i < total; ++i) {
    report(progress, i, total);
    const ExportResult& r = results[i];
    CatalogRow* row = rows.find_by_number(r.catalog_number);
    if (!row || !catalog_item(row->catalog.get(), r.item_number, &d)) continue;
    std::vector<uint8_t> path = catalog_item_path(row->catalog.get(), r.item_number);
    if (path.empty()) continue;
    buffer.make_room(path.size());
    append_line(buffer.text(), row->name, path, r.icon == 40, d, type.view());
  }
  return std::move(buffer.text());
}

void write_export_file(const std::string& path, const std::string& text) {
  PathParts parts = split_path(path);
  RefPtr dir(open_by_full_path(parts.folder, 0));
  if (dir->kind != kRefFolder) ThrowError(196715);
  PendingFile file(dir.get(), text.data(), text.size());
  file.publish_replacing(parts.name, kEncodingRaw);
}

}  // namespace vh
