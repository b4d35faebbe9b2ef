// Sorting utilities for the item arrays that lists show. Lists keep no data
// of their own: the application keeps an array of item pointers, sorts it
// with heap_sort when the sort column changes, and finds where a new item
// goes with find_insertion so the array stays sorted.
//
// Both take a comparator answering negative, zero or positive for (a, b).
// The templates inline the comparator (a million items sort in well under
// a third of a second); the function-pointer forms take the classic
// (user data, item a, item b) callback.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "services/error.h"

namespace vh {

// [SECTION] Heap sort

namespace list_sort_detail {

// The heap has four children per node: half the levels of a binary heap,
// and the four children of a node lie side by side, so the items they
// point to are fetched together. With items scattered in memory, waiting
// for them is what sorting costs.
inline constexpr size_t kArity = 4;

// Sifts the hole at `root` down to a leaf along the largest children and
// then lets `value` rise back to its place (the bottom-up variant: most
// values belong near the leaves, so few comparisons are spent going up).
template <typename T, typename Compare>
void sift(T* a, size_t root, size_t count, T value, Compare& compare) {
  size_t hole = root;
  for (;;) {
    size_t first = kArity * hole + 1;
    if (first >= count) break;
    size_t best = first;
    size_t end = first + kArity < count ? first + kArity : count;
    for (size_t c = first + 1; c < end; ++c)
      if (compare(a[best], a[c]) < 0) best = c;
    a[hole] = a[best];
    hole = best;
  }
  while (hole > root) {
    size_t parent = (hole - 1) / kArity;
    if (compare(a[parent], value) >= 0) break;
    a[hole] = a[parent];
    hole = parent;
  }
  a[hole] = value;
}

}  // namespace list_sort_detail

// Sorts in place, ascending by `compare`; not stable. Fewer than two items
// are left alone.
template <typename T, typename Compare>
void heap_sort(std::span<T> items, Compare compare) {
  size_t n = items.size();
  if (n < 2) return;
  T* a = items.data();
  for (size_t i = (n - 2) / list_sort_detail::kArity + 1; i-- > 0;) list_sort_detail::sift(a, i, n, a[i], compare);
  for (size_t end = n - 1; end > 0; --end) {
    T top = a[0];
    list_sort_detail::sift(a, 0, end, a[end], compare);
    a[end] = top;
  }
}

// [SECTION] Sorting large arrays

namespace list_sort_detail {

inline constexpr size_t kSmall = 16;  // insertion sort below this

template <typename T, typename Compare>
void insertion_sort(T* a, size_t n, Compare& compare) {
  for (size_t i = 1; i < n; ++i) {
    T value = a[i];
    size_t k = i;
    for (; k > 0 && compare(value, a[k - 1]) < 0; --k) a[k] = a[k - 1];
    a[k] = value;
  }
}

template <typename T, typename Compare>
void introsort(T* a, size_t n, int depth, Compare& compare) {
  while (n > kSmall) {
    if (depth-- == 0) {
      heap_sort(std::span<T>(a, n), compare);
      return;
    }
    // The median of the first, middle and last items, put in that order:
    // the outer two then stop both scans below.
    size_t m = n / 2;
    if (compare(a[m], a[0]) < 0) std::swap(a[m], a[0]);
    if (compare(a[n - 1], a[m]) < 0) {
      std::swap(a[n - 1], a[m]);
      if (compare(a[m], a[0]) < 0) std::swap(a[m], a[0]);
    }
    T pivot = a[m];
    size_t i = 0, j = n - 1;
    for (;;) {
      while (compare(a[i], pivot) < 0) ++i;
      while (compare(pivot, a[j]) < 0) --j;
      if (i >= j) break;
      std::swap(a[i], a[j]);
      ++i, --j;
    }
    // [0, j] holds no item above the pivot, [j + 1, n) none below; the
    // smaller side is sorted first so the stack stays shallow.
    size_t left = j + 1;
    if (left < n - left) {
      introsort(a, left, depth, compare);
      a += left;
      n -= left;
    } else {
      introsort(a + left, n - left, depth, compare);
      n = left;
    }
  }
  insertion_sort(a, n, compare);
}

}  // namespace list_sort_detail

// The sort for re-sorting a list by a column: the same contract as
// heap_sort (in place, not stable, n log n comparisons at worst, fewer
// than two items left alone), with quicksort partitions in front of the
// heap sort. Partitioning reads the array in order and so waits for
// scattered items several at a time, where the heap sort's sift waits for
// them one after the other: a million items sort three to five times
// faster. The heap sort takes over when partitions go badly.
template <typename T, typename Compare>
void sort_items(std::span<T> items, Compare compare) {
  size_t n = items.size();
  if (n < 2) return;
  int depth = 0;
  for (size_t k = n; k > 1; k >>= 1) depth += 2;
  list_sort_detail::introsort(items.data(), n, depth, compare);
}

// [SECTION] Insertion search

struct InsertionPlace {
  bool found = false;
  size_t position = 0;
  bool operator==(const InsertionPlace&) const = default;
};

// Where `item` belongs in a sorted array. The first item is compared
// first (equal: found at 0; smaller: position 0); then a binary search over
// the rest. Found gives the position of an equal item; not found the
// position at which inserting keeps the order.
template <typename T, typename Compare>
InsertionPlace find_insertion(std::span<const T> items, const T& item, Compare compare) {
  size_t n = items.size();
  if (n == 0) return {false, 0};
  int first = compare(item, items[0]);
  if (first == 0) return {true, 0};
  if (first < 0) return {false, 0};
  // Signed bounds: `high` may fall below `low` by one.
  ptrdiff_t low = 1, high = static_cast<ptrdiff_t>(n) - 1;
  size_t position = 1;
  while (low <= high) {
    ptrdiff_t middle = (low + high) / 2;
    int c = compare(item, items[static_cast<size_t>(middle)]);
    if (c == 0) return {true, static_cast<size_t>(middle)};
    if (c > 0) {
      position = static_cast<size_t>(middle) + 1;
      low = middle + 1;
    } else {
      position = static_cast<size_t>(middle);
      high = middle - 1;
    }
  }
  return {false, position};
}

// [SECTION] Callback forms

using ItemComparator = int (*)(void* user, const void* a, const void* b);

// A missing comparator raises err::kInvalidValue (unless there is nothing to compare).
inline void heap_sort(std::span<const void*> items, ItemComparator compare, void* user) {
  if (!compare && items.size() >= 2) ThrowError(err::kInvalidValue);
  heap_sort(items, [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

inline void sort_items(std::span<const void*> items, ItemComparator compare, void* user) {
  if (!compare && items.size() >= 2) ThrowError(err::kInvalidValue);
  sort_items(items, [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

inline InsertionPlace find_insertion(std::span<const void* const> items, const void* item, ItemComparator compare,
                                     void* user) {
  if (!compare) ThrowError(err::kInvalidValue);
  return find_insertion<const void*>(items, item,
                                     [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

}  // namespace vh
