// One pass over the items: each name's units, its trigrams, and the item
// appended once to each trigram's posting list (kept compressed from
// the start, since items come in increasing order). The trigrams are found
// through an open-addressing table; sorted once at the end.
#include "engine/name_index_build.h"

#include <algorithm>
#include <array>

#include "engine/catalog_record.h"
#include "engine/image_checksum.h"
#include "engine/name_index.h"
#include "engine/name_index_layout.h"
#include "engine/search_text.h"
#include "services/big_endian.h"
#include "services/error.h"

namespace vh {
namespace {

using namespace name_index_layout;

// One trigram's posting list as it is built: bytes holds its deltas in the file's posting format
// and items counts them for the key table. next is what the next delta is measured from; it is 0
// before the first item, so the first delta is the item number plus 1.
struct Posting {
  uint64_t trigram = 0;
  uint32_t next = 0;   // the last item appended plus 1
  uint32_t items = 0;
  std::vector<uint8_t> bytes;
};

// Writes value in 7-bit groups, low group first, with the high bit set on every group but the
// last. For example, 300 becomes 0xAC then 0x02; the cast keeps the low 7 bits and the flag.
void append_number(std::vector<uint8_t>& out, uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// Trigram to posting list, by open addressing; the slots hold the trigrams
// themselves, so a probe reads no posting.
class PostingTable {
 public:
  // The slot count starts at 2^14 and only ever doubles, so it stays a power of two and size minus
  // 1 works as the mask.
  PostingTable() { slots_.assign(1u << 14, Slot{}); }

  // Probes linearly from the hashed slot; an empty slot means the trigram is new and gets a
  // posting at the end of postings_. The table grows once more than half its slots are used, so
  // every probe reaches an empty slot. The reference returned lasts only until a later call adds a
  // posting.
  Posting& at(uint64_t trigram) {
    size_t mask = slots_.size() - 1;
    for (size_t s = hash(trigram) & mask;; s = (s + 1) & mask) {
      Slot& slot = slots_[s];
      if (slot.posting == kEmpty) {
        slot = Slot{trigram, static_cast<uint32_t>(postings_.size())};
        postings_.push_back(Posting{trigram, 0, 0, {}});
        if (postings_.size() * 2 > slots_.size()) grow();
        return postings_.back();
      }
      if (slot.trigram == trigram) return postings_[slot.posting];
    }
  }
  std::vector<Posting>& postings() { return postings_; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    uint64_t trigram = 0;
    uint32_t posting = kEmpty;
  };
  static size_t hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 29); }
  // Re-places every trigram in the doubled slots from postings_, whose order does not change, so
  // each trigram keeps its posting number.
  void grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    size_t mask = slots_.size() - 1;
    for (uint32_t i = 0; i < postings_.size(); ++i) {
      size_t s = hash(postings_[i].trigram) & mask;
      while (slots_[s].posting != kEmpty) s = (s + 1) & mask;
      slots_[s] = Slot{postings_[i].trigram, i};
    }
  }
  std::vector<Slot> slots_;
  std::vector<Posting> postings_;
};

// The unit of each Windows-1252 byte.
const std::array<char32_t, 256>& narrow_units() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    // Each byte goes through search_units once, with encoding 0, so the loop below converts a
    // Windows-1252 name with one table lookup per byte.
    for (unsigned b = 0; b < 256; ++b) t[b] = search_units(std::string(1, static_cast<char>(b)), 0)[0];
    return t;
  }();
  return table;
}

}  // namespace

std::vector<uint8_t> build_name_index(const Catalog* catalog) {
  const Catalog& c = checked_catalog(catalog);
  uint32_t count = catalog_header_count(&c);
  IndexView index = index_of(c);
  if (!c.image || index.count != count) ThrowError(err::kCorrupt);
  const std::array<char32_t, 256>& narrow = narrow_units();
  PostingTable table;
  SearchUnits units;
  for (uint32_t i = 0; i < count; ++i) {
    RecordView r;
    if (!record_of_item(c, index, i, r)) continue;
    std::string_view name = r.name();
    if (name.size() < 3) continue;
    if (r.encoding() == 1) {
      search_units_into(name, 1, units);
    } else {
      units.resize(name.size());
      for (size_t k = 0; k < name.size(); ++k) units[k] = narrow[static_cast<uint8_t>(name[k])];
    }
    for (size_t k = 0; k + 3 <= units.size(); ++k) {
      Posting& p = table.at(trigram(units[k], units[k + 1], units[k + 2]));
      if (p.next == i + 1) continue;  // the name holds it twice
      // Items arrive in increasing order, so the delta is positive. For items 4 then 9 it is 5 (4
      // + 1 - 0), then 5 (10 - 5). A new posting always takes its first item, so every key has one
      // item and one byte at least, as open_name_index requires.
      append_number(p.bytes, i + 1 - p.next);
      p.next = i + 1;
      ++p.items;
    }
  }

  std::vector<Posting>& postings = table.postings();
  // Each trigram has exactly one posting, so sorting on it gives the strictly increasing keys the
  // reader checks.
  std::sort(postings.begin(), postings.end(),
            [](const Posting& a, const Posting& b) { return a.trigram < b.trigram; });
  uint64_t postings_length = 0;
  for (const Posting& p : postings) postings_length += p.bytes.size();
  uint64_t total = kHeaderSize + uint64_t{postings.size()} * kKeySize + postings_length;
  // Every length and start in the file is 32 bits, so the whole file must fit in them.
  if (total > 0xFFFFFFFFu) ThrowError(err::kLimitExceeded);
  std::vector<uint8_t> out(static_cast<size_t>(total));
  uint8_t* h = out.data();
  write_be32(h + kMagicOffset, kMagic);
  write_be16(h + kVersionOffset, kVersion);
  write_be32(h + kItemCountOffset, count);
  write_be32(h + kCatalogSizeOffset, c.used);
  write_be64(h + kCatalogCheckOffset, catalog_fingerprint(c));
  write_be32(h + kKeyCountOffset, static_cast<uint32_t>(postings.size()));
  write_be32(h + kPostingsLengthOffset, static_cast<uint32_t>(postings_length));
  uint8_t* key = h + kHeaderSize;
  uint8_t* list = key + postings.size() * kKeySize;
  uint32_t start = 0;
  for (const Posting& p : postings) {
    write_be64(key + kKeyTrigram, p.trigram);
    write_be32(key + kKeyStart, start);
    write_be32(key + kKeyItems, p.items);
    key += kKeySize;
    std::copy(p.bytes.begin(), p.bytes.end(), list + start);
    start += static_cast<uint32_t>(p.bytes.size());
  }
  // Covers bytes 0-31 and everything after the header, leaving out the check field, the same way
  // open_name_index does. It is written last because it covers all the rest.
  uint64_t check = image_checksum(h, kCheckOffset);
  check = image_checksum(h + kHeaderSize, out.size() - kHeaderSize, check);
  write_be64(h + kCheckOffset, check);
  return out;
}

}  // namespace vh
