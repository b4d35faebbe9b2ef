// The callback forms of the sorting utilities.
#include "framework/views/list_sort.h"

#include "services/error.h"

namespace vh {

void heap_sort(std::span<const void*> items, ItemComparator compare, void* user) {
  // A null comparator is rejected only when there are two or more items, because fewer are never
  // compared.
  if (!compare && items.size() >= 2) ThrowError(err::kInvalidValue);
  // Adapts the (user, a, b) callback to the two-argument comparator of the template, passing
  // `user` on each call.
  heap_sort(items, [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

void sort_items(std::span<const void*> items, ItemComparator compare, void* user) {
  if (!compare && items.size() >= 2) ThrowError(err::kInvalidValue);
  sort_items(items, [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

InsertionPlace find_insertion(std::span<const void* const> items, const void* item, ItemComparator compare,
                              void* user) {
  // Unlike the sorts, a null comparator is rejected here even for an empty array.
  if (!compare) ThrowError(err::kInvalidValue);
  return find_insertion<const void*>(items, item,
                                     [compare, user](const void* a, const void* b) { return compare(user, a, b); });
}

}  // namespace vh
