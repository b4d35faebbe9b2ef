// Paths of items below their catalog's root ("Summer/2003/beach.jpg"), as
// UTF-8 text for people, built incrementally: the path of the folder last
// walked through is kept, so items visited in item order (an export, the
// results of one catalog) each cost only their own name. Items in any order
// still get their path, by walking up to a folder already known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"

namespace vh {

// Appends a stored name as UTF-8 (encoding 0 is Windows-1252, encoding 1
// is kept as it is).
void append_utf8_name(std::string& out, std::string_view name, uint16_t encoding);

class ItemPathWalker {
 public:
  explicit ItemPathWalker(const Catalog* catalog);
  // The path of the item, empty for the root; null when the item does not
  // exist or its parent chain is damaged (a parent after its child, a chain
  // of more than 33 names). Valid until the next call.
  const std::string* path_of(uint32_t item);

 private:
  struct Level {
    uint32_t item;
    uint64_t last;  // the last item beneath it
    size_t length;  // of the path up to and including its name
  };
  bool push_ancestors(uint32_t item);

  const Catalog& catalog_;
  std::vector<Level> stack_;
  std::string path_;
};

}  // namespace vh
