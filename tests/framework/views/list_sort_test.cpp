// The heap sort and the insertion search over item arrays, checked against
// the standard library on random arrays and on a table of edge cases.
#include "framework/views/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/error_code.h"

namespace vh {
namespace {

struct Item {
  int key;
  int serial;  // tells equal keys apart
};

// Returns -1, 0 or 1 from two comparisons instead of a subtraction, so large keys cannot overflow.
// Keys 3 and 9 give 0 - 1 = -1.
int by_key(const Item* a, const Item* b) { return (a->key > b->key) - (a->key < b->key); }

TEST(HeapSort, SortsLikeTheStandardSortWhateverTheSize) {
  std::mt19937 random(11);
  // Sizes 0 to 5 cover heaps too small to sift, and the larger sizes cover deep heaps.
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 17u, 64u, 1000u, 4097u}) {
    // Spread 3 forces many equal keys. Order among equal keys is not checked, only the key
    // sequence, and the serials show that the result is a permutation of the input.
    for (int spread : {3, 1'000'000}) {  // many equal keys, then few
      SCOPED_TRACE(std::to_string(n) + " items, keys below " + std::to_string(spread));
      std::vector<Item> items(n);
      for (size_t i = 0; i < n; ++i) items[i] = {static_cast<int>(random() % spread), static_cast<int>(i)};
      std::vector<const Item*> ours, theirs;
      for (const Item& i : items) ours.push_back(&i);
      theirs = ours;
      // Reorders the pointer span in place by the comparator; the items themselves never move.
      heap_sort(std::span(ours), by_key);
      std::sort(theirs.begin(), theirs.end(), [](const Item* a, const Item* b) { return a->key < b->key; });
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(ours[i]->key, theirs[i]->key);
      // The same items, each once.
      std::vector<int> serials;
      for (const Item* i : ours) serials.push_back(i->serial);
      std::sort(serials.begin(), serials.end());
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(serials[i], static_cast<int>(i));
    }
  }
}

// The callback form, with its user data choosing the direction.
int by_key_directed(void* user, const void* a, const void* b) {
  int c = by_key(static_cast<const Item*>(a), static_cast<const Item*>(b));
  // A true flag negates the result, so the same sort gives descending keys, 9 7 5 3 1.
  return *static_cast<bool*>(user) ? -c : c;
}

TEST(HeapSort, TheCallbackFormPassesItsUserData) {
  std::vector<Item> items = {{5, 0}, {1, 1}, {9, 2}, {3, 3}, {7, 4}};
  std::vector<const void*> pointers;
  for (const Item& i : items) pointers.push_back(&i);
  bool descending = true;
  heap_sort(std::span(pointers), by_key_directed, &descending);
  std::string keys;
  for (const void* p : pointers) keys += std::to_string(static_cast<const Item*>(p)->key);
  EXPECT_EQ(keys, "97531");
  // With five items a null comparator is refused with kInvalidValue, which error_code_of catches.
  EXPECT_EQ(test::error_code_of([&] { heap_sort(std::span(pointers), nullptr, nullptr); }), err::kInvalidValue);
  std::vector<const void*> one = {pointers[0]};
  heap_sort(std::span(one), nullptr, nullptr);  // fewer than two: left alone, no comparator needed
}

// When an equal item exists, the position is that item's index: 20 gives 1, the first of the two
// 20s. Otherwise it is the index to insert before: 25 gives 3, between 20 and 30, and 61 gives 7,
// past the end.
TEST(InsertionSearch, FindsEqualItemsAndThePlaceThatKeepsTheOrder) {
  std::vector<int> sorted = {10, 20, 20, 30, 40, 50, 60};
  auto compare = [](int a, int b) { return (a > b) - (a < b); };
  struct Case {
    int item;
    bool found;
    size_t position;
  } cases[] = {
      {10, true, 0},  // equal to the first item: found at 0
      {5, false, 0},  {15, false, 1}, {20, true, 1}, {25, false, 3}, {30, true, 3},
      {45, false, 5}, {60, true, 6},  {61, false, 7}, {1000, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    InsertionPlace place = find_insertion<int>(std::span<const int>(sorted), c.item, compare);
    EXPECT_EQ(place, (InsertionPlace{c.found, c.position}));
    if (!place.found) {  // inserting there keeps the array sorted
      std::vector<int> copy = sorted;
      copy.insert(copy.begin() + static_cast<ptrdiff_t>(place.position), c.item);
      EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
    }
  }
  // An empty span gives not found at 0. With {7}, 9 goes after it at 1 and 7 is found at 0.
  EXPECT_EQ(find_insertion<int>(std::span<const int>(), 3, compare), (InsertionPlace{false, 0}));
  std::vector<int> one = {7};
  EXPECT_EQ(find_insertion<int>(std::span<const int>(one), 9, compare), (InsertionPlace{false, 1}));
  EXPECT_EQ(find_insertion<int>(std::span<const int>(one), 7, compare), (InsertionPlace{true, 0}));
}

TEST(InsertionSearch, KeepsRandomArraysSortedAsTheyGrow) {
  // A false flag leaves the comparison as it is, so the array grows in ascending order. With 3000
  // keys below 500 most inserts land on an equal key, whose neighbour at that position must share
  // the key.
  std::mt19937 random(5);
  std::vector<Item> store(3000);
  std::vector<const void*> array;
  bool ascending = false;
  for (size_t i = 0; i < store.size(); ++i) {
    store[i] = {static_cast<int>(random() % 500), static_cast<int>(i)};
    InsertionPlace place = find_insertion(std::span<const void* const>(array), &store[i], by_key_directed, &ascending);
    if (place.found) {
      ASSERT_EQ(static_cast<const Item*>(array[place.position])->key, store[i].key);
    }
    array.insert(array.begin() + static_cast<ptrdiff_t>(place.position), &store[i]);
  }
  ASSERT_TRUE(std::is_sorted(array.begin(), array.end(), [](const void* a, const void* b) {
    return static_cast<const Item*>(a)->key < static_cast<const Item*>(b)->key;
  }));
}

}  // namespace
}  // namespace vh
