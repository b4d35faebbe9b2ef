// Cataloguing speed on a real tree, against the floor of "walk the tree and
// stat every entry" (bench/walk_floor.c) and against find(1), warm cache.
// Also prints the catalog's bytes per item and the peak memory of
// `vellumhoard-cli add`.
//
//   vh_scan_bench TREE WALK_FLOOR_BINARY CLI_BINARY
//
// Target: at most 1.5 x the floor walker's time, and faster than find.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/catalog_scan.h"
#include "framework/loop/event_loop.h"
#include "services/file_system.h"

using namespace vh;
using Clock = std::chrono::steady_clock;

namespace {

// Wall time in seconds and the child's peak resident memory as `wait4` reports it in `ru_maxrss`;
// main divides it by 1024 to print megabytes.
struct Run {
  double seconds;
  long peak_kb;
};

// Runs a program with its output thrown away; wall time and peak memory.
Run run_program(const std::vector<std::string>& argv) {
  // The clock starts before `fork`, so the measured time includes creating the process and loading
  // the program, as well as the run itself.
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // Only the child reaches this branch; it points its standard output and error at /dev/null so
    // the terminal's speed stays out of the timing.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    // `execvp` wants a null-terminated array of `char*`; the strings in `argv` stay alive until
    // the exec, so pointing into them is enough.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // If the exec fails, `_exit` skips the parent's stdio buffers and exit handlers; the parent
    // then sees status 127 and stops the benchmark.
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // `wait4` both reaps the child and fills `usage` for that child alone, so `ru_maxrss` is the
  // child's peak and not the benchmark's.
  wait4(pid, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A nonzero exit or death by signal ends the whole benchmark, so no timing from a failed run is
  // ever reported.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss};
}

struct ScanResult {
  double seconds;
  uint32_t items;
  uint32_t bytes;
};

// Timing covers opening the root and every scan step; measuring the image size happens after the
// clock stops.
ScanResult scan_in_process(const std::string& tree) {
  HeadlessBackend backend;
  EventLoop loop(backend);
  struct State {
    CatalogPtr catalog{create_catalog(3)};
    bool done = false;
  } state;
  auto start = Clock::now();
  RefPtr root(open_by_full_path(tree, 0));
  scan_start(
      state.catalog.get(), root.get(),
      [](void* data) {
        auto* s = static_cast<State*>(data);
        // Each loop callback runs one `scan_step`; when it reports no more work, `done` is set,
        // and `run_until` checks that flag to stop the loop.
        if (!scan_step(s->catalog.get())) s->done = true;
        return true;
      },
      &state);
  loop.run_until([&] { return state.done; });
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  uint32_t length = 0;
  // The image is asked for only to learn its length in bytes.
  catalog_image(state.catalog.get(), &length);
  return {seconds, catalog_header_count(state.catalog.get()), length};
}

// Returns the fastest of `n` runs; with `n` of 0 it returns the 1e9 starting value.
template <typename F>
double best_of(int n, F f) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) best = std::min(best, f());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vh_scan_bench TREE WALK_FLOOR_BINARY CLI_BINARY\n");
    return 2;
  }
  std::string tree = argv[1], floor_walker = argv[2], cli = argv[3];
  const int kRuns = 5;

  // This untimed run fills the cache, so all three timed contenders read warm metadata.
  run_program({floor_walker, "-q", tree});  // warm the cache
  double floor = best_of(kRuns, [&] { return run_program({floor_walker, "-q", tree}).seconds; });
  // `-printf` with a size and a time makes find stat every entry, so it does the same work as the
  // floor walker.
  double find = best_of(kRuns, [&] { return run_program({"find", tree, "-printf", "%s %T@ %p\n"}).seconds; });
  ScanResult scan{};
  // `scan` keeps the last run's counts, while the time printed is the minimum over the runs.
  double ours = best_of(kRuns, [&] {
    scan = scan_in_process(tree);
    return scan.seconds;
  });

  // `mkdtemp` fills in the X's in place, so `add` writes into a fresh, empty catalogs folder and
  // meets no existing catalog.
  char catalogs[] = "/tmp/vh-scan-bench-XXXXXX";
  if (!mkdtemp(catalogs)) return 1;
  Run add = run_program({cli, "--catalogs", catalogs, "add", tree});
  run_program({"rm", "-rf", catalogs});

  std::printf("tree: %s, %u entries catalogued (root included)\n", tree.c_str(), scan.items);
  // All three rates divide the scan's item count, so they assume each tool visits the same
  // entries.
  std::printf("floor walker (getdents64 + statx):  %8.3f s  %10.0f entries/s\n", floor, scan.items / floor);
  std::printf("find -printf:                       %8.3f s  %10.0f entries/s  (%.2f x floor)\n", find,
              scan.items / find, find / floor);
  std::printf("Vellumhoard scan (in process):      %8.3f s  %10.0f entries/s  (%.2f x floor)\n", ours,
              scan.items / ours, ours / floor);
  std::printf("catalog image: %u bytes, %.1f bytes per item\n", scan.bytes,
              static_cast<double>(scan.bytes) / scan.items);
  std::printf("vellumhoard-cli add: %.3f s, peak memory %.1f MB\n", add.seconds, add.peak_kb / 1024.0);
  std::printf("targets: scan <= 1.5 x floor: %s; faster than find: %s\n", ours <= 1.5 * floor ? "met" : "MISSED",
              ours < find ? "met" : "MISSED");
  return 0;
}
