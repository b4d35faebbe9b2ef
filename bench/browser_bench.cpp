// The catalog browser on a large catalog: opening a browser on a catalog of
// 3 million items (by default, or the count given) and showing a folder of
// 100,000 entries, with the list drawn as a user sees it, then filtering
// and sorting that folder. Prints one line per step with its time.
//
//   vh_browser_bench [ITEMS] [BIG_FOLDER_ENTRIES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_catalog.h"
#include "engine/catalog.h"
#include "engine/catalog_rows.h"
#include "framework/lists/list_tree.h"
#include "framework/windows/headless_platform.h"
#include "framework/lists/list_view.h"
#include "framework/controls/text_box.h"
#include "windows/browser_window.h"

using namespace vh;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* step, double ms, const std::string& detail) {
  std::printf("%-44s %9.1f ms   %s\n", step, ms, detail.c_str());
}

// A catalog whose root holds `folders` empty folders: the folder tree's
// top level then has as many nodes.
CatalogPtr wide_catalog(uint32_t folders) {
  CatalogPtr out(create_catalog(3));
  Catalog* c = out.get();
  catalog_begin_image(c, 2, 4'000'000'000'000);
  auto append = [&](const std::string& name, uint32_t parent) {
    Str255 n(name);
    Str63 type(std::string("folder"));
    ItemDescription d;
    d.name = &n;
    d.type_text = &type;
    d.kind = item_kind::kFolder;
    d.modified = d.created = 3'155'673'600'000;
    return catalog_append(c, d, parent);
  };
  uint32_t root_offset = append("Wide Disk", 0);
  uint64_t root_total = c->running_total;
  for (uint32_t i = 0; i < folders; ++i) {
    uint32_t offset = append("folder " + std::to_string(i), 0);
    catalog_finish_folder(c, c->item_count - 1, offset, c->running_total);
  }
  catalog_finish_folder(c, 0, root_offset, root_total);
  catalog_build_index(c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t items = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 3'000'000;
  uint32_t big = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 100'000;

  Clock::time_point t = Clock::now();
  bench::SyntheticCatalog synthetic = bench::make_synthetic_catalog(items, big, 7);
  uint32_t length = 0;
  catalog_image(synthetic.catalog.get(), &length);
  report("build the synthetic catalog (not the browser)", ms_since(t),
         std::to_string(catalog_header_count(synthetic.catalog.get())) + " items, " +
             std::to_string(length / (1024 * 1024)) + " MiB image");
  const uint32_t big_folder = synthetic.big_folder;

  HeadlessPlatform platform;
  WindowLayer layer(platform);
  register_list_classes();
  CatalogRows rows;
  uint16_t number = rows.add_row("Synthetic Disk", 0, std::move(synthetic.catalog)).number;

  // Opening: the window, the root's entries, the tree's top level, shown
  // and drawn once.
  t = Clock::now();
  BrowserWindow browser(layer, rows, number, BrowserSettings{});
  browser.show_folder(0);
  browser.fill_tree();
  browser.window()->show(true);
  browser.window()->update();
  report("open the browser (root, tree, first drawing)", ms_since(t),
         std::to_string(browser.entries().count()) + " root entries");

  t = Clock::now();
  browser.show_folder(big_folder);
  browser.window()->update();
  report("show the big folder and draw it", ms_since(t),
         std::to_string(browser.entries().count()) + " entries");

  t = Clock::now();
  browser.list()->reveal_row(static_cast<int32_t>(browser.entries().visible_count()) - 1);
  browser.window()->update();
  report("scroll to its last row and draw", ms_since(t), "");

  for (int column : {kBrowserSize, kBrowserType, kBrowserModified, kBrowserName}) {
    t = Clock::now();
    browser.list()->header()->set_sort_column(column);
    browser.rebuild_visible();
    browser.window()->update();
    report(("sort by column " + std::to_string(column) + " and draw").c_str(), ms_since(t), "");
  }

  // Typing a letter: the filter box shows and the list keeps what matches.
  t = Clock::now();
  platform.key(browser.window()->native.handle, code_of(Key::kE), 0, 'e');
  browser.window()->update();
  report("type a letter into the filter and draw", ms_since(t),
         std::to_string(browser.entries().visible_count()) + " rows match \"" + browser.filter_box()->text() + "\"");

  t = Clock::now();
  platform.key(browser.window()->native.handle, code_of(Key::kBackspace), 0, 8);
  browser.window()->update();
  report("Backspace back to every entry and draw", ms_since(t),
         std::to_string(browser.entries().visible_count()) + " rows");

  t = Clock::now();
  browser.go_up(1);
  browser.window()->update();
  report("Back to the root and draw", ms_since(t), std::to_string(browser.entries().count()) + " entries");

  // A root of 100,000 folders: the tree's top level holds them all.
  uint16_t wide = rows.add_row("Wide Disk", 0, wide_catalog(big)).number;
  t = Clock::now();
  BrowserWindow wide_browser(layer, rows, wide, BrowserSettings{});
  wide_browser.show_folder(0);
  wide_browser.fill_tree();
  wide_browser.window()->show(true);
  wide_browser.window()->update();
  report("open a root of folders (tree, list, drawing)", ms_since(t),
         std::to_string(wide_browser.tree()->shown_count()) + " tree nodes");
  return 0;
}
