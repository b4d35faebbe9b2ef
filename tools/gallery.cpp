// gallery: draws every font, icon and theme, and a stretched control
// picture, into PNG pictures so they can be looked at.
//
//   gallery OUTPUT_FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "framework/views/fonts.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/theme_colours.h"
#include "tools/gallery_controls.h"
#include "tools/png_writer.h"

using namespace vh;

// Draws the list pictures; main calls it after this file's own pictures.
void list_gallery(const std::string& folder);  // tools/gallery_lists.cpp

namespace {

// The sample line drawn in every font; its bytes above 0x7F exercise each font's upper half as
// well.
constexpr const char* kSample =
    "Catalogs: 12,345 items \x97 \x93\xC4pfel\x94 Zebra 05 Mar 2003, 02:07:09 PM";

// A failed write ends the program with status 1; on success the path is printed.
void save(const DrawContext& c, const std::string& folder, const char* name) {
  std::string path = folder + "/" + name;
  if (!tools::write_png(c, path)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("%s\n", path.c_str());
}

void fill(DrawContext& c, const Rect& r, Colour colour) {
  c.set_colour(colour);
  c.fill_rect(r);
}

// Every font: its 256 characters in a 16 x 16 grid and a sample line.
void fonts(const std::string& folder) {
  struct Shown {
    unsigned number;
    const char* label;
  } shown[] = {{100, "100 Riderazovu (first block, 15)"}, {101, "101 Derav-evored (third block, 15)"},
               {102, "102 Zezid Ari (second block, 15)"}, {103, "103 Voziz Oze (second block, 12)"},
               {104, "104 Zuradove (fourth block, 12)"}};
  // Width is the larger of the grid (16 cells of 22 plus 40, 392) and 560, so 560.
  const int cell = 22, width = 16 * cell + 40 > 560 ? 16 * cell + 40 : 560;
  int height = 10;
  // Height matches what the loop below advances per font: 24 for the label, the grid's 352 plus 4,
  // then the sample line and 20, the same total as 24 + 352 + line height + 24.
  for (const Shown& s : shown) height += 24 + 16 * cell + line_height(font_for_number(s.number)) + 24;
  DrawContext c(width, height);
  fill(c, {0, 0, width, height}, 0xFFFFFF);
  int y = 10;
  Font label = font_for_number(100);
  for (const Shown& s : shown) {
    Font f = font_for_number(s.number);
    draw_text_run(c, label, 10, y, nullptr, s.label, 0x000000);
    y += 24;
    for (int code = 0; code < 256; ++code) {
      int x = 20 + (code % 16) * cell, top = y + (code / 16) * cell;
      // Cells alternate colour like a chessboard, by row plus column; each is 20 pixels square
      // with a 2-pixel gap.
      fill(c, {x, top, x + cell - 2, top + cell - 2}, (code / 16 + code % 16) % 2 ? 0xF2F2F2 : 0xE6EEF7);
      // Each code is drawn as a single byte, so all 256 byte values of the font appear.
      char ch = static_cast<char>(code);
      int w = measure_text(f, std::string_view(&ch, 1));
      // Centres the glyph in its 20-pixel cell: a glyph 10 pixels wide starts 5 pixels in.
      draw_text_run(c, f, x + (cell - 2 - w) / 2, top + (cell - 2 - line_height(f)) / 2, nullptr,
                    std::string_view(&ch, 1), 0x000000);
    }
    y += 16 * cell + 4;
    draw_text_run(c, f, 10, y, nullptr, kSample, 0x1B2B3C);
    y += line_height(f) + 20;
  }
  save(c, folder, "fonts.png");
}

// The sample line in every font, at full size, on light and dark.
void text_samples(const std::string& folder) {
  const unsigned numbers[] = {100, 101, 102, 103, 104};
  // Five lines of 20 per band plus 20 spare, 220 high; after the first band y is 6 + 100 + 10 =
  // 116, past the halfway 110, so the second band lands on the dark half.
  DrawContext c(520, 2 * 5 * 20 + 20);
  fill(c, {0, 0, 520, c.height() / 2}, 0xFFFFFF);
  fill(c, {0, c.height() / 2, 520, c.height()}, 0x1C1B1F);
  int y = 6;
  for (int band = 0; band < 2; ++band) {
    for (unsigned n : numbers) {
      Font f = font_for_number(n);
      draw_text_run(c, f, 8, y, nullptr, kSample, band ? 0xECE8E1 : 0x1E2328);
      y += 20;
    }
    y += 10;
  }
  save(c, folder, "text.png");
}

// Every icon at both sizes on a light and a dark background.
void icons(const std::string& folder) {
  // Twenty-three icon numbers, so the picture is 23 * 60 + 20 = 1400 wide.
  const unsigned ids[] = {3, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 40, 43, 44, 60, 61, 62, 63, 65, 190, 191};
  const int column = 60, n = sizeof ids / sizeof ids[0];
  DrawContext c(n * column + 20, 260);
  fill(c, {0, 0, c.width(), 130}, 0xF4F6F8);
  fill(c, {0, 130, c.width(), 260}, 0x1C1B1F);
  Font f = font_for_number(103);
  for (int i = 0; i < n; ++i) {
    int x = 10 + i * column;
    for (int band = 0; band < 2; ++band) {
      int top = band * 130;
      Colour ink = band ? 0xE6E2DA : 0x1E2328;
      std::string id = std::to_string(ids[i]);
      draw_text_run(c, f, x + (column - measure_text(f, id)) / 2, top + 8, nullptr, id, ink);
      // Each column shows the number, then the icon at 16 and at 32 pixels, then a dimmed 16-pixel
      // copy, lightened on the light band and darkened on the dark one.
      Rect small{x + (column - 16) / 2, top + 32, x + (column - 16) / 2 + 16, top + 48};
      Rect large{x + (column - 32) / 2, top + 64, x + (column - 32) / 2 + 32, top + 96};
      draw_icon(ids[i], c, &small, place::kCentre, kLookAsStored);
      draw_icon(ids[i], c, &large, place::kCentre, kLookAsStored);
      Rect dimmed{x + (column - 16) / 2, top + 104, x + (column - 16) / 2 + 16, top + 120};
      draw_icon(ids[i], c, &dimmed, place::kCentre, band ? kLookDarkened : kLookLightened);
    }
  }
  save(c, folder, "icons.png");
}

// Each theme: its role colours as swatches and a mock list.
void theme_panel(DrawContext& c, int x0, int y0, const char* name) {
  using namespace vh::theme;
  const int w = 300, h = 206;
  Font f = font_for_number(100), small = font_for_number(103);
  // theme_colour reads whatever appearance is applied at the moment of the call, so each panel has
  // to be drawn right after its apply_appearance.
  fill(c, {x0, y0, x0 + w, y0 + h}, theme_colour(kWindowBackground));
  fill(c, {x0, y0, x0 + w, y0 + 22}, theme_colour(kTitleBarActive));
  draw_text_run(c, f, x0 + 8, y0 + 3, nullptr, name, theme_colour(kTitleTextActive));
  // Column headers, then rows over the body with the sort strip.
  Rect list{x0 + 8, y0 + 30, x0 + w - 8, y0 + 150};
  fill(c, list, theme_colour(kListBody));
  // The sort strip runs down the Size column, x 150 to 210 within the list, under the header.
  fill(c, {list.left + 150, list.top, list.left + 210, list.bottom}, theme_colour(kListSortColumn));
  fill(c, {list.left, list.top, list.right, list.top + 18}, theme_colour(kListHeaderFace));
  draw_text_run(c, small, list.left + 24, list.top + 2, nullptr, "Name", theme_colour(kListHeaderText));
  draw_text_run(c, small, list.left + 156, list.top + 2, nullptr, "Size", theme_colour(kListHeaderText));
  draw_text_run(c, small, list.left + 216, list.top + 2, nullptr, "Items", theme_colour(kListHeaderText));
  const char* rows[][3] = {{"\xC4pfel", "1.5K", "12"}, {"Holiday 2003", "700.0M", "12,345"},
                           {"Zebra", "4.6G", "99"}, {"untitled", "0", "1"}, {"Photos", "12.3K", "321"}};
  for (int r = 0; r < 5; ++r) {
    // Five rows of 20 starting 20 below the list's top end at top + 120, exactly the list's bottom
    // edge.
    int top = list.top + 20 + r * 20;
    bool selected = r == 1;
    if (selected) fill(c, {list.left, top, list.right, top + 20}, theme_colour(kListSelection));
    vh::Colour ink = theme_colour(selected ? kListSelectedText : kListText);
    Rect icon{list.left + 3, top + 2, list.left + 19, top + 18};
    // Row 1 is the selected row; row 4 gets icon 40 and the others icon 61.
    draw_icon(r == 4 ? 40 : 61, c, &icon, place::kCentre, kLookAsStored);
    draw_text_run(c, f, list.left + 24, top + 2, nullptr, rows[r][0], ink);
    draw_text_run(c, f, list.left + 156, top + 2, nullptr, rows[r][1], ink);
    draw_text_run(c, f, list.left + 216, top + 2, nullptr, rows[r][2], ink);
  }
  // A label, a button and a text box.
  draw_text_run(c, f, x0 + 8, y0 + 160, nullptr, "Find in:", theme_colour(kLabelText));
  Rect button{x0 + 200, y0 + 156, x0 + w - 8, y0 + 182};
  fill(c, button, theme_colour(kButtonFace));
  c.set_colour(theme_colour(kDefaultButtonRing));
  c.frame_rect(button, 2);
  draw_text_run(c, f, button.left + (button.width() - measure_text(f, "Find")) / 2, button.top + 5, nullptr, "Find",
                theme_colour(kButtonText));
  Rect field{x0 + 70, y0 + 156, x0 + 190, y0 + 182};
  fill(c, field, theme_colour(kTextBoxBackground));
  c.set_colour(theme_colour(kButtonBorder));
  c.frame_rect(field, 1);
  draw_text_run(c, f, field.left + 4, field.top + 5, nullptr, "beach sunset", theme_colour(kTextBoxText));
  // Swatches of the named theme colours, in number order.
  for (unsigned n = 0; n < kNamedColours; ++n) {
    // Swatches are 6 pixels wide on a 7-pixel step.
    int x = x0 + 8 + static_cast<int>(n) * 7;
    fill(c, {x, y0 + 190, x + 6, y0 + 202}, theme_colour(n));
  }
}

void themes(const std::string& folder) {
  const int columns = 3, panel_w = 310, panel_h = 216;
  // The default, fifteen built-in themes and the hidden one make 17 panels; in 3 columns that is
  // (17 + 2) / 3 = 6 rows.
  const int count = 17;
  DrawContext c(columns * panel_w + 10, (count + columns - 1) / columns * panel_h + 10);
  fill(c, {0, 0, c.width(), c.height()}, 0x808080);
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> data;
    // Index 0 leaves data empty, which applies the default; 1 to 15 expand the built-in themes and
    // 16 the hidden one.
    if (i > 0) data = expand_theme(i <= 15 ? static_cast<uint32_t>(i) : kHiddenTheme);
    apply_appearance(data);
    theme_panel(c, 10 + (i % columns) * panel_w, 10 + (i / columns) * panel_h, i <= 15 ? built_in_theme_name(i) : "(hidden)");
  }
  // Restores the default so later pictures are not drawn in the last theme's colours.
  apply_appearance({});
  save(c, folder, "themes.png");
}

// A 9 x 9 control picture with slices of 4, stretched over several sizes.
void controls(const std::string& folder) {
  // Picture header; the four palette colours follow as four bytes each, a zero and then red, green
  // and blue.
  std::vector<uint8_t> p = {0, 9, 0, 9, 0, 8, 3, 0, 0, 0x10, 0x10, 0x10, 4, 4, 4, 4, 0, 0, 0, 0};
  const uint32_t palette[4] = {0x2D7DD2, 0xFFFFFF, 0xDDE3EA, 0x1E2328};
  for (uint32_t colour : palette) {
    p.push_back(0);
    p.push_back(uint8_t(colour >> 16));
    p.push_back(uint8_t(colour >> 8));
    p.push_back(uint8_t(colour));
  }
  // Each of the nine rows gets 12 index bytes: the nine picture columns, then three zeros.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      uint8_t v = 2;  // face
      if (x >= 9) v = 0;
      else if (x == 0 || y == 0 || x == 8 || y == 8) v = 3;  // outline
      else if (x == 1 || y == 1) v = 1;                      // highlight
      else if ((x + y) % 4 == 0 && (x < 4 || y < 4)) v = 0;  // corner marks
      p.push_back(v);
    }
  }
  DrawContext c(420, 170);
  fill(c, {0, 0, 420, 170}, 0xF4F6F8);
  // The first target is the picture's own 9 x 9 size; the rest stretch it to 100 x 40, 270 x 26,
  // 50 x 100 and 320 x 90.
  Rect targets[] = {{10, 10, 19, 19}, {30, 10, 130, 50}, {140, 10, 410, 36}, {10, 60, 60, 160}, {80, 70, 400, 160}};
  for (const Rect& t : targets) draw_control_picture(c, p.data(), p.size(), t);
  save(c, folder, "controls.png");
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted, the output folder.
  if (argc != 2) {
    std::fprintf(stderr, "usage: gallery OUTPUT_FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  fonts(folder);
  text_samples(folder);
  icons(folder);
  themes(folder);
  controls(folder);
  list_gallery(folder);
  // The qualified name calls the controls declared in gallery_controls.h, not this file's
  // controls, which already ran above.
  vh::gallery::controls(folder);
  return 0;
}
