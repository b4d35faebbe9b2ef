// make_appearance: builds the default appearance block ("%QAP": its colour
// table and its icon set, converted from the Tango icons) and the compact
// blobs of the built-in colour themes.
//
//   make_appearance TANGO_DIR OUTPUT_QAP OUTPUT_THEMES
//
// Every theme's text colours are checked against their backgrounds: a
// contrast below 4.5:1 stops the build.
//
// [SECTION] Colours
// [SECTION] Icons
// [SECTION] Output
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "services/theme_colours.h"
#include "tools/themes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vh::tools::ThemeColours;

// Prints the message with the tool's prefix and exits with status 1; being noreturn, callers carry
// on straight after it as though the check had passed.
[[noreturn]] void fail(const std::string& m) {
  std::fprintf(stderr, "make_appearance: %s\n", m.c_str());
  std::exit(1);
}

// All multi-byte values are big-endian: put32(b, 0x00AABBCC) appends 00 AA BB CC.
void put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
// set32 overwrites four bytes already in place, so at + 3 must lie inside the buffer; it fills
// header fields reserved in advance.
void set32(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

// [SECTION] Colours

// The colour of every theme colour number.
std::vector<uint32_t> colour_table(const ThemeColours& t) {
  using namespace vh::theme;
  // Every number starts as the background colour, so any number not assigned below keeps it;
  // several numbers share one theme colour, such as accent for the default button ring, focus ring
  // and progress fill.
  std::vector<uint32_t> c(kCount, t.background);
  c[kPlainViewFrame] = t.border;
  c[kWindowBackground] = t.background;
  c[kWindowBorder] = t.border;
  c[kSplitterFrame] = t.border;
  c[kTitleBarActive] = t.title_active;
  c[kLabelText] = t.text;
  c[kTitleTextActive] = t.title_text_active;
  c[kTitleBarInactive] = t.title_inactive;
  c[kTitleTextInactive] = t.title_text_inactive;
  c[kButtonFace] = t.button;
  c[kButtonText] = t.button_text;
  c[kButtonFacePressed] = t.button_pressed;
  c[kButtonBorder] = t.border;
  c[kDimmedText] = t.dimmed;
  c[kDefaultButtonRing] = t.accent;
  c[kListBody] = t.surface;
  c[kListMessageText] = t.dimmed;
  c[kListText] = t.list_text;
  c[kListSelection] = t.selection;
  c[kListSortColumn] = t.sort_strip;
  c[kListSelectedText] = t.selected_text;
  c[kListHeaderFace] = t.header;
  c[kListHeaderText] = t.header_text;
  c[kTextBoxBackground] = t.field;
  c[kTextBoxText] = t.field_text;
  c[kTextSelection] = t.selection;
  c[kFocusRing] = t.accent;
  c[kScrollTrack] = t.sort_strip;
  c[kScrollThumb] = t.border;
  c[kProgressFill] = t.accent;
  c[kProgressTrack] = t.field;
  c[kMenuBackground] = t.surface;
  c[kMenuText] = t.list_text;
  c[kMenuHighlight] = t.selection;
  c[kMenuHighlightText] = t.selected_text;
  c[kTickBoxFace] = t.field;
  c[kTickMark] = t.field_text;
  c[kGroupBoxLine] = t.border;
  c[kListGridLine] = t.border;
  c[kTextSelectionText] = t.selected_text;
  return c;
}

// Luminance runs from 0 for black to 1 for white: each channel is scaled to 0..1, made linear with
// the threshold at 0.03928, then weighted so that green counts most.
double luminance(uint32_t rgb) {
  auto channel = [](uint32_t v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 255) + 0.7152 * channel(rgb >> 8 & 255) + 0.0722 * channel(rgb & 255);
}

// The ratio does not depend on argument order and runs from 1 for equal colours to 21 for black on
// white, (1 + 0.05) / (0 + 0.05).
double contrast(uint32_t a, uint32_t b) {
  double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Only these nine pairs are checked; dimmed text, menu colours and the rest are not, and the first
// pair below 4.5 ends the program naming the theme, the pair and the ratio.
void check_contrast(const ThemeColours& t) {
  struct Pair {
    const char* what;
    uint32_t fore, back;
  } pairs[] = {
      {"label text", t.text, t.background},          {"list text", t.list_text, t.surface},
      {"list text on the sort strip", t.list_text, t.sort_strip},
      {"selected row", t.selected_text, t.selection}, {"button title", t.button_text, t.button},
      {"pressed button", t.button_text, t.button_pressed},
      {"active title", t.title_text_active, t.title_active},
      {"column titles", t.header_text, t.header},     {"text boxes", t.field_text, t.field},
  };
  for (const Pair& p : pairs) {
    double c = contrast(p.fore, p.back);
    if (c < 4.5) fail(std::string(t.name) + ": " + p.what + " has contrast " + std::to_string(c));
  }
}

// Compact form: palette size N, 204, N colours of 3 bytes, 204 indexes.
Bytes theme_blob(const ThemeColours& t) {
  // Distinct colours enter the palette in order of first appearance, each given the next index
  // through the map; with 12 distinct colours the blob is 2 + 36 bytes, then one index per table
  // entry in table order.
  std::vector<uint32_t> table = colour_table(t);
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> index;
  for (uint32_t c : table)
    if (!index.count(c)) {
      index[c] = static_cast<uint8_t>(palette.size());
      palette.push_back(c);
    }
  Bytes b;
  b.push_back(static_cast<uint8_t>(palette.size()));
  b.push_back(204);
  for (uint32_t c : palette) {
    b.push_back(uint8_t(c >> 16));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c));
  }
  for (uint32_t c : table) b.push_back(index[c]);
  return b;
}

// [SECTION] Icons

struct Rgba {
  uint8_t r, g, b, a;
};

std::vector<Rgba> read_png(const std::string& path, int expected) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) fail("cannot open " + path);
  // libpng reports errors by jumping back to the setjmp point, and fail then ends the program.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) fail("cannot read " + path);
  png_init_io(png, f);
  png_read_info(png, info);
  // These transforms bring palette, grey and 16-bit images alike to 8-bit RGB with an opaque alpha
  // byte after, matching Rgba's four bytes per pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  int w = static_cast<int>(png_get_image_width(png, info)), h = static_cast<int>(png_get_image_height(png, info));
  if (w != expected || h != expected) fail(path + " is not " + std::to_string(expected) + " pixels");
  std::vector<Rgba> pixels(static_cast<size_t>(w * h));
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  // The row pointers point into pixels, so png_read_image writes straight into the returned
  // vector.
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(&pixels[static_cast<size_t>(y * w)]);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return pixels;
}

// Median cut: splits the colour box with the widest channel range at its
// median until there are `wanted` boxes; each box's average is a colour.
std::vector<uint32_t> reduce_colours(std::vector<uint32_t> colours, size_t wanted) {
  // Colours arrive with repeats, one per pixel, so a common colour weighs more both in where a box
  // splits and in its average.
  std::vector<std::vector<uint32_t>> boxes{colours};
  auto channel = [](uint32_t c, int k) { return (c >> (16 - 8 * k)) & 255; };
  while (boxes.size() < wanted) {
    size_t best = 0;
    int best_channel = 0;
    uint32_t best_range = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A one-colour box cannot split; the break below ends the loop early, with fewer than wanted
      // colours, once every box has zero range in all three channels.
      if (boxes[i].size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        uint32_t lo = 255, hi = 0;
        for (uint32_t c : boxes[i]) lo = std::min(lo, channel(c, k)), hi = std::max(hi, channel(c, k));
        if (hi - lo > best_range) best = i, best_channel = k, best_range = hi - lo;
      }
    }
    if (best_range == 0) break;
    std::vector<uint32_t>& box = boxes[best];
    std::sort(box.begin(), box.end(), [&](uint32_t a, uint32_t b) { return channel(a, best_channel) < channel(b, best_channel); });
    // The upper half goes to a new box and the lower half stays: a box of 5 keeps 2 and gives up
    // 3.
    std::vector<uint32_t> upper(box.begin() + static_cast<long>(box.size() / 2), box.end());
    box.resize(box.size() / 2);
    boxes.push_back(upper);
  }
  std::vector<uint32_t> palette;
  for (const auto& box : boxes) {
    uint64_t r = 0, g = 0, b = 0;
    for (uint32_t c : box) r += c >> 16 & 255, g += c >> 8 & 255, b += c & 255;
    size_t n = box.size();
    // Sums are 64-bit and each average is truncated.
    palette.push_back(uint32_t((r / n) << 16 | (g / n) << 8 | (b / n)));
  }
  return palette;
}

// A depth-8 icon picture with the transparent index in force: pixels less
// than half opaque are transparent; the rest keep their colour.
Bytes icon_picture(const std::vector<Rgba>& pixels, int size) {
  std::vector<uint32_t> opaque;
  for (const Rgba& p : pixels)
    if (p.a >= 128) opaque.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
  std::vector<uint32_t> unique = opaque;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  // Up to 255 distinct colours are kept exactly; more are cut to 255, so the transparent index,
  // one past the last colour, still fits in a byte.
  std::vector<uint32_t> palette = unique.size() <= 255 ? unique : reduce_colours(opaque, 255);
  uint8_t transparent = static_cast<uint8_t>(palette.size());
  auto nearest = [&](uint32_t c) {
    size_t best = 0;
    int64_t best_d = INT64_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
      int64_t dr = int64_t(c >> 16 & 255) - int64_t(palette[i] >> 16 & 255);
      int64_t dg = int64_t(c >> 8 & 255) - int64_t(palette[i] >> 8 & 255);
      int64_t db = int64_t(c & 255) - int64_t(palette[i] & 255);
      // The distance weights green's squared difference by 4, red's by 3 and blue's by 2.
      int64_t d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < best_d) best_d = d, best = i;
    }
    return static_cast<uint8_t>(best);
  };
  // The header is 8 bytes: width and height as 16-bit values, flags, depth, count and transparent
  // index, then one 32-bit entry per colour plus the transparent one; a 16-pixel icon of 40
  // colours takes 8 + 41·4 + 256 = 428 bytes.
  Bytes b;
  put16(b, static_cast<uint32_t>(size));
  put16(b, static_cast<uint32_t>(size));
  b.push_back(1);  // transparent index in force, no stored mask
  b.push_back(8);
  b.push_back(static_cast<uint8_t>(palette.size()));  // N - 1 with the transparent entry
  b.push_back(transparent);
  for (uint32_t c : palette) put32(b, c);
  put32(b, 0);  // the transparent entry
  // Rows are padded to a multiple of 4 bytes with the transparent index; 16 and 32 are already
  // multiples, so these icons get none.
  uint32_t row = (static_cast<uint32_t>(size) + 3) / 4 * 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y * size + x)];
      b.push_back(p.a >= 128 ? nearest(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b) : transparent);
    }
    for (uint32_t pad = static_cast<uint32_t>(size); pad < row; ++pad) b.push_back(transparent);
  }
  while (b.size() % 4) b.push_back(0);
  return b;
}

// id is the icon's slot in the set's directory.
struct IconSource {
  unsigned id;
  const char* name;  // below TANGO_DIR/16x16 and /32x32, without ".png"
};
const IconSource kIcons[] = {
    {3, "devices/drive-optical"},           {10, "mimetypes/application-x-executable"},
    {11, "categories/applications-system"}, {12, "categories/applications-development"},
    {16, "emblems/emblem-symbolic-link"},   {17, "mimetypes/unknown"},
    {18, "mimetypes/text-x-generic"},       {19, "mimetypes/image-x-generic"},
    {20, "mimetypes/audio-x-generic"},      {21, "mimetypes/video-x-generic"},
    {22, "mimetypes/font-x-generic"},       {23, "mimetypes/package-x-generic"},
    {24, "status/dialog-warning"},          {40, "places/folder"},
    {43, "places/folder-remote"},           {44, "status/folder-drag-accept"},
    {60, "devices/media-flash"},            {61, "devices/drive-harddisk"},
    {62, "places/network-server"},          {63, "devices/media-optical"},
    {65, "devices/drive-removable-media"},
    // The pictures of alerts: 190 an error, 191 a caution.
    {190, "status/dialog-error"},           {191, "status/dialog-warning"},
};

Bytes icon_set(const std::string& tango) {
  // A directory of 192 slots of 16 bytes comes first; a slot's first two words hold the offsets of
  // its 16- and 32-pixel pictures from the set's start, its last 8 bytes stay zero, and ids with
  // no source keep an all-zero slot.
  Bytes set(16 * 192, 0);
  for (const IconSource& icon : kIcons) {
    for (int k = 0; k < 2; ++k) {
      int size = k == 0 ? 16 : 32;
      std::string path = tango + (k == 0 ? "/16x16/" : "/32x32/") + icon.name + ".png";
      Bytes picture = icon_picture(read_png(path, size), size);
      // The offset is the set's size before the picture is appended: the first picture, for id 3,
      // goes at 3072 and its offset is written at byte 48.
      set32(set, 16 * icon.id + 4 * static_cast<size_t>(k), static_cast<uint32_t>(set.size()));
      set.insert(set.end(), picture.begin(), picture.end());
    }
  }
  return set;
}

// [SECTION] Output

void write(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // The stream is checked once after writing, which also catches a file that could not be opened.
  if (!out) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: make_appearance TANGO_DIR OUTPUT_QAP OUTPUT_THEMES");
  // Every theme is checked before anything is written.
  for (const ThemeColours& t : vh::tools::kThemes) check_contrast(t);

  // The default block: header, colour table (section 3), icon set (section 4).
  Bytes qap(136, 0);
  // After the four tag bytes and a 1 at byte 5, the header holds offset and length pairs from byte
  // 44; at 44 + 16 the colour table is given offset 136 and 816 bytes, room for 204 four-byte
  // colours.
  qap[0] = '%', qap[1] = 'Q', qap[2] = 'A', qap[3] = 'P';
  qap[5] = 1;
  std::vector<uint32_t> colours = colour_table(vh::tools::kThemes[0]);
  set32(qap, 44 + 16, 136);
  set32(qap, 44 + 20, 816);
  for (uint32_t c : colours) put32(qap, c);
  Bytes icons = icon_set(argv[1]);
  // The icon set's offset is the block's size after the colours, so it follows them directly.
  set32(qap, 44 + 24, static_cast<uint32_t>(qap.size()));
  set32(qap, 44 + 28, static_cast<uint32_t>(icons.size()));
  qap.insert(qap.end(), icons.begin(), icons.end());
  write(argv[2], qap);

  Bytes themes;
  // Themes 1 to 16 go to the second file, while theme 0 lives only in the default block; each blob
  // is preceded by its length as a 16-bit value.
  for (int i = 1; i <= 16; ++i) {
    Bytes blob = theme_blob(vh::tools::kThemes[i]);
    put16(themes, static_cast<uint32_t>(blob.size()));
    themes.insert(themes.end(), blob.begin(), blob.end());
  }
  write(argv[3], themes);
  std::printf("default appearance: %zu bytes (icon set %zu bytes); themes: %zu bytes\n", qap.size(), icons.size(),
              themes.size());
  return 0;
}
