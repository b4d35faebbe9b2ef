// The catalog search: one pass over the item index, rejecting most items by
// their name signature before their records are read. Every name is matched
// by its text (engine/search_text.h), so a query finds the same names
// whichever encoding it comes in.
#include "engine/catalog_search.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <optional>
#include <string>

#include "engine/catalog_record.h"
#include "engine/name_signature.h"
#include "engine/search_text.h"
#include "services/case_fold.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/mapped_file.h"
#include "services/file_types.h"
#include "services/text_tables.h"

namespace vh {

std::vector<std::string_view> word_list(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool contains_ignoring_case(std::string_view whole, std::string_view part) {
  if (part.empty() || part.size() > whole.size()) return false;
  return find_text(part, whole, true) != std::string_view::npos;
}

namespace {

uint8_t search_fold(char c) { return kSearchFoldBytes[static_cast<uint8_t>(c)]; }

// A word folded once, matched against names of encoding 0 through the
// search's folding table.
struct LoweredWord {
  std::string text;
  explicit LoweredWord(std::string_view word) : text(word) {
    for (char& ch : text) ch = static_cast<char>(search_fold(ch));
    if (text.empty()) return;
    // The first two letters with bit 5 set (one when the word has one).
    first_or_ = static_cast<unsigned char>(text[0]) | 0x20;
    second_or_ = static_cast<unsigned char>(text.size() > 1 ? text[1] : text[0]) | 0x20;
    for (unsigned b = 0; b < 256; ++b) {
      char lowered = static_cast<char>(search_fold(static_cast<char>(b)));
      if ((lowered == text[0] && (b | 0x20) != first_or_) ||
          (text.size() > 1 && lowered == text[1] && (b | 0x20) != second_or_))
        every_position_ = true;
    }
  }

  // Whether the word occurs in `name`, letter case ignored. Bytes up to
  // `readable_end` may be read past the name's end (the search reads a name
  // 16 bytes at a time inside the image).
  bool found_in(std::string_view name, const char* readable_end = nullptr) const {
    size_t n = text.size();
    if (n == 0 || n > name.size()) return false;
    size_t last = name.size() - n;
    size_t i = 0;
#ifdef __SSE2__
    // Letters differ from their capitals in bit 5 (also À-Þ against à-þ), so
    // only bytes equal to the first letter once that bit is set can start a
    // match: sixteen of them are tested in one step.
    if (!every_position_ && readable_end) {
      // Positions where the first two letters both fit.
      const __m128i want1 = _mm_set1_epi8(static_cast<char>(first_or_));
      const __m128i want2 = _mm_set1_epi8(static_cast<char>(second_or_));
      const __m128i bit5 = _mm_set1_epi8(0x20);
      size_t shift = n > 1 ? 1 : 0;
      for (; i <= last && name.data() + i + 16 + shift <= readable_end; i += 16) {
        __m128i chunk1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data() + i));
        __m128i chunk2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data() + i + shift));
        __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(chunk1, bit5), want1),
                                     _mm_cmpeq_epi8(_mm_or_si128(chunk2, bit5), want2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask) {
          size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
          if (at > last) return false;
          if (matches_at(name, at)) return true;
          mask &= mask - 1;
        }
      }
    }
#endif
    for (; i <= last; ++i)
      if (matches_at(name, i)) return true;
    return false;
  }

 private:
  bool matches_at(std::string_view name, size_t at) const {
    for (size_t k = 0; k < text.size(); ++k)
      if (static_cast<char>(search_fold(name[at + k])) != text[k]) return false;
    return true;
  }
  unsigned char first_or_ = 0;
  unsigned char second_or_ = 0;
  // Some byte lowers to the first letter without matching it in bit 5 (Š
  // and š, say): then every position is tried through the table.
  bool every_position_ = false;
};

struct Range {
  bool on = false;
  uint64_t low = 0, high = 0;
  Range(uint64_t from, uint64_t to) {
    on = from != 0 || to != 0;
    low = std::min(from, to);
    high = std::max(from, to);
  }
  bool holds(uint64_t v) const { return v >= low && v <= high; }
};

// One word (or the whole phrase) of a query, ready for names of either
// encoding.
struct QueryWord {
  std::optional<LoweredWord> cp1252;  // none when no name of encoding 0 can hold the word
  SearchUnits units;
  bool found_in_raw(const SearchUnits& name_units) const {
    return !units.empty() && name_units.find(units) != SearchUnits::npos;
  }
};

QueryWord query_word(std::string_view word, uint16_t encoding) {
  QueryWord q;
  q.units = search_units(word, encoding);
  if (std::optional<std::string> narrow = search_units_cp1252(q.units)) q.cp1252.emplace(*narrow);
  return q;
}

}  // namespace

namespace {

// The search over every item below `start`, or over those of `among` alone
// when given.
std::vector<uint32_t> search_items(const Catalog* catalog, uint32_t start, const SearchCriteria* criteria,
                                   const std::vector<uint32_t>* among) {
  const Catalog& c = checked_catalog(catalog);
  if (!criteria) ThrowError(err::kInvalidValue);
  std::vector<uint32_t> results;
  if (!c.image || c.used < catalog_layout::kHeaderSize) return results;

  std::string_view name_text = criteria->name_text.view();
  uint16_t query_encoding = criteria->name_encoding == 1 ? 1 : 0;
  std::vector<QueryWord> words;
  bool phrase = criteria->options & kSearchExactPhrase;
  if (phrase) {
    if (!name_text.empty()) words.push_back(query_word(name_text, query_encoding));
  } else {
    for (std::string_view word : word_list(name_text)) words.push_back(query_word(word, query_encoding));
  }
  // Names of encoding 0 can match only when every word has a Windows-1252
  // form; their signatures are tested as they always were.
  bool narrow_possible = true;
  std::string narrow_query;
  for (size_t w = 0; w < words.size(); ++w) {
    if (!words[w].cp1252) narrow_possible = false;
    else narrow_query += (w ? " " : "") + words[w].cp1252->text;
  }
  uint32_t space = phrase ? 0 : kSignatureSpaceBit;
  uint32_t narrow_signature = narrow_possible ? name_signature(narrow_query) & ~space : 0;
  // Names of encoding 1 by the signature kind the catalog was written with.
  std::string query_utf8 = query_encoding == 1 ? std::string(name_text) : cp1252_to_utf8(name_text);
  bool folded_signatures = c.used >= catalog_layout::kHeaderSize &&
                           c.image.get()[catalog_layout::kSignaturesOffset] == catalog_layout::kFoldedTextSigned;
  uint32_t raw_signature = (folded_signatures ? folded_text_signature(query_utf8)
                                              : raw_bytes_query_signature(fold_utf8(query_utf8))) &
                           ~space;
  uint32_t common_signature = narrow_possible ? narrow_signature & raw_signature : raw_signature;
  uint32_t maximum = criteria->maximum_results ? criteria->maximum_results : kDefaultMaximumResults;
  Range size(criteria->size_from, criteria->size_to);
  if (criteria->options & kSearchSizeBounded) size.on = true;
  Range modified(static_cast<uint64_t>(criteria->modified_from), static_cast<uint64_t>(criteria->modified_to));
  Range created(static_cast<uint64_t>(criteria->created_from), static_cast<uint64_t>(criteria->created_to));
  std::string_view type_text = criteria->type_text.view();
  // Whether the type string of each type code holds the type text, decided
  // once instead of once per item.
  bool code_matches[256] = {};
  if (!type_text.empty())
    for (unsigned code = 0; code < 256; ++code)
      code_matches[code] = contains_ignoring_case(type_for_code(code), type_text);
  bool full_check = size.on || modified.on || created.on || !type_text.empty();

  IndexView index = index_of(c);
  uint32_t header_count = read_be32(c.image.get() + catalog_layout::kCountOffset);
  if (start >= header_count) ThrowError(err::kNoSuchItem);
  RecordView first;
  if (!record_of_item(c, index, start, first)) ThrowError(err::kCorrupt);
  uint64_t last = std::min<uint64_t>(uint64_t{start} + first.descendants(), uint64_t{index.count} - 1);

  // The signatures are read from end to end: a mapped catalog has their
  // pages mapped in one go.
  if (index.count > 65'536)
    prepare_to_read(c.image, static_cast<size_t>(index.signatures - c.image.get()) + 4 * (start + 1),
                    4 * (last - start));
  const uint8_t* image = c.image.get();
  const char* image_end = reinterpret_cast<const char*>(image) + c.used;
  // Whether item `i` (its signature passed) meets every criterion.
  SearchUnits name_units;  // one buffer for every name of encoding 1
  auto matches = [&](uint32_t i) {
    uint32_t signature = read_be32(index.signatures + 4 * uint64_t{i});
    bool may_narrow = narrow_possible && (signature & narrow_signature) == narrow_signature;
    bool may_raw = (signature & raw_signature) == raw_signature;
    if (!may_narrow && !may_raw) return false;
    RecordView r;
    if (!record_at(image, c.used, read_be32(index.offsets + 4 * uint64_t{i}), r)) return false;
    if (full_check) {
      if (size.on && !size.holds(r.size())) return false;
      if (modified.on && !modified.holds(static_cast<uint64_t>(r.modified()))) return false;
      if (created.on && !created.holds(static_cast<uint64_t>(r.created()))) return false;
      if (!type_text.empty()) {
        bool holds = r.type_length() ? contains_ignoring_case(r.stored_type(), type_text)
                                     : code_matches[r.type_code()];
        if (!holds) return false;
      }
    }
    if (words.empty()) return r.encoding() == 1 ? may_raw : may_narrow;
    std::string_view name = r.name();
    if (r.encoding() == 1) {
      if (!may_raw) return false;
      search_units_into(name, 1, name_units);
      for (const QueryWord& word : words)
        if (!word.found_in_raw(name_units)) return false;
      return true;
    }
    if (!may_narrow) return false;
    for (const QueryWord& word : words)
      if (!word.cp1252->found_in(name, image_end)) return false;
    return true;
  };

  if (among) {
    // Each of these gets the same test the pass below gives the items whose
    // signatures pass.
    for (auto it = std::upper_bound(among->begin(), among->end(), start); it != among->end() && *it <= last; ++it) {
      if (!matches(*it)) continue;
      results.push_back(*it);
      if (results.size() >= maximum) break;
    }
    return results;
  }
  if (common_signature == 0) {
    // No name condition: every item is read, in order.
    for (uint64_t i = uint64_t{start} + 1; i <= last; ++i) {
      if (!matches(static_cast<uint32_t>(i))) continue;
      results.push_back(static_cast<uint32_t>(i));
      if (results.size() >= maximum) break;
    }
    return results;
  }
  // The index is scanned a block at a time: the items whose signatures pass
  // are gathered first and their records fetched together, so the waits for
  // memory overlap instead of coming one after another.
  constexpr uint64_t kBlock = 256;
  uint32_t candidates[kBlock];
  for (uint64_t base = uint64_t{start} + 1; base <= last; base += kBlock) {
    uint64_t end = std::min(last + 1, base + kBlock);
    size_t found = 0;
    for (uint64_t i = base; i < end; ++i) {
      uint32_t signature = read_be32(index.signatures + 4 * i);
      // The bits both kinds of name need reject most items in one test.
      if ((signature & common_signature) == common_signature) candidates[found++] = static_cast<uint32_t>(i);
    }
    for (size_t k = 0; k < found; ++k) {
      uint32_t offset = read_be32(index.offsets + 4 * uint64_t{candidates[k]});
      if (offset < c.used) __builtin_prefetch(image + offset);
    }
    for (size_t k = 0; k < found; ++k) {
      if (!matches(candidates[k])) continue;
      results.push_back(candidates[k]);
      if (results.size() >= maximum) return results;
    }
  }
  return results;
}

}  // namespace

std::vector<uint32_t> catalog_search(const Catalog* catalog, uint32_t start,
                                     const SearchCriteria* criteria) {
  return search_items(catalog, start, criteria, nullptr);
}

std::vector<uint32_t> catalog_search_among(const Catalog* catalog, uint32_t start, const SearchCriteria* criteria,
                                           const std::vector<uint32_t>& candidates) {
  return search_items(catalog, start, criteria, &candidates);
}

}  // namespace vh
