// A headless window holding one list (or tree), with helpers that give it
// the input a user makes: clicks with modifiers, double clicks, drags,
// keys, typed text and the wheel, all through the platform's events. The
// notices the list sends are recorded as (kind, value) pairs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "services/appearance.h"

namespace vh::test {

struct ListWindow : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  Window* window = nullptr;
  // Notices and commands that reached the window: (kind, value).
  std::vector<std::pair<uint32_t, int32_t>> notices;
  std::vector<uint32_t> commands;

  void SetUp() override {
    apply_appearance({});
    window = layer.create_window({100, 100, 500, 400}, window_style::kShowNow, "Lists");
    window->set_root(make_container({0, 0, 400, 300}, creation::kVisible));
    window->command_handler = [this](Window*, const Notice& n) {
      commands.push_back(n.command);
      if (n.sender) notices.push_back({n.kind, static_cast<int32_t>(n.value)});
    };
    layer.activate(window);
  }

  Container* root() { return static_cast<Container*>(window->root()); }
  template <typename V>
  V* add(std::unique_ptr<V> v) {
    V* added = static_cast<V*>(root()->adopt(std::move(v)));
    root()->set_focused_child(added);
    return added;
  }

  // Content coordinates to the frame coordinates the platform reports.
  Point frame_point(Point content) const {
    Point s = window->content_to_screen(content);
    return {s.x - window->native.frame.left, s.y - window->native.frame.top};
  }
  void press(Point p, uint32_t modifiers = 0, uint8_t button = 1, bool double_click = false) {
    Point f = frame_point(p);
    PlatformEvent e = platform_mouse(PlatformEvent::kMouseDown, window->native.handle, f.x, f.y, button, modifiers);
    e.double_click = double_click;
    platform.send(e);
  }
  void release(Point p, uint32_t modifiers = 0, uint8_t button = 1) {
    Point f = frame_point(p);
    platform.release(window->native.handle, f.x, f.y, button, modifiers);
  }
  void move(Point p) {
    Point f = frame_point(p);
    platform.move(window->native.handle, f.x, f.y);
  }
  void click(Point p, uint32_t modifiers = 0, uint8_t button = 1) {
    press(p, modifiers, button);
    release(p, modifiers, button);
  }
  void double_click(Point p) {
    click(p);
    press(p, 0, 1, true);
    release(p);
  }
  // Press, move in steps, release.
  void drag(Point from, Point to, int steps = 4, uint32_t modifiers = 0) {
    press(from, modifiers);
    for (int i = 1; i <= steps; ++i)
      move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    release(to, modifiers);
  }
  void key(Key k, uint32_t modifiers = 0) { platform.key(window->native.handle, code_of(k), modifiers); }
  void type(std::string_view text) { platform.text(window->native.handle, text); }
  void wheel(Point p, int16_t delta, uint32_t modifiers = 0) {
    Point f = frame_point(p);
    PlatformEvent e = platform_mouse(PlatformEvent::kWheel, window->native.handle, f.x, f.y, 1, modifiers);
    e.wheel = delta;
    platform.send(e);
  }
};

}  // namespace vh::test
