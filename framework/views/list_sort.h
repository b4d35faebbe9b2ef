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

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace vh {

// [SECTION] Heap sort

namespace list_sort_detail {

// Sifts the hole at `root` down to a leaf along the larger children and
// then lets `value` rise back to its place (the bottom-up variant: about
// half the comparisons of the textbook sift-down).
template <typename T, typename Compare>
void sift(T* a, size_t root, size_t count, T value, Compare& compare) {
  size_t hole = root;
  size_t child = 2 * hole + 1;
  while (child < count) {
    if (child + 1 < count && compare(a[child], a[child + 1]) < 0) ++child;
    a[hole] = a[child];
    hole = child;
    child = 2 * hole + 1;
  }
  while (hole > root) {
    size_t parent = (hole - 1) / 2;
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
  for (size_t i = n / 2; i-- > 0;) list_sort_detail::sift(a, i, n, a[i], compare);
  for (size_t end = n - 1; end > 0; --end) {
    T top = a[0];
    list_sort_detail::sift(a, 0, end, a[end], compare);
    a[end] = top;
  }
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

void heap_sort(std::span<const void*> items, ItemComparator compare, void* user);
InsertionPlace find_insertion(std::span<const void* const> items, const void* item, ItemComparator compare,
                              void* user);

}  // namespace vh
