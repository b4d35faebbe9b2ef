// Deterministic synthetic catalogs with realistic names.
#include "bench/synthetic_catalog.h"

#include <functional>
#include <random>

#include "services/file_types.h"

namespace vh::bench {
namespace {

// Words for names; the last row adds words whose bytes go beyond ASCII, so generated names are not
// all plain ASCII.
const char* const kWords[] = {
    "holiday", "beach",   "sunset",   "family",  "report",  "final",   "draft",    "budget",
    "invoice", "letter",  "summer",   "winter",  "party",   "wedding", "garden",   "house",
    "project", "notes",   "meeting",  "backup",  "music",   "track",   "album",    "live",
    "concert", "video",   "clip",     "trailer", "episode", "season",  "scan",     "photo",
    "picture", "camera",  "mountain", "lake",    "river",   "city",    "trip",     "birthday",
    "school",  "homework", "thesis",  "chapter", "slides",  "talk",    "paper",    "review",
    "setup",   "install", "driver",   "update",  "patch",   "release", "source",   "build",
    "test",    "data",    "export",   "import",  "archive", "old",     "new",      "copy",
    "\xC4pfel", "Caf\xE9", "Z\xFCrich", "S\xE3o",  "na\xEFve", "r\xE9sum\xE9", "Stra\xDF" "e", "fa\xE7" "ade",
};
// The count comes from the array itself, so adding a word needs no other change.
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

// The upper-case duplicate and the empty entry (no extension) give type lookup mixed case and
// extensionless names.
const char* const kExtensions[] = {".jpg", ".JPG", ".png", ".mp3", ".txt", ".doc", ".pdf",
                                   ".zip", ".cpp", ".h",   ".mov", ".xyz", ".dat", ""};
constexpr size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

class NameMaker {
 public:
  explicit NameMaker(uint32_t seed) : random_(seed) {}

  // Builds 1 to 4 words joined by a space (2 chances in 3) or an underscore, then 1 time in 3 adds
  // " N" with N below 2000. For example, "beach_Sunset 1423.jpg".
  std::string name(bool folder) {
    std::string n;
    int words = 1 + static_cast<int>(random_() % 4);
    for (int i = 0; i < words; ++i) {
      if (i) n += random_() % 3 ? " " : "_";
      std::string w = kWords[random_() % kWordCount];
      // Clearing bit 0x20 turns a first letter in a–z into its capital; this happens 1 time in 4.
      if (random_() % 4 == 0) w[0] = static_cast<char>(w[0] & ~0x20);  // capitalised
      n += w;
    }
    if (random_() % 3 == 0) {
      n += ' ';
      n += std::to_string(random_() % 2000);
    }
    if (!folder) n += kExtensions[random_() % kExtensionCount];
    return n;
  }
  // Sizes, dates and choices draw from the same generator as names, so changing the order or
  // number of draws changes every later name for a seed.
  uint32_t next() { return static_cast<uint32_t>(random_()); }

 private:
  // `std::mt19937` is fully specified by the C++ standard, so a seed gives the same sequence
  // everywhere; the `%` reductions keep that sequence.
  std::mt19937 random_;
};

}  // namespace

SyntheticCatalog make_synthetic_catalog(uint32_t items, uint32_t big_folder_entries, uint32_t seed) {
  SyntheticCatalog out;
  out.catalog.reset(create_catalog(3));
  Catalog* c = out.catalog.get();
  catalog_begin_image(c, 2, 4'000'000'000'000);
  NameMaker names(seed);

  // The root, then one big folder, then ordinary folders until the budget is
  // spent. Each folder's record offset is taken just before it is appended.
  auto append = [&](const std::string& name, bool folder, uint32_t parent) {
    Str255 n(name);
    Str63 type(folder ? std::string("folder") : type_for_file_name(name));
    ItemDescription d;
    d.name = &n;
    d.type_text = &type;
    d.kind = folder ? item_kind::kFolder : item_kind::kFile;
    // File sizes are below 8 << 20 = 8,388,608; folders get 0.
    d.size = folder ? 0 : (uint64_t{names.next()} % (8u << 20));
    // The modified time is a fixed base plus 0 to 799,999,999 multiplied by 1000; created is
    // earlier by up to 999,999 × 1000.
    d.modified = 3'155'673'600'000 + int64_t{names.next() % 800'000'000} * 1000;
    d.created = d.modified - int64_t{names.next() % 1'000'000} * 1000;
    // About 1 name in 100 is kept, up to 1000. Once the list is full, `&&` skips the draw, which
    // changes the later random sequence.
    if (out.sample_names.size() < 1000 && names.next() % 100 == 0) out.sample_names.push_back(name);
    return catalog_append(c, d, parent);
  };

  // The root is not charged. Every later append takes one from the budget, so for `items` of 2 or
  // more the catalog ends with exactly `items` items.
  uint32_t budget = items - 1;
  std::function<void(uint32_t, uint32_t, int, uint32_t)> fill = [&](uint32_t folder, uint32_t offset,
                                                                     int depth, uint32_t entries) {
    // The running total before any child is appended is passed to `catalog_finish_folder` along
    // with the folder's record offset.
    uint64_t total_at_entry = c->running_total;
    for (uint32_t i = 0; i < entries && budget > 0; ++i) {
      // Roughly 1 entry in 20 becomes a subfolder, and only at depth 1 to 7, so nesting stops at
      // depth 8.
      bool sub = depth < 8 && names.next() % 20 == 0;
      uint32_t sub_offset = append(names.name(sub), sub, folder);
      --budget;
      // The new subfolder is the last item appended, so its number is `item_count - 1`. It is
      // filled completely, with 5 to 84 entries, before its parent's loop goes on, so items come
      // out depth first.
      if (sub) fill(c->item_count - 1, sub_offset, depth + 1, 5 + names.next() % 80);
    }
    // The folder is finished even when the budget ran out partway through its entries.
    catalog_finish_folder(c, folder, offset, total_at_entry);
  };

  uint32_t root_offset = append("Synthetic Disk", true, 0);
  uint64_t root_total = c->running_total;
  // The big folder first, with exactly its entries.
  uint32_t big_offset = append("Big Folder", true, 0);
  --budget;
  out.big_folder = c->item_count - 1;
  {
    uint64_t total_at_entry = c->running_total;
    // The loop stops early if the budget is spent, so a small `items` leaves the big folder with
    // fewer files than asked.
    for (uint32_t i = 0; i < big_folder_entries && budget > 0; ++i, --budget)
      append(names.name(false), false, out.big_folder);
    catalog_finish_folder(c, out.big_folder, big_offset, total_at_entry);
  }
  // Top-level folders, each aiming at 20 to 219 entries, are added until the budget is gone.
  while (budget > 0) {
    uint32_t top_offset = append(names.name(true), true, 0);
    --budget;
    fill(c->item_count - 1, top_offset, 1, 20 + names.next() % 200);
  }
  // The root is finished last, after all its descendants, with the total taken just after it was
  // appended.
  catalog_finish_folder(c, 0, root_offset, root_total);
  // The index is built once, after every item is in place.
  catalog_build_index(c);
  return out;
}

std::vector<std::string> make_names(size_t count, uint32_t seed) {
  NameMaker names(seed);
  std::vector<std::string> out;
  out.reserve(count);
  // Names at i = 0, 10, 20, … are folder names and get no extension.
  for (size_t i = 0; i < count; ++i) out.push_back(names.name(i % 10 == 0));
  return out;
}

}  // namespace vh::bench
