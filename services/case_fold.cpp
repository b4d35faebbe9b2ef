// Simple case folding by binary search in the generated table.
#include "services/case_fold.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "services/encoding.h"

namespace vh {
namespace {

struct Folding {
  uint32_t from;
  uint32_t to;
};

constexpr Folding kFoldings[] = {
#include "resources/data/case_fold.inc"
};

// Fails the build when the generated table is missing or cut short.
static_assert(std::size(kFoldings) > 1000);

}  // namespace

uint32_t fold_code_point(uint32_t cp) {
  // ASCII folds A to Z directly, without the table search.
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  // The table must be sorted by `from` for lower_bound; a code point not listed folds to itself.
  auto it = std::lower_bound(std::begin(kFoldings), std::end(kFoldings), cp,
                             [](const Folding& f, uint32_t value) { return f.from < value; });
  return it != std::end(kFoldings) && it->from == cp ? it->to : cp;
}

std::string fold_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++i;
      continue;
    }
    size_t start = i;
    std::optional<uint32_t> cp = decode_utf8_char(text, i);
    // A byte that starts no valid sequence is copied unchanged and the scan moves on by one byte.
    if (!cp) {
      out += static_cast<char>(b);
      i = start + 1;
      continue;
    }
    append_utf8(out, fold_code_point(*cp));
  }
  return out;
}

}  // namespace vh
