// list_probe: a window with a multi-column list on the SDL back end that
// reports, one line at a time on standard output, what real input did to
// it. sdl_list.sh drives it with xdotool under Xvfb and reads the lines.
//
// At start it prints where things are, in content coordinates:
//   ready
//   edge C X Y     the right edge of column C at x = X, header middle y = Y
//   row R X Y      the middle of row R
// and then, as they happen:
//   width C W      column C is now W pixels wide (after a release)
//   open R         row R was opened (double click)
//   selected R     row R is the first selected row
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/sdl/sdl_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "services/error.h"

using namespace vh;

namespace {

void say(const char* format, auto... args) {
  std::printf(format, args...);
  std::printf("\n");
  std::fflush(stdout);
}

struct Probe {
  ListView* list = nullptr;
  std::vector<uint16_t> widths;
  int32_t selected = -1;
};

// Reports width changes once the press that made them is over, so the
// script sees the final width.
void watch(void* data, Timer*) {
  auto* p = static_cast<Probe*>(data);
  ColumnHeader& h = *p->list->header();
  if (h.resizing_column() != ColumnHeader::kNoColumn) return;
  for (size_t c = 0; c < h.count(); ++c) {
    uint16_t w = h.column(static_cast<int>(c)).width;
    if (w != p->widths[c]) {
      p->widths[c] = w;
      say("width %zu %u", c, w);
    }
  }
}

}  // namespace

int main() {
  std::unique_ptr<SdlPlatform> platform;
  try {
    platform = std::make_unique<SdlPlatform>();
  } catch (const SError&) {
    std::fprintf(stderr, "list_probe: no display: %s\n", SdlPlatform::last_error().c_str());
    return 1;
  }
  WindowLayer layer(*platform);
  layer.quit_handler = [&] { layer.loop().quit(); };
  Window* w = layer.create_window({100, 100, 500, 400}, window_style::kCloseBox, "Probe List");
  w->set_root(make_container({0, 0, 400, 300}, creation::kVisible));
  auto* root = static_cast<Container*>(w->root());
  const std::vector<ColumnDescription> columns = {
      {"Name", 4, 150, 150, 60, 300, column_flag::kInitiallySorted},
      {"Size", -4, 80, 80, 40, 200, 0},
      {"Kind", 4, 100, 100, 40, 300, 0},
  };
  auto* list = static_cast<ListView*>(root->adopt(make_multi_column_list(
      {0, 0, 400, 300}, creation::kVisible, 1, scroller_option::kVerticalBar, 18, 0x391, columns)));
  list->set_row_count(100);
  list->draw_row = [list](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    draw_row_background(c, rect, state);
    std::string name = "Item " + std::to_string(row);
    draw_cell_name(c, list->cell_rect(rect, 0), name, kNameCp1252, 4, state);
  };
  Probe probe;
  probe.list = list;
  for (size_t c = 0; c < columns.size(); ++c) probe.widths.push_back(columns[c].width);
  list->notice = [&probe](ListNotice kind, int32_t row, Modifiers) {
    if (kind == ListNotice::kOpen) say("open %d", row);
    if (kind == ListNotice::kSelectionChanged && probe.list->rows().first_selected() != probe.selected) {
      probe.selected = probe.list->rows().first_selected();
      say("selected %d", probe.selected);
    }
  };
  w->show(true);
  root->set_focused_child(list);
  layer.loop().create_timer(watch, &probe, 20, true);
  say("ready");
  const Rect& strip = list->header()->strip();
  say("edge 0 %d %d", list->header()->column_span(0)->right, (strip.top + strip.bottom) / 2);
  Rect row = list->rows().row_rect(5);
  say("row 5 %d %d", row.left + 40, (row.top + row.bottom) / 2);
  layer.loop().run();
  return 0;
}
