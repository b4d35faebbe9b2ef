// Checking every item of a catalog: records inside the image, parents
// before children, folders holding exactly their descendants, at most 33
// names deep, and index signatures that match the names (else the search
// would pass items by).
#include "engine/catalog_check.h"

#include <vector>

#include "engine/catalog_record.h"
#include "engine/name_signature.h"

namespace vh {
namespace {

std::string item_problem(uint32_t item, const std::string& what) {
  return "item " + std::to_string(item) + ": " + what;
}

}  // namespace

std::optional<std::string> check_catalog(const Catalog* catalog) {
  const Catalog& c = checked_catalog(catalog);
  uint32_t count = catalog_header_count(catalog);
  if (count == 0) return std::nullopt;  // an empty catalog
  IndexView index = index_of(c);
  if (index.count != count) return "the item index lies outside the file";
  struct Level {
    uint32_t item;
    uint64_t last;  // the last item beneath it
  };
  std::vector<Level> stack;
  bool folded = c.image.get()[catalog_layout::kSignaturesOffset] == catalog_layout::kFoldedTextSigned;
  RecordView r;
  for (uint32_t i = 0; i < count; ++i) {
    if (!record_of_item(c, index, i, r)) return item_problem(i, "its record lies outside the file");
    uint32_t expected = folded && r.encoding() == 1 ? folded_text_signature(r.name()) : name_signature(r.name());
    if (read_be32(index.signatures + uint64_t{i} * 4) != expected)
      return item_problem(i, "its index entry does not match its name");
    bool folder = r.kind() & item_kind::kFolder;
    uint64_t last = folder ? uint64_t{i} + r.descendants() : i;
    if (i == 0) {
      if (!folder) return "item 0: the catalogued root is not a folder";
      if (last != count - 1) return "item 0: the root does not hold every item";
      stack.push_back({0, last});
      continue;
    }
    while (!stack.empty() && stack.back().last < i) stack.pop_back();
    if (stack.empty() || stack.back().item != r.parent())
      return item_problem(i, "its parent " + std::to_string(r.parent()) + " is not the folder it lies in");
    if (last > stack.back().last) return item_problem(i, "it holds items beyond its folder");
    if (stack.size() >= kMaxItemDepth) return item_problem(i, "it lies more than 33 names deep");
    if (folder) stack.push_back({i, last});
  }
  return std::nullopt;
}

}  // namespace vh
