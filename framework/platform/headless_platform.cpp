// The headless back end.
#include "framework/platform/headless_platform.h"

#include <cstring>

namespace vh {

void HeadlessPlatform::wait(int64_t timeout_ms) {
  // Zero or negative timeouts leave the clock alone. A positive timeout jumps the clock by exactly
  // that much, so a loop waiting for a timer wakes at its deadline with no real delay.
  if (timeout_ms > 0) now_ += static_cast<uint64_t>(timeout_ms);
}

NativeHandle HeadlessPlatform::create_window(const Rect& frame, const std::string& title) {
  // Handles start at 1 and only grow, so none is reused and 0 can mean "no window", as in focused.
  NativeHandle h = next_++;
  // operator[] creates the entry with visible false and no picture; show_window and present fill
  // those later.
  ShownWindow& w = windows_[h];
  w.frame = frame;
  w.title = title;
  return h;
}

void HeadlessPlatform::destroy_window(NativeHandle window) {
  windows_.erase(window);
  // Destroying the focused window leaves no window focused.
  if (focused == window) focused = 0;
}

void HeadlessPlatform::show_window(NativeHandle window, bool show) {
  auto it = windows_.find(window);
  // Unknown handles are ignored, as in set_window_frame and present.
  if (it != windows_.end()) it->second.visible = show;
}

void HeadlessPlatform::set_window_frame(NativeHandle window, const Rect& frame) {
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.frame = frame;
}

void HeadlessPlatform::present(NativeHandle window, const DrawContext& picture) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // The picture is copied so that later drawing into the caller's context does not change what a
  // test sees as shown. All of row_bytes times height bytes are copied.
  auto copy = std::make_unique<DrawContext>(picture.width(), picture.height());
  std::memcpy(copy->pixels(), picture.pixels(),
              static_cast<size_t>(picture.row_bytes()) * static_cast<size_t>(picture.height()));
  it->second.picture = std::move(copy);
}

std::optional<std::string> HeadlessPlatform::get_clipboard() {
  // An empty clipboard reads as no text at all.
  if (clipboard.empty()) return std::nullopt;
  return clipboard;
}

const HeadlessPlatform::ShownWindow* HeadlessPlatform::window(NativeHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessPlatform::send(const PlatformEvent& e) {
  // Events are dropped when no window layer is listening.
  if (on_event) on_event(e);
}

namespace {
PlatformEvent mouse_event(PlatformEvent::Type type, NativeHandle w, int32_t x, int32_t y, uint8_t button,
                          uint32_t modifiers) {
  PlatformEvent e;
  e.type = type;
  e.window = w, e.x = x, e.y = y, e.button = button, e.modifiers = modifiers;
  return e;
}
}  // namespace

void HeadlessPlatform::press(NativeHandle w, int32_t x, int32_t y, uint8_t button, uint32_t modifiers) {
  send(mouse_event(PlatformEvent::kMouseDown, w, x, y, button, modifiers));
}

void HeadlessPlatform::release(NativeHandle w, int32_t x, int32_t y, uint8_t button, uint32_t modifiers) {
  send(mouse_event(PlatformEvent::kMouseUp, w, x, y, button, modifiers));
}

void HeadlessPlatform::move(NativeHandle w, int32_t x, int32_t y, uint32_t modifiers) {
  // Moves always report button 1, the same as the event's default.
  send(mouse_event(PlatformEvent::kMouseMove, w, x, y, 1, modifiers));
}

void HeadlessPlatform::key(NativeHandle w, uint16_t code, uint32_t modifiers, uint16_t character, bool repeat) {
  PlatformEvent e;
  e.type = PlatformEvent::kKeyDown;
  e.window = w, e.code = code, e.modifiers = modifiers, e.character = character, e.repeat = repeat;
  // One call types a whole keystroke: a key down, then a key up with the same code, character and
  // modifiers.
  send(e);
  e.type = PlatformEvent::kKeyUp;
  send(e);
}

}  // namespace vh
