// The heap sort and the insertion search over item arrays, checked against
// the standard library on random arrays and on a table of edge cases.
#include "framework/lists/list_sort.h"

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

int by_key(const Item* a, const Item* b) { return (a->key > b->key) - (a->key < b->key); }

// Arrays of every shape: random with many or few equal keys, already
// sorted, reversed, all equal, and an organ pipe (up then down).
std::vector<Item> shaped(size_t n, int shape, std::mt19937& random) {
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    int k = static_cast<int>(i);
    int key = shape == 0 ? static_cast<int>(random() % 3)
              : shape == 1 ? static_cast<int>(random() % 1'000'000)
              : shape == 2 ? k
              : shape == 3 ? -k
              : shape == 4 ? 7
                           : std::min(k, static_cast<int>(n) - k);
    items[i] = {key, k};
  }
  return items;
}

template <typename Sort>
void sorts_like_the_standard_sort(Sort sort) {
  std::mt19937 random(11);
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 16u, 17u, 64u, 1000u, 4097u}) {
    for (int shape = 0; shape < 6; ++shape) {
      SCOPED_TRACE(std::to_string(n) + " items of shape " + std::to_string(shape));
      std::vector<Item> items = shaped(n, shape, random);
      std::vector<const Item*> ours, theirs;
      for (const Item& i : items) ours.push_back(&i);
      theirs = ours;
      sort(std::span(ours));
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

TEST(HeapSort, SortsLikeTheStandardSortWhateverTheShape) {
  sorts_like_the_standard_sort([](std::span<const Item*> a) { heap_sort(a, by_key); });
}

TEST(SortItems, SortsLikeTheStandardSortWhateverTheShape) {
  sorts_like_the_standard_sort([](std::span<const Item*> a) { sort_items(a, by_key); });
}

TEST(SortItems, AComparatorThatPartitionsBadlyStillSorts) {
  // Every comparison counted: a sort that fell back to quadratic work on
  // these shapes would need thousands of times more than n log n of them.
  std::mt19937 random(3);
  for (int shape = 0; shape < 6; ++shape) {
    std::vector<Item> items = shaped(20000, shape, random);
    std::vector<const Item*> a;
    for (const Item& i : items) a.push_back(&i);
    long comparisons = 0;
    sort_items(std::span(a), [&](const Item* x, const Item* y) {
      ++comparisons;
      return by_key(x, y);
    });
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), [](const Item* x, const Item* y) { return x->key < y->key; }));
    EXPECT_LT(comparisons, 4 * 20000 * 15);  // quadratic work would be 200 million
  }
}

// The callback form, with its user data choosing the direction.
int by_key_directed(void* user, const void* a, const void* b) {
  int c = by_key(static_cast<const Item*>(a), static_cast<const Item*>(b));
  return *static_cast<bool*>(user) ? -c : c;
}

TEST(HeapSort, TheCallbackFormPassesItsUserData) {
  std::vector<Item> items = {{5, 0}, {1, 1}, {9, 2}, {3, 3}, {7, 4}};
  std::vector<const void*> pointers;
  for (const Item& i : items) pointers.push_back(&i);
  bool descending = true;
  std::vector<const void*> copy = pointers;
  sort_items(std::span(copy), by_key_directed, &descending);
  heap_sort(std::span(pointers), by_key_directed, &descending);
  EXPECT_EQ(copy, pointers);  // distinct keys: one order
  std::string keys;
  for (const void* p : pointers) keys += std::to_string(static_cast<const Item*>(p)->key);
  EXPECT_EQ(keys, "97531");
  EXPECT_EQ(test::error_code_of([&] { heap_sort(std::span(pointers), nullptr, nullptr); }), err::kInvalidValue);
  std::vector<const void*> one = {pointers[0]};
  heap_sort(std::span(one), nullptr, nullptr);  // fewer than two: left alone, no comparator needed
}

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
  EXPECT_EQ(find_insertion<int>(std::span<const int>(), 3, compare), (InsertionPlace{false, 0}));
  std::vector<int> one = {7};
  EXPECT_EQ(find_insertion<int>(std::span<const int>(one), 9, compare), (InsertionPlace{false, 1}));
  EXPECT_EQ(find_insertion<int>(std::span<const int>(one), 7, compare), (InsertionPlace{true, 0}));
}

TEST(InsertionSearch, KeepsRandomArraysSortedAsTheyGrow) {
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
