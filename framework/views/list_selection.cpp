// The selection store as ranges.
#include "framework/views/list_selection.h"

#include <algorithm>
#include <utility>

namespace vh {

bool RowSelection::contains(int32_t row) const {
  // The first range ending at or after the row.
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), row, [](const Range& r, int32_t v) { return r.last < v; });
  // The found range ends at or after the row but may start beyond it, so the start must be checked
  // as well.
  return it != ranges_.end() && it->first <= row;
}

void RowSelection::clear() {
  ranges_.clear();
  count_ = 0;
}

void RowSelection::add(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  // Ranges that touch or overlap [first, last] merge with it.
  auto begin = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                [](const Range& r, int32_t v) { return static_cast<int64_t>(r.last) + 1 < v; });
  auto end = begin;
  Range merged{first, last};
  // Takes every range starting at or before last + 1; with [0,4] and [10,12], add(5, 9) absorbs
  // both into [0,12].
  while (end != ranges_.end() && static_cast<int64_t>(end->first) <= static_cast<int64_t>(last) + 1) {
    merged.first = std::min(merged.first, end->first);
    merged.last = std::max(merged.last, end->last);
    // The absorbed ranges' sizes leave the count here and the merged size is added back once after
    // the loop, so overlapping rows are not counted twice.
    count_ -= static_cast<int64_t>(end->last) - end->first + 1;
    ++end;
  }
  count_ += static_cast<int64_t>(merged.last) - merged.first + 1;
  // Erasing the absorbed ranges and inserting at the returned position keeps the ranges sorted and
  // disjoint.
  auto at = ranges_.erase(begin, end);
  ranges_.insert(at, merged);
}

void RowSelection::remove(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  auto begin = std::lower_bound(ranges_.begin(), ranges_.end(), first, [](const Range& r, int32_t v) { return r.last < v; });
  auto end = begin;
  std::vector<Range> kept;  // at most the two ends of the cut
  while (end != ranges_.end() && end->first <= last) {
    count_ -= static_cast<int64_t>(end->last) - end->first + 1;
    // first - 1 cannot underflow because the range starts below `first`; the same holds for last +
    // 1 in the next line.
    if (end->first < first) kept.push_back({end->first, first - 1});
    if (end->last > last) kept.push_back({last + 1, end->last});
    ++end;
  }
  for (const Range& r : kept) count_ += static_cast<int64_t>(r.last) - r.first + 1;
  auto at = ranges_.erase(begin, end);
  ranges_.insert(at, kept.begin(), kept.end());
}

void RowSelection::truncate(int32_t count) {
  if (count <= 0) {
    clear();
    return;
  }
  // Only ranges reaching `count` are cut; truncate(5) on [3,9] leaves [3,4].
  if (!ranges_.empty() && ranges_.back().last >= count) remove(count, ranges_.back().last);
}

}  // namespace vh
