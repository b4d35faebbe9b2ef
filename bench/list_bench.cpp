// list_bench: a multi-column list of a million rows on the headless back
// end, timed as a user meets it: opening the window, scrolling a page and
// redrawing a 600 x 350 list, sorting by a column, selecting all and
// moving the selection. Prints one line per figure with its limit. The
// redrawing is timed twice: with Latin names and with names in Cyrillic,
// Greek and CJK drawn from the system's fonts, which must stay within 20%
// of the Latin time.
//
//   vh_list_bench [ROWS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_sort.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"

using namespace vh;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The application's side: an item array the list never copies.
struct Row {
  char name[28];
  uint64_t size;
  uint32_t modified;
};

int by_name(const Row* a, const Row* b) { return std::strcmp(a->name, b->name); }
int by_size(const Row* a, const Row* b) { return (a->size > b->size) - (a->size < b->size); }

bool failed = false;

void report(const char* what, double value, const char* unit, double limit) {
  bool ok = limit <= 0 || value < limit;
  if (!ok) failed = true;
  if (limit > 0) std::printf("%-52s %10.3f %s   (limit %.0f %s)%s\n", what, value, unit, limit, unit, ok ? "" : "  OVER");
  else std::printf("%-52s %10.3f %s\n", what, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  int32_t count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  apply_appearance({});

  // The items, in a stable pseudo-random order.
  std::vector<Row> rows(static_cast<size_t>(count));
  uint64_t state = 88172645463325252ULL;
  for (Row& r : rows) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    std::snprintf(r.name, sizeof r.name, "File %010llu.jpg", static_cast<unsigned long long>(state % 10'000'000'000ULL));
    r.size = state % 5'000'000'000ULL;
    r.modified = static_cast<uint32_t>(state >> 32);
  }
  // The same names with a word in another script in front (UTF-8).
  static const char* const kWords[] = {"\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB",                  // Файл
                                       "\xCE\x91\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xBF",  // Αρχείο
                                       "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB",  // ファイル
                                       "\xE6\x96\x87\xE4\xBB\xB6"};                                // 文件
  std::vector<std::string> script_names(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) script_names[i] = std::string(kWords[i % 4]) + (rows[i].name + 4);
  bool in_scripts = false;
  std::vector<const Row*> order(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) order[i] = &rows[i];

  HeadlessPlatform platform;
  WindowLayer layer(platform);
  const std::vector<ColumnDescription> columns = {
      {"", 0, 24, 24, 24, 24, column_flag::kFixed | column_flag::kNotSortable},
      {"Name", 4, 260, 260, 60, 800, column_flag::kInitiallySorted},
      {"Size", -6, 100, 100, 40, 300, 0},
      {"Modified", 4, 200, 200, 60, 400, 0},
  };

  // [SECTION] Opening
  auto start = Clock::now();
  Window* w = layer.create_window({100, 100, 700, 450}, window_style::kShowNow, "Bench");
  w->set_root(make_container({0, 0, 600, 350}, creation::kVisible));
  auto* root = static_cast<Container*>(w->root());
  auto* list = static_cast<ListView*>(root->adopt(make_multi_column_list(
      {0, 0, 600, 350}, creation::kVisible | 0x0F, 1, scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 18,
      0x291, columns)));
  long rows_drawn = 0;
  list->draw_row = [&](int32_t row, uint32_t st, DrawContext& c, const Rect& rect, const Rect&) {
    ++rows_drawn;
    const Row& r = *order[static_cast<size_t>(row)];
    draw_row_background(c, rect, st);
    Rect icon = list->cell_rect(rect, 0);
    draw_icon(17, c, &icon, place::kCentre, kLookAsStored);
    if (in_scripts)
      draw_cell_name(c, list->cell_rect(rect, 1), script_names[static_cast<size_t>(&r - rows.data())], kNameRawBytes,
                     4, st);
    else
      draw_cell_name(c, list->cell_rect(rect, 1), r.name, kNameCp1252, 4, st);
    char size[32];
    std::snprintf(size, sizeof size, "%llu", static_cast<unsigned long long>(r.size));
    draw_cell_name(c, list->cell_rect(rect, 2), size, kNameCp1252, -6, st);
    char date[32];
    std::snprintf(date, sizeof date, "%08X", r.modified);
    draw_cell_name(c, list->cell_rect(rect, 3), date, kNameCp1252, 4, st);
  };
  list->set_row_count(count);
  root->set_focused_child(list);
  layer.activate(w);
  w->update();
  report("open the window and draw the list", ms_since(start), "ms", 0);

  // [SECTION] Scrolling and redrawing
  const int frames = 300;
  rows_drawn = 0;
  start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    platform.key(w->native.handle, code_of(Key::kPageDown));
    w->update();
  }
  double per_frame = ms_since(start) / frames;
  report("scroll a page and redraw the window (per frame)", per_frame, "ms", 2.0);
  std::printf("%-52s %10.1f\n", "  rows drawn per frame", static_cast<double>(rows_drawn) / frames);

  DrawContext picture(600, 350);
  start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    list->scroller().scroll_by(0, -list->scroller().content().height());
    list->draw(picture, list->bounds, 0);
  }
  const double latin = ms_since(start) / frames;
  report("scroll a page and redraw the 600 x 350 list alone", latin, "ms", 2.0);
  // The same with the names in other scripts, once drawn so that their
  // glyphs are in the cache, as after the first screenful.
  in_scripts = true;
  list->draw(picture, list->bounds, 0);
  start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    list->scroller().scroll_by(0, list->scroller().content().height());
    list->draw(picture, list->bounds, 0);
  }
  const double scripts = ms_since(start) / frames;
  report("  the same, names in Cyrillic, Greek and CJK", scripts, "ms", 2.0);
  report("  their time against the Latin names'", 100.0 * scripts / latin, "%", 120);
  in_scripts = false;

  // [SECTION] Sorting
  // Each sort starts from the items' own order, as a freshly listed folder.
  auto fresh = [&] {
    for (size_t i = 0; i < rows.size(); ++i) order[i] = &rows[i];
  };
  fresh();
  start = Clock::now();
  sort_items(std::span(order), by_size);
  report("sort by size (sort_items)", ms_since(start), "ms", 300);
  start = Clock::now();
  sort_items(std::span(order), by_name);
  report("re-sort by name (sort_items)", ms_since(start), "ms", 300);
  // The standard library's sort on the same re-sort, as the floor this
  // machine's memory sets.
  start = Clock::now();
  std::sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return by_size(a, b) < 0; });
  report("re-sort by size (std::sort, for comparison)", ms_since(start), "ms", 0);
  start = Clock::now();
  std::sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return by_name(a, b) < 0; });
  report("re-sort by name (std::sort, for comparison)", ms_since(start), "ms", 0);
  fresh();
  start = Clock::now();
  heap_sort(std::span(order), by_size);
  report("sort by size (heap sort alone, for comparison)", ms_since(start), "ms", 0);
  fresh();
  start = Clock::now();
  heap_sort(std::span(order), by_name);
  report("sort by name (heap sort alone, for comparison)", ms_since(start), "ms", 0);
  for (size_t i = 1; i < order.size(); ++i)
    if (by_name(order[i - 1], order[i]) > 0) {
      std::printf("sorting failed at %zu\n", i);
      return 1;
    }
  Row extra{};
  std::snprintf(extra.name, sizeof extra.name, "File 5000000000.jpg");
  start = Clock::now();
  InsertionPlace place = find_insertion<const Row*>(std::span<const Row* const>(order), &extra, by_name);
  report("find the insertion place of a new item", ms_since(start) * 1000, "us", 0);
  std::printf("%-52s %10zu\n", "  at position", place.position);

  // [SECTION] Selection
  start = Clock::now();
  list->rows().select_all();
  w->update();
  report("select all and redraw", ms_since(start), "ms", 2.0);
  start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    platform.key(w->native.handle, code_of(Key::kDown));
    w->update();
  }
  report("move the selection down a row and redraw (per key)", ms_since(start) / frames, "ms", 2.0);
  std::printf("%-52s %10zu ranges, %lld rows selected\n", "  selection store", list->rows().selection().ranges().size(),
              static_cast<long long>(list->rows().selected_count()));
  std::printf("%-52s %10zu bytes (the list's own memory does not grow with rows)\n", "  list view object",
              sizeof(ListView));
  return failed ? 1 : 0;
}
