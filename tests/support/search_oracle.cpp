// The oracle, written from the searching rule rather than from the search.
#include "support/search_oracle.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "services/case_fold.h"
#include "services/encoding.h"

namespace vh::test {
namespace {

// A text's units as the search rule states it: each character's simple case
// folding, and each byte that is no character a unit of its own.
std::vector<uint32_t> oracle_units(std::string_view text, uint16_t encoding) {
  std::vector<uint32_t> units;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    std::optional<uint32_t> cp;
    if (encoding == 1) {
      cp = decode_utf8_char(text, i);
      if (!cp) ++i;
    } else {
      ++i;
      if (cp1252_to_unicode(b) || b == 0) cp = cp1252_to_unicode(b);
    }
    units.push_back(cp ? fold_code_point(*cp) : 0x110000 + b);
  }
  return units;
}

bool oracle_contains(std::string_view name, uint16_t name_encoding, std::string_view word, uint16_t word_encoding) {
  std::vector<uint32_t> n = oracle_units(name, name_encoding), w = oracle_units(word, word_encoding);
  return !w.empty() && std::search(n.begin(), n.end(), w.begin(), w.end()) != n.end();
}

}  // namespace

// The oracle: decode every item and apply the criteria literally, names
// matched by their folded text.
std::vector<uint32_t> brute_force(const Catalog* c, const SearchCriteria& k) {
  std::vector<uint32_t> out;
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  std::vector<std::string_view> words;
  if (k.options & kSearchExactPhrase) {
    if (!k.name_text.empty()) words.push_back(k.name_text.view());
  } else {
    words = word_list(k.name_text.view());
  }
  auto in = [](uint64_t v, uint64_t a, uint64_t b) {
    if (a == 0 && b == 0) return true;
    return v >= std::min(a, b) && v <= std::max(a, b);
  };
  uint32_t maximum = k.maximum_results ? k.maximum_results : 1000;
  for (uint32_t i = 1; catalog_item(c, i, &d); ++i) {
    if (!in(d.size, k.size_from, k.size_to)) continue;
    if (!in(static_cast<uint64_t>(d.modified), static_cast<uint64_t>(k.modified_from), static_cast<uint64_t>(k.modified_to))) continue;
    if (!in(static_cast<uint64_t>(d.created), static_cast<uint64_t>(k.created_from), static_cast<uint64_t>(k.created_to))) continue;
    if (!k.type_text.empty() && !contains_ignoring_case(type.view(), k.type_text.view())) continue;
    bool all = true;
    for (std::string_view w : words) all = all && oracle_contains(name.view(), d.name_encoding, w, k.name_encoding);
    if (!all) continue;
    out.push_back(i);
    if (out.size() >= maximum) break;
  }
  return out;
}

}  // namespace vh::test
