// Incremental item paths.
#include "engine/item_paths.h"

#include "engine/catalog_record.h"
#include "services/encoding.h"

namespace vh {

void append_utf8_name(std::string& out, std::string_view name, uint16_t encoding) {
  if (encoding == 1) {
    out.append(name);
    return;
  }
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x80) out += c;
    else out += cp1252_to_utf8(std::string_view(&c, 1));
  }
}

ItemPathWalker::ItemPathWalker(const Catalog* catalog) : catalog_(checked_catalog(catalog)) {}

// Makes the stack hold exactly the folders above `item`, root first.
bool ItemPathWalker::push_ancestors(uint32_t item) {
  IndexView index = index_of(catalog_);
  // Drop what does not hold the item.
  while (!stack_.empty() && (stack_.back().last < item || stack_.back().item >= item)) stack_.pop_back();
  RecordView r;
  if (!record_of_item(catalog_, index, item, r)) return false;
  uint32_t parent = r.parent();
  if (!stack_.empty() && stack_.back().item == parent) return true;
  // Walk up from the parent to a folder on the stack (or the root).
  std::vector<uint32_t> chain;
  uint32_t up = parent;
  for (;;) {
    if (up >= item || chain.size() >= kMaxItemDepth) return false;
    if (!stack_.empty() && stack_.back().item == up) break;
    chain.push_back(up);
    if (up == 0) break;
    RecordView a;
    if (!record_of_item(catalog_, index, up, a)) return false;
    uint32_t next = a.parent();
    if (next >= up) return false;
    // The stack may hold folders that are not on this chain.
    while (!stack_.empty() && stack_.back().item > next) stack_.pop_back();
    up = next;
  }
  for (size_t k = chain.size(); k-- > 0;) {
    RecordView a;
    if (!record_of_item(catalog_, index, chain[k], a)) return false;
    size_t base = stack_.empty() ? 0 : stack_.back().length;
    path_.resize(base);
    if (chain[k] != 0) {
      if (base) path_ += '/';
      append_utf8_name(path_, a.name(), a.encoding());
    }
    uint64_t last = (a.kind() & item_kind::kFolder) ? uint64_t{chain[k]} + a.descendants() : chain[k];
    stack_.push_back({chain[k], last, path_.size()});
  }
  return stack_.size() < kMaxItemDepth;
}

const std::string* ItemPathWalker::path_of(uint32_t item) {
  if (item == 0) {
    RecordView r;
    if (!record_of_item(catalog_, index_of(catalog_), 0, r)) return nullptr;
    stack_.clear();
    path_.clear();
    return &path_;
  }
  if (!push_ancestors(item)) {
    stack_.clear();
    return nullptr;
  }
  RecordView r;
  record_of_item(catalog_, index_of(catalog_), item, r);
  size_t base = stack_.back().length;
  path_.resize(base);
  if (base) path_ += '/';
  append_utf8_name(path_, r.name(), r.encoding());
  return &path_;
}

}  // namespace vh
