// Drives a window on the headless back end the way a user does, finding
// each view by its id: presses, drags and releases at the view, keys and
// typed text, and records the commands that reach the application.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "services/key_names.h"

namespace vh::test {

class ViewDriver {
 public:
  ViewDriver(HeadlessPlatform& platform, WindowLayer& layer) : platform_(platform), layer_(layer) {
    layer_.command_dispatcher = [this](Window*, const Notice& n) { notices.push_back(n); };
  }

  void attach(Window* window) { window_ = window; }
  Window* window() const { return window_; }

  // The view with this id; fails the test when there is none.
  View* view(uint32_t id) const {
    View* v = window_->find_view(id);
    EXPECT_NE(v, nullptr) << "no view " << id;
    return v;
  }
  template <typename V>
  V* as(uint32_t id) const {
    auto* v = dynamic_cast<V*>(view(id));
    EXPECT_NE(v, nullptr) << "view " << id << " is of another kind";
    return v;
  }

  // A point of a view on the screen: its centre, moved by (dx, dy); or,
  // with `from_left`, dx pixels in from its left edge.
  Point at(uint32_t id, int32_t dx = 0, int32_t dy = 0, bool from_left = false) const {
    View* v = view(id);
    Rect r = view_rect_on_screen(*v, v->bounds);
    int32_t x = from_left ? r.left + dx : (r.left + r.right) / 2 + dx;
    return {x, (r.top + r.bottom) / 2 + dy};
  }

  // Pointer input at a screen point, reported for a window (the view's
  // own by default).
  void press(Point screen, uint8_t button = 1, uint32_t modifiers = 0, Window* reported = nullptr) {
    Point p = frame(reported, screen);
    platform_.press(handle(reported), p.x, p.y, button, modifiers);
  }
  void move(Point screen, Window* reported = nullptr) {
    Point p = frame(reported, screen);
    platform_.move(handle(reported), p.x, p.y);
  }
  void release(Point screen, uint8_t button = 1, uint32_t modifiers = 0, Window* reported = nullptr) {
    Point p = frame(reported, screen);
    platform_.release(handle(reported), p.x, p.y, button, modifiers);
  }
  void click(Point screen, uint32_t modifiers = 0) {
    press(screen, 1, modifiers);
    release(screen, 1, modifiers);
  }
  void click(uint32_t id, uint32_t modifiers = 0) { click(at(id), modifiers); }

  // A key press; `character` is what it typed (0 for none).
  void key(Key code, Modifiers modifiers = {}, uint16_t character = 0) {
    platform_.key(window_->native.handle, code_of(code), modifiers.bits(), character);
  }
  // Typed text, one key-down per character as the layout typed it.
  void type(std::string_view cp1252) {
    for (char c : cp1252) {
      auto byte = static_cast<uint8_t>(c);
      Key code = Key::kNone;
      if (byte >= 'a' && byte <= 'z') code = static_cast<Key>(byte - 32);
      else if (byte == ' ') code = Key::kSpace;
      platform_.key(window_->native.handle, code_of(code), 0, byte);
    }
  }

  std::vector<uint32_t> commands() const {
    std::vector<uint32_t> out;
    for (const Notice& n : notices) out.push_back(n.command);
    return out;
  }

  std::vector<Notice> notices;

 private:
  Window* target(Window* reported) const { return reported ? reported : window_; }
  NativeHandle handle(Window* reported) const { return target(reported)->native.handle; }
  Point frame(Window* reported, Point screen) const {
    const Rect& f = target(reported)->native.frame;
    return {screen.x - f.left, screen.y - f.top};
  }

  HeadlessPlatform& platform_;
  WindowLayer& layer_;
  Window* window_ = nullptr;
};

}  // namespace vh::test
