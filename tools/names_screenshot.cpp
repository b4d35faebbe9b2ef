// names_screenshot: a browser-like window whose list, path line and title
// hold names in several scripts, drawn by the headless back end.
//   names_screenshot FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "framework/lists/list_view.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/name_text.h"
#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/windows/window_layer.h"
#include "services/appearance.h"
#include "tools/png_writer.h"

using namespace vh;

// Exits with 2 on wrong usage and 1 when the picture cannot be written.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: names_screenshot FOLDER\n");
    return 2;
  }
  apply_appearance({});
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  struct Name {
    std::string bytes;
    uint16_t encoding;
  };
  // Each name's bytes are passed unchanged, together with the encoding number that tells the
  // drawing code how to read them. Rows show the names in this order.
  const std::vector<Name> names = {
      {"Holiday photos", kNameCp1252},
      {"Caf\xE9 r\xE9sum\xE9.txt", kNameCp1252},
      {"\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.doc", kNameRawBytes},
      {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC \xCE\xB1\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xB1",
       kNameRawBytes},
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA 2023.jpg", kNameRawBytes},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.txt", kNameRawBytes},
      {"\xD9\x85\xD9\x84\xD9\x81 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A.pdf", kNameRawBytes},
      {"notes \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12", kNameRawBytes},
      {"bad\xFF byte", kNameRawBytes},
  };
  const std::vector<ColumnDescription> columns = {
      {"Name", 4, 260, 260, 60, 800, column_flag::kInitiallySorted},
      {"Kind", 4, 120, 120, 40, 300, 0},
  };
  Window* w = layer.create_window({40, 40, 440, 280}, window_style::kShowNow, "");
  // The window is created with an empty title, then given a raw-byte name. The final printf shows
  // what the platform received.
  w->set_title_name(names[5].bytes, kNameRawBytes);
  w->set_root(make_container({0, 0, 400, 240}, creation::kVisible));
  auto* root = static_cast<Container*>(w->root());
  // adopt returns the view it took in, which is cast back to reach the Label's fields.
  auto* path = static_cast<Label*>(root->adopt(make_label({4, 2, 396, 20}, creation::kVisible, "", false)));
  path->one_line = true;
  const std::string tail = "/" + names[2].bytes;
  // The last argument is tail.size() - 1, the byte length of names[2] alone, without the slash
  // before it.
  path->set_name(std::string("Disk/") + names[3].bytes + "/" + names[4].bytes + tail, kNameRawBytes, tail.size() - 1);
  auto* list = static_cast<ListView*>(root->adopt(make_multi_column_list(
      {0, 22, 400, 240}, creation::kVisible | 0x0F, 1, scroller_option::kVerticalBar, 18, 0x291, columns)));
  // The lambda captures names and list by reference; both live until main returns. The row count
  // set below keeps row inside names.
  list->draw_row = [&](int32_t row, uint32_t st, DrawContext& c, const Rect& rect, const Rect&) {
    const Name& n = names[static_cast<size_t>(row)];
    draw_row_background(c, rect, st);
    draw_cell_name(c, list->cell_rect(rect, 0), n.bytes, n.encoding, 4, st);
    // Any nonzero encoding number is labelled "UTF-8", and zero is labelled "Latin".
    draw_cell_name(c, list->cell_rect(rect, 1), n.encoding ? "UTF-8" : "Latin", kNameCp1252, 4, st);
  };
  list->set_row_count(static_cast<int32_t>(names.size()));
  // Activation and all pending updates run before the headless platform's picture is read below.
  layer.activate(w);
  layer.update_all();
  w->update();
  const HeadlessPlatform::ShownWindow* shown = platform.window(w->native.handle);
  std::string out = std::string(argv[1]) + "/names-window.png";
  // platform.window may give null, and a window may have no picture; both count as a failure to
  // write.
  if (!shown || !shown->picture || !tools::write_png(*shown->picture, out)) {
    std::fprintf(stderr, "names_screenshot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s (title sent to the window system: %s)\n", out.c_str(), shown->title.c_str());
  return 0;
}
