// input_probe: small windows on the SDL back end that report, one line at
// a time on standard output, what the window layer made of real input.
// sdl_input.sh drives them with xdotool under Xvfb and reads the lines.
//
//   input_probe chain   a long chain of deferred completions (2 ms each);
//                       "Cancel" ends it. Prints when the click was handled.
//   input_probe press   a label whose menu is chosen by press-drag-release,
//                       then a button in another window.
//   input_probe text    a view that prints the characters of key-downs.
//   input_probe hover   a view that prints the pointer entering and leaving.
//   input_probe resize  a window with a resize grip; prints its content size
//                       each time the root view is laid out.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "framework/sdl/sdl_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "services/deferred_ops.h"
#include "services/error.h"
#include "services/file_system.h"

using namespace vh;

namespace {

void say(const char* format, auto... args) {
  std::printf(format, args...);
  std::printf("\n");
  std::fflush(stdout);
}

long long wall_ns() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// Counts beeps instead of sounding them.
class ProbePlatform : public SdlPlatform {
 public:
  int beeps = 0;
  void beep() override { say("beep %d", ++beeps); }
};

constexpr uint32_t kCancel = 1, kOther = 2;

Window* open_window(WindowLayer& layer, const char* title, Rect content, uint32_t style = 0) {
  Window* w = layer.create_window(content, style, title);
  auto root = make_container({0, 0, content.width(), content.height()}, creation::kVisible);
  w->set_root(std::move(root));
  return w;
}

Container* root_of(Window* w) { return static_cast<Container*>(w->root()); }

// [SECTION] chain

struct Chain {
  RefPtr folder;
  RefPtr pending;   // the open under way
  RefPtr previous;  // the last one done, closed when the next completes
  std::string name = "a";
  long completions = 0;
  long long end_ns = 0;
  bool running = true;
};

// Completions before the chain says it is well under way (half a second
// of its four).
constexpr long kChainUnderWay = 250;

void chain_step(void* data, ItemRef*, uint32_t) {
  auto* c = static_cast<Chain*>(data);
  c->previous = std::move(c->pending);
  if (!c->running) return;
  ++c->completions;
  if (c->completions == kChainUnderWay) say("chain under way after %ld completions", c->completions);
  // Each completion works for 2 ms, as a scan's folder step may.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  while (std::chrono::steady_clock::now() < until) {
  }
  if (wall_ns() >= c->end_ns) {
    c->running = false;
    say("chain ended after %ld completions", c->completions);
    return;
  }
  c->pending = start_open_folder(Base::of(c->folder.get()), {}, c->name, 0, 0, chain_step, c);
}

int run_chain(WindowLayer& layer) {
  char dir[] = "/tmp/vh-probe-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  mkdir((std::string(dir) + "/a").c_str(), 0700);
  Window* w = open_window(layer, "Probe Chain", {100, 100, 300, 160});
  root_of(w)->adopt(make_push_button({50, 15, 150, 45}, creation::kVisible, kCancel, "Cancel"));
  w->show(true);
  Chain chain;
  chain.folder = open_by_full_path(dir, 0);
  bool done = false;
  layer.command_dispatcher = [&](Window*, const Notice& n) {
    if (n.command != kCancel) return;
    say("cancel handled at %lld %s after %ld completions", wall_ns(), chain.running ? "during the chain" : "after the chain",
        chain.completions);
    chain.running = false;
    done = true;
  };
  for (int i = 0; i < 20; ++i) layer.loop().run_once(false);
  chain.end_ns = wall_ns() + 4'000'000'000LL;
  chain.pending = start_open_folder(Base::of(chain.folder.get()), {}, chain.name, 0, 0, chain_step, &chain);
  say("chain running");
  while (!done && !layer.loop().quitting()) layer.loop().run_once(true);
  chain.folder.reset();
  rmdir((std::string(dir) + "/a").c_str());
  rmdir(dir);
  return 0;
}

// [SECTION] press

void report_clipboard(void* data, Timer*) {
  auto* layer = static_cast<WindowLayer*>(data);
  static std::string last;
  std::optional<std::string> text = layer->get_clipboard();
  if (text && *text != last) {
    last = *text;
    say("clipboard: %s", last.c_str());
  }
}

int run_press(WindowLayer& layer) {
  Window* labels = open_window(layer, "Probe Label", {100, 100, 300, 200});
  root_of(labels)->adopt(make_label({10, 10, 190, 30}, creation::kVisible, "Copy me"));
  labels->show(true);
  Window* other = open_window(layer, "Probe Other", {400, 100, 600, 200});
  root_of(other)->adopt(make_push_button({50, 35, 150, 65}, creation::kVisible, kOther, "Press"));
  other->show(true);
  layer.command_dispatcher = [&](Window*, const Notice& n) {
    if (n.command == kOther) say("other pressed");
  };
  layer.loop().create_timer(report_clipboard, &layer, 20, true);
  say("ready");
  layer.loop().run();
  return 0;
}

// [SECTION] text

class TypedText : public View {
 public:
  void key_down(const KeyEvent& e) override {
    say("key %d char %d", static_cast<int>(e.code), static_cast<int>(e.character));
    // A character Windows-1252 lacks comes as its code point alone.
    if (e.typed && !e.character) say("typed %u", static_cast<unsigned>(e.typed));
  }
};

int run_text(WindowLayer& layer) {
  Window* w = open_window(layer, "Probe Text", {100, 100, 300, 200});
  auto typed = std::make_unique<TypedText>();
  typed->bounds = {0, 0, 200, 100};
  typed->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
  View* t = root_of(w)->adopt(std::move(typed));
  w->show(true);
  root_of(w)->set_focused_child(t);
  say("ready");
  layer.loop().run();
  return 0;
}

// [SECTION] hover

class HoverSpot : public View {
 public:
  void mouse_enter(const MouseEvent& e) override {
    View::mouse_enter(e);
    say("enter");
  }
  void mouse_leave(const MouseEvent& e) override {
    View::mouse_leave(e);
    say("leave");
  }
};

int run_hover(WindowLayer& layer) {
  Window* w = open_window(layer, "Probe Hover", {100, 100, 300, 200});
  auto spot = std::make_unique<HoverSpot>();
  spot->bounds = {0, 0, 200, 100};
  spot->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  root_of(w)->adopt(std::move(spot));
  w->show(true);
  say("ready");
  layer.loop().run();
  return 0;
}

// [SECTION] resize

class SizeReporter : public Container {
 public:
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override {
    Container::bounds_changed(old_bounds, new_bounds);
    say("laid out %d x %d", new_bounds.width(), new_bounds.height());
  }
};

int run_resize(WindowLayer& layer) {
  Window* w = layer.create_window({100, 100, 300, 200},
                                  window_style::kResizeGrip | window_style::kCloseBox | window_style::kMenuBox |
                                      window_style::kZoomBox,
                                  "Probe Resize");
  auto root = std::make_unique<SizeReporter>();
  root->bounds = {0, 0, 200, 100};
  root->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  w->set_root(std::move(root));
  w->show(true);
  say("ready");
  layer.loop().run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario = argc > 1 ? argv[1] : "";
  std::unique_ptr<ProbePlatform> platform;
  try {
    platform = std::make_unique<ProbePlatform>();
  } catch (const SError&) {
    std::fprintf(stderr, "input_probe: no display: %s\n", SdlPlatform::last_error().c_str());
    return 1;
  }
  WindowLayer layer(*platform);
  layer.quit_handler = [&] { layer.loop().quit(); };
  if (scenario == "chain") return run_chain(layer);
  if (scenario == "press") return run_press(layer);
  if (scenario == "text") return run_text(layer);
  if (scenario == "hover") return run_hover(layer);
  if (scenario == "resize") return run_resize(layer);
  std::fprintf(stderr, "usage: input_probe chain|press|text|hover|resize\n");
  return 2;
}
