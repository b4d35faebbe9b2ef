// export_screenshot: a picture of the "Exporting..." window part-way
// through a large export, drawn by the headless back end.
//   export_screenshot FOLDER
#include <cstdio>
#include <string>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window_layer.h"
#include "services/appearance.h"
#include "tools/png_writer.h"
#include "windows/export_window.h"

using namespace vh;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: export_screenshot FOLDER\n");
    return 2;
  }
  apply_appearance({});
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  ExportWindow progress(layer);
  // 1,284,000 of 3,000,000 is 42.8%, a point part-way through for the picture.
  progress.set_progress(1'284'000, 3'000'000);
  // All windows are drawn, then the progress window itself, so its picture shows the new progress
  // before it is read.
  layer.update_all();
  progress.window()->update();
  const HeadlessPlatform::ShownWindow* shown = platform.window(progress.window()->native.handle);
  std::string path = std::string(argv[1]) + "/exporting-window.png";
  // A missing window, a missing picture or a failed write all end with the same message and status
  // 1.
  if (!shown || !shown->picture || !tools::write_png(*shown->picture, path)) {
    std::fprintf(stderr, "export_screenshot: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
