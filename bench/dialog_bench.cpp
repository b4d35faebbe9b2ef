// dialog_bench: how long an open-file dialog takes to show a folder of
// 100,000 entries, and the longest turn of the event loop meanwhile (the
// longest the window waits before it handles input).
//
//   vh_dialog_bench [FOLDER] [ENTRIES]
//
// The folder (default /tmp/vh-dialog-bench-100k) is filled with empty files
// when it holds fewer entries than asked for. Each run opens the folder in
// the dialog and turns the loop until the rows are shown.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window_layer.h"
#include "services/appearance.h"
#include "framework/dialogs/file_dialog.h"
#include "services/folder_listing.h"

using namespace vh;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool fill_folder(const std::string& folder, uint32_t entries) {
  ::mkdir(folder.c_str(), 0755);
  uint32_t have = count_entries(folder);
  if (have >= entries) return true;
  std::printf("creating %u files in %s...\n", entries - have, folder.c_str());
  // Names of mixed case and length, so the folded sort has work to do.
  static const char* kWords[] = {"Report", "photo", "Invoice", "notes", "Backup", "track", "Letter", "scan"};
  for (uint32_t i = 0; i < entries; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, "%s/%s %07u.%s", folder.c_str(), kWords[(i * 2654435761u >> 7) % 8],
                  (i * 2654435761u) % 10000000u, i % 3 == 0 ? "txt" : i % 3 == 1 ? "jpg" : "pdf");
    int fd = ::open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "/tmp/vh-dialog-bench-100k";
  uint32_t entries = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 100000;
  if (!fill_folder(folder, entries)) {
    std::fprintf(stderr, "dialog_bench: cannot fill %s\n", folder.c_str());
    return 1;
  }
  apply_appearance({});
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  FileDialog* dialog = open_file_dialog(layer, nullptr, nullptr, 1);
  layer.loop().run_until([] { return false; });

  constexpr int kRuns = 5;
  double best = 1e9, worst = 0, longest_turn = 0;
  size_t rows = 0;
  int turns = 0;
  for (int run = 0; run < kRuns; ++run) {
    Clock::time_point start = Clock::now();
    dialog->show_folder(open_by_full_path(folder, open_flags::kRead));
    turns = 0;
    while (dialog->listing()) {
      Clock::time_point turn = Clock::now();
      layer.loop().run_once(false);
      double t = ms_since(turn);
      if (std::getenv("VH_BENCH_TURNS") && t > 20) std::printf("turn %d: %.1f ms\n", turns, t);
      longest_turn = std::max(longest_turn, t);
      ++turns;
    }
    // The rows drawn once, as the window shows them.
    dialog->window()->update();
    double took = ms_since(start);
    best = std::min(best, took);
    worst = std::max(worst, took);
    rows = dialog->rows().size();
  }
  std::printf("dialog: a folder of %zu entries shown in %.1f ms (best of %d; worst %.1f ms), listed over %d turns "
              "of the loop, the longest %.1f ms\n",
              rows, best, kRuns, worst, turns, longest_turn);
  dispose_dialog(dialog);
  bool ok = rows >= entries && worst < 1000.0;
  if (!ok) std::printf("dialog: SLOWER THAN 1 SECOND or rows missing\n");
  return ok ? 0 : 1;
}
