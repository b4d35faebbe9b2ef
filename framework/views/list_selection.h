// The selection store of a row list: the selected rows as sorted, disjoint
// ranges. A list of a million rows with everything selected holds one
// range; selecting all, deselecting all and moving a single selection cost
// the same whatever the row count, and the view keeps no memory per row.
#pragma once

#include <cstdint>
#include <vector>

namespace vh {

class RowSelection {
 public:
  // A range of rows [first, last], both included.
  struct Range {
    int32_t first = 0, last = 0;
    bool operator==(const Range&) const = default;
  };

  bool contains(int32_t row) const;
  int64_t count() const { return count_; }
  bool empty() const { return ranges_.empty(); }
  // The first and last selected rows, -1 when none.
  int32_t first() const { return ranges_.empty() ? -1 : ranges_.front().first; }
  int32_t last() const { return ranges_.empty() ? -1 : ranges_.back().last; }
  const std::vector<Range>& ranges() const { return ranges_; }

  void clear();
  // Selects or deselects [first, last] (in either order).
  void add(int32_t first, int32_t last);
  void remove(int32_t first, int32_t last);
  // Drops rows at or beyond `count`.
  void truncate(int32_t count);

 private:
  std::vector<Range> ranges_;
  int64_t count_ = 0;
};

}  // namespace vh
