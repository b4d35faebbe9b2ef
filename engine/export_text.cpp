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

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/catalog_record.h"
#include "services/big_endian.h"
#include "services/date_time.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/file_types.h"
#include "services/number_text.h"
#include "services/pending_file.h"
#include "services/posix_io.h"

namespace vh {
namespace {

constexpr uint32_t kProgressEvery = 1000;

// Appends a stored text as UTF-8.
void append_text(std::string& out, std::string_view text, uint16_t encoding) {
  if (encoding == kEncodingRaw) {
    out.append(text);
    return;
  }
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) out += c;
    else out += Cp1252ToUtf8(std::string_view(&c, 1));
  }
}

struct LineFields {
  std::string_view catalog_name;  // already UTF-8
  std::string_view path;          // below the root, UTF-8, "a/b/c"
  bool folder = false;
  uint64_t size = 0;
  std::string_view type;  // Windows-1252
  TimeValue modified = 0;
};

// One line: catalog name, the path below the root, size, type, date.
void append_line(std::string& out, const LineFields& f) {
  out.append(f.catalog_name);
  out += '/';
  out.append(f.path);
  if (f.folder && !f.path.empty()) out += '/';
  out += '\t';
  char number[32];
  out.append(number, number_text(f.size, number, sizeof number, 0));
  out += '\t';
  append_text(out, f.type, kEncodingCp1252);
  out += '\t';
  char date[64];
  out.append(date, date_text(f.modified, date, sizeof date, 0x540));
  out += '\r';
}

void report(const ExportProgress& progress, uint32_t i, uint32_t total) {
  if (progress && i % kProgressEvery == 0) progress(i, total);
}

// Walks a catalog's items in order with the path of each below the root.
// Items whose parent is not an ancestor on the way down (a damaged image)
// are left out, and so is everything beneath them.
template <typename Visit>
void walk_with_paths(const Catalog& c, Visit&& visit) {
  IndexView index = index_of(c);
  struct Level {
    uint32_t item;
    size_t path_length;
  };
  std::vector<Level> stack;
  std::string path;
  RecordView r;
  for (uint32_t i = 0; i < index.count; ++i) {
    if (!record_of_item(c, index, i, r)) break;  // the lookups stop here too
    if (i == 0) {
      stack.push_back({0, 0});
      visit(i, r, std::string_view());
      continue;
    }
    uint32_t parent = r.parent();
    while (!stack.empty() && stack.back().item != parent) stack.pop_back();
    if (stack.empty() || stack.size() >= kMaxItemDepth) {
      // Keep the root for items after the damaged stretch.
      stack.assign(1, Level{0, 0});
      continue;
    }
    path.resize(stack.back().path_length);
    if (!path.empty()) path += '/';
    append_text(path, r.name(), r.encoding());
    stack.push_back({i, path.size()});
    visit(i, r, std::string_view(path));
  }
}

LineFields fields_of(const RecordView& r, std::string_view catalog_name, std::string_view path, Str63& type) {
  LineFields f;
  f.catalog_name = catalog_name;
  f.path = path;
  f.folder = r.kind() & item_kind::kFolder;
  f.size = r.size();
  if (r.type_length() == 0) type.assign(type_for_code(r.type_code()));
  else type.assign(r.stored_type());
  f.type = type.view();
  f.modified = r.modified();
  return f;
}

}  // namespace

std::string export_catalog_text(const Catalog* catalog, std::string_view catalog_name, uint16_t name_encoding,
                                const ExportProgress& progress) {
  const Catalog& c = checked_catalog(catalog);
  uint32_t total = catalog_summary(catalog).item_count;
  std::string name;
  append_text(name, catalog_name.substr(0, std::min<size_t>(catalog_name.size(), 255)), name_encoding);
  Str63 type;
  // First pass: the exact size of the text.
  size_t size = 0;
  std::string line;
  walk_with_paths(c, [&](uint32_t, const RecordView& r, std::string_view path) {
    line.clear();
    append_line(line, fields_of(r, name, path, type));
    size += line.size();
  });
  std::string text;
  text.reserve(size);
  walk_with_paths(c, [&](uint32_t i, const RecordView& r, std::string_view path) {
    report(progress, i, total);
    append_line(text, fields_of(r, name, path, type));
  });
  return text;
}

std::string export_results_text(const std::vector<ExportResult>& results, CatalogRows& rows,
                                const ExportProgress& progress) {
  uint32_t total = static_cast<uint32_t>(results.size());
  std::string text;
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  std::string path;
  uint16_t named_catalog = 0;
  std::string name;
  for (uint32_t i = 0; i < total; ++i) {
    report(progress, i, total);
    const ExportResult& r = results[i];
    CatalogRow* row = rows.find_by_number(r.catalog_number);
    if (!row || !catalog_item(row->catalog.get(), r.item_number, &d)) continue;
    std::vector<uint8_t> block = catalog_item_path(row->catalog.get(), r.item_number);
    if (block.empty()) continue;
    if (named_catalog != row->number) {
      named_catalog = row->number;
      name.clear();
      append_text(name, std::string_view(row->name).substr(0, 255), row->name_encoding);
    }
    path.clear();
    uint16_t count = read_be16(block.data());
    size_t at = 2;
    for (uint16_t k = 0; k < count; ++k) {
      uint16_t encoding = read_be16(block.data() + at);
      uint8_t length = block[at + 2];
      // The first component is the catalogued root: the catalog name stands
      // in its place.
      if (k > 0) {
        if (k > 1) path += '/';
        append_text(path, std::string_view(reinterpret_cast<const char*>(block.data()) + at + 3, length), encoding);
      }
      at += 3 + length;
    }
    LineFields f{name, path, r.icon == 40, d.size, type.view(), d.modified};
    append_line(text, f);
  }
  return text;
}

namespace {

// Writes the whole text to an open descriptor, then closes it.
void write_into(int fd, const std::string& text, const std::string& path) {
  try {
    write_stream(fd, text.data(), text.size());
  } catch (...) {
    ::close(fd);
    RethrowAbout(path);
  }
  if (::close(fd) != 0) ThrowLastOsErrorAbout(path);
}

}  // namespace

void write_export_file(const std::string& path, const std::string& text, const std::string& protected_folder) {
  if (path == "-") {
    write_stream(STDOUT_FILENO, text.data(), text.size());
    return;
  }
  std::string target = absolute_path(path);
  // A link is written through: its target is what gets the text.
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    char* real = ::realpath(target.c_str(), nullptr);
    if (real) {
      target = real;
      std::free(real);
    }
  }
  if (exists && S_ISDIR(st.st_mode)) ThrowErrorAbout(196714, target);
  // A device, a pipe or a socket is written into, never replaced.
  if (exists && !S_ISREG(st.st_mode)) {
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) ThrowLastOsErrorAbout(target);
    write_into(fd, text, target);
    return;
  }
  PathParts parts = split_path(target);
  if (!protected_folder.empty()) {
    char* real = ::realpath(protected_folder.c_str(), nullptr);
    std::string folder = real ? std::string(real) : protected_folder;
    std::free(real);
    // Catalog files are never overwritten by an export.
    if (parts.folder == folder) ThrowErrorAbout(err::kAccessDenied, target + " is in the catalogs folder");
  }
  RefPtr dir;
  try {
    dir.reset(open_by_full_path(parts.folder, 0));
  } catch (...) {
    RethrowAbout(parts.folder);
  }
  if (dir->kind != kRefFolder) ThrowErrorAbout(196715, parts.folder);
  PendingFile file(dir.get(), text.data(), text.size());
  // A file written over keeps its permissions.
  if (exists) file.set_mode(st.st_mode);
  file.publish_replacing(parts.name);
}

}  // namespace vh
