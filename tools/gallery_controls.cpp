// The gallery's pictures of the controls: every control in each of its
// looks (at rest, pressed, dimmed, holding the focus) in every theme, and
// the windows loaded from the program's view descriptions, drawn through
// the headless window layer exactly as the program draws them.
#include "tools/gallery_controls.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/controls/appearance_popup.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/controls/load_window.h"
#include "framework/controls/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/controls/splitter.h"
#include "framework/controls/static_controls.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "framework/controls/view_factory.h"
#include "services/appearance.h"
#include "services/theme_colours.h"
#include "tools/png_writer.h"

namespace vh::gallery {
namespace {

constexpr uint32_t kOn = creation::kVisible;

// A failed write ends the whole process with status 1 rather than returning; each written path is
// printed on its own line of standard output.
void save(const DrawContext& c, const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  if (!tools::write_png(c, path)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("%s\n", path.c_str());
}

// How a sample is shown.
enum class Look { kRest, kPressed, kDimmed, kFocused };

// Draws one control at its bounds (in the sheet's coordinates) in a look:
// it sits alone in a container in a shown window state, active when it is
// to hold the focus.
void draw_sample(DrawContext& c, std::unique_ptr<View> control, Look look) {
  // The cell takes over the control's sheet rectangle and the control moves to the cell's origin,
  // so its bounds become cell-relative: a 90×26 button at {10,46,100,72} gets a cell
  // {10,46,100,72} and bounds {0,0,90,26}.
  Rect b = control->bounds;
  auto cell = make_container({b.left, b.top, b.right, b.bottom}, kOn);
  control->bounds = {0, 0, b.width(), b.height()};
  // The complement is narrowed to 16 bits so that only the enabled bit is cleared from the flags;
  // the other looks leave the flags as made.
  if (look == Look::kDimmed) control->flags &= static_cast<uint16_t>(~view_flag::kEnabled);
  // From here the cell owns the control, and v is the only way to reach it until cell is destroyed
  // when this function returns.
  View* v = cell->adopt(std::move(control));
  // Only the focused look puts the cell in the active window state; rest, pressed and dimmed
  // samples are all drawn as in an inactive window.
  set_view_state(cell.get(), view_flag::kWindowStateMask, look == Look::kFocused ? kStateActive : kStateInactive);
  if (look == Look::kFocused) focus_view(*cell, v);
  // Pressed is shown by setting the highlighted look bit; no click is sent to the control.
  if (look == Look::kPressed) v->look_bits |= look::kHighlighted;
  DrawStateGuard guard(c);
  // The clip is the cell's rectangle in sheet coordinates, so nothing this sample draws can land
  // on a neighbouring one.
  c.set_clip({b.left, b.top, b.right, b.bottom});
  cell->draw(c, cell->bounds, 0);
}

void caption(DrawContext& c, int32_t x, int32_t y, const char* text) {
  draw_text_run(c, font_for_number(103), x, y, nullptr, text, theme_colour(theme::kLabelText));
}

// The bottom row of samples ends at y0 + 382, inside the 392-pixel height, and the fourth column
// ends at x0 + 600, inside the 640-pixel width.
constexpr int32_t kPanelW = 640, kPanelH = 392;

// Every control in one theme, in a panel whose top-left is (x0, y0).
void controls_panel(DrawContext& c, int32_t x0, int32_t y0, const char* name) {
  using namespace theme;
  c.set_theme_colour(kWindowBackground);
  c.fill_rect({x0, y0, x0 + kPanelW, y0 + kPanelH});
  c.set_theme_colour(kTitleBarActive);
  c.fill_rect({x0, y0, x0 + kPanelW, y0 + 22});
  draw_text_run(c, font_for_number(100), x0 + 8, y0 + 3, nullptr, name, theme_colour(kTitleTextActive));
  const Look looks[] = {Look::kRest, Look::kPressed, Look::kDimmed, Look::kFocused};
  const char* look_names[] = {"at rest", "pressed", "dimmed", "focused"};
  // Columns are 150 pixels apart and no sample is wider than 140, so the four columns never
  // overlap.
  int32_t col = 150;
  for (int k = 0; k < 4; ++k) caption(c, x0 + 10 + col * k, y0 + 28, look_names[k]);
  // at(k, top, w, h) places a sample in column k with offsets from the panel's corner: at(2, 110,
  // 140, 18) gives {x0+310, y0+110, x0+450, y0+128}.
  auto at = [&](int k, int32_t top, int32_t w, int32_t h) {
    int32_t left = x0 + 10 + col * k;
    return Rect{left, y0 + top, left + w, y0 + top + h};
  };
  for (int k = 0; k < 4; ++k) {
    Look l = looks[k];
    draw_sample(c, make_push_button(at(k, 46, 90, 26), kOn, 1, "Cancel"), l);
    draw_sample(c, make_push_button(at(k, 78, 90, 26), kOn | creation::kEmphasis, 1, "Find"), l);
    draw_sample(c, make_tick_box(at(k, 110, 140, 18), kOn, 1, "Clear"), l);
    draw_sample(c, make_tick_box(at(k, 130, 140, 18), kOn, 1, "Ticked", kTickTicked), l);
    draw_sample(c, make_tick_box(at(k, 150, 140, 18), kOn, 1, "Mixed", kTickMixed), l);
    // The wide popup gets one item and checks it; the 24-pixel popup below is far narrower than
    // its item and has no item checked.
    auto popup = make_popup_button(at(k, 174, 140, 20), kOn, 1);
    popup->add_item("Riderazovu");
    popup->check_item(0);
    draw_sample(c, std::move(popup), l);
    auto narrow = make_popup_button(at(k, 200, 24, 20), kOn, 1);
    narrow->add_item("Narrow");
    draw_sample(c, std::move(narrow), l);
    auto text = make_text_box(at(k, 226, 140, 26), kOn, 1, 0);
    // Only the focused column gets plain text with a selection, from 6 to 12 in "beach sunset";
    // the other three columns show the string with non-ASCII bytes.
    text->set_text(k == 3 ? "beach sunset" : "caf\xE9 \x93name\x94");
    if (k == 3) text->select(6, 12);
    draw_sample(c, std::move(text), l);
    auto caret = make_text_box(at(k, 258, 140, 26), kOn, 1, 0);
    caret->set_text("Caret at end");
    draw_sample(c, std::move(caret), l);
  }
  // The controls without looks of their own.
  auto group = make_group_box({x0 + 10, y0 + 292, x0 + 210, y0 + 382}, kOn, "Group box");
  draw_sample(c, std::move(group), Look::kRest);
  // The label, icon and read-only box are not children of the group box: each is its own cell,
  // drawn after the group box, and sits inside it only because its rectangle falls within the
  // group's.
  auto label = make_label({x0 + 20, y0 + 314, x0 + 200, y0 + 330}, kOn, "A label inside it");
  draw_sample(c, std::move(label), Look::kRest);
  auto icon = make_small_icon({x0 + 20, y0 + 336, x0 + 36, y0 + 352}, kOn, 40);
  draw_sample(c, std::move(icon), Look::kRest);
  auto multi = make_text_box({x0 + 40, y0 + 334, x0 + 200, y0 + 376}, kOn, 1, text_option::kReadOnly);
  // The two lines are split by a carriage return.
  multi->set_text("Read-only text\rin two lines");
  draw_sample(c, std::move(multi), Look::kRest);
  // Pairs of value and maximum; the last uses values above 32 bits, 3·2^40 of 4·2^40, which is
  // three quarters full just as 75 of 100 would be.
  const uint64_t values[][2] = {{0, 100}, {37, 100}, {100, 100}, {3ull << 40, 4ull << 40}};
  // Bars are 12 pixels tall at a 20-pixel pitch: the fourth runs from y0 + 356 to y0 + 368.
  for (int i = 0; i < 4; ++i)
    draw_sample(c, make_progress_bar({x0 + 230, y0 + 296 + 20 * i, x0 + 430, y0 + 308 + 20 * i}, kOn, values[i][0],
                                     values[i][1]),
                Look::kRest);
  auto sideways = make_splitter({x0 + 450, y0 + 292, x0 + 456, y0 + 382}, kOn, splitter_flag::kSideways);
  draw_sample(c, std::move(sideways), Look::kRest);
  auto pressed = make_splitter({x0 + 470, y0 + 292, x0 + 476, y0 + 382}, kOn, splitter_flag::kSideways);
  draw_sample(c, std::move(pressed), Look::kPressed);
  auto framed = make_splitter({x0 + 490, y0 + 330, x0 + 630, y0 + 340}, kOn, splitter_flag::kFrame);
  draw_sample(c, std::move(framed), Look::kRest);
  caption(c, x0 + 490, y0 + 292, "splitters");
}

// Sixteen themes in three columns need six rows: the sheet is 3·650+10 = 1960 by 6·402+10 = 2422
// pixels, with the grey fill showing in the 10-pixel gutters.
void all_themes(const std::string& folder) {
  const int columns = 3, count = 16;
  DrawContext c(columns * (kPanelW + 10) + 10, (count + columns - 1) / columns * (kPanelH + 10) + 10);
  c.set_colour(0x808080);
  c.fill_rect({0, 0, c.width(), c.height()});
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> data;
    // Theme 0 is applied from empty data, the default appearance; the others are expanded from
    // their number first.
    if (i > 0) data = expand_theme(static_cast<uint32_t>(i));
    apply_appearance(data);
    // Panel i sits at column i % 3, row i / 3: theme 4 lands at (660, 412).
    controls_panel(c, 10 + (i % columns) * (kPanelW + 10), 10 + (i / columns) * (kPanelH + 10), built_in_theme_name(i));
  }
  // The default is put back before the full-size panel below is drawn and before any window is
  // loaded.
  apply_appearance({});
  save(c, folder, "controls-all-themes.png");
  // The default theme alone, at full size, to look at closely.
  DrawContext one(kPanelW, kPanelH);
  // This sheet is exactly one panel in size and the panel fills it, so no grey background is
  // needed.
  controls_panel(one, 0, 0, built_in_theme_name(0));
  save(one, folder, "controls-default.png");
}

// [SECTION] Loaded windows

void save_window(HeadlessPlatform& platform, WindowLayer& layer, Window* w, const std::string& folder,
                 const std::string& name) {
  // The window is shown and activated, then the loop runs; its predicate never returns true, so
  // the loop's own rule decides when it stops, and the picture is read only after that.
  w->show(true);
  layer.activate(w);
  layer.loop().run_until([] { return false; });
  save(*platform.window(w->native.handle)->picture, folder, name);
}

void loaded_windows(const std::string& folder) {
  // platform is declared before layer, so it is destroyed after it.
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  register_program_view_classes();
  Window* find = load_window(layer, four_cc("find"), {});
  static_cast<TextBox*>(find->find_view(four_cc("nam1")))->set_text("holiday");
  save_window(platform, layer, find, folder, "window-find-less.png");
  // The switch to the full panel, as the Find window makes it.
  set_view_visible(find->find_view(four_cc("less")), false);
  set_view_visible(find->find_view(four_cc("more")), true);
  Rect content = find->content_bounds();
  // The content becomes 530 by 260, keeping its top-left corner.
  find->set_content_bounds({content.left, content.top, content.left + 530, content.top + 260});
  for (uint32_t date : {four_cc("dtcl"), four_cc("dtch"), four_cc("dtml"), four_cc("dtmh")})
    static_cast<TextBox*>(find->find_view(date))->set_text("05 Mar 2003");
  static_cast<TextBox*>(find->find_view(four_cc("nam2")))->set_text("holiday");
  save_window(platform, layer, find, folder, "window-find-more.png");
  layer.destroy_window(find);

  Window* settings = load_window(layer, four_cc("stng"), {});
  auto* fonts = static_cast<PopupButton*>(settings->find_view(four_cc("flfn")));
  for (const char* font : {"Riderazovu", "Derav-evored", "Zezid Ari", "Voziz Oze", "Zuradove"}) fonts->add_item(font);
  fonts->check_item(0);
  // The same selection fills the appearance popup here and is passed back to choose_appearance
  // further down.
  AppearanceSelection selection;
  fill_appearance_list(selection, *static_cast<PopupButton*>(settings->find_view(four_cc("aprm"))));
  save_window(platform, layer, settings, folder, "window-stng.png");
  // The appearance popup open, and a theme chosen from it.
  auto* appearance = static_cast<PopupButton*>(settings->find_view(four_cc("aprm")));
  choose_appearance(selection, *appearance, 2);
  appearance->open_menu();
  layer.loop().run_until([] { return false; });
  Window* menu = appearance->menu().window();
  Rect frame = settings->native.frame;
  Rect mf = menu->native.frame;
  // The combined picture spans from the settings window's top-left to the farther right and bottom
  // edge of the two frames, plus 10: a window at {100,80,500,380} with a menu at {300,200,420,520}
  // gives 410 by 450.
  DrawContext both(std::max(frame.right, mf.right) - frame.left + 10, std::max(frame.bottom, mf.bottom) - frame.top + 10);
  both.set_colour(0x808080);
  both.fill_rect({0, 0, both.width(), both.height()});
  // blit copies pixel by pixel at an offset; the menu is copied second, at its frame's offset from
  // the window's, (200, 120) in the example above, so it covers the window where they overlap.
  auto blit = [&](const DrawContext& from, int32_t dx, int32_t dy) {
    for (int32_t y = 0; y < from.height(); ++y)
      for (int32_t x = 0; x < from.width(); ++x) both.set_pixel(x + dx, y + dy, from.pixel(x, y));
  };
  blit(*platform.window(settings->native.handle)->picture, 0, 0);
  blit(*platform.window(menu->native.handle)->picture, mf.left - frame.left, mf.top - frame.top);
  save(both, folder, "window-stng-amber-menu.png");
  // The menu is closed and the default appearance put back, as all_themes does after its loop.
  appearance->menu().close();
  apply_appearance({});
}

}  // namespace

void controls(const std::string& folder) {
  all_themes(folder);
  loaded_windows(folder);
}

}  // namespace vh::gallery
