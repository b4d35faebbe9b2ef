// The headless back end.
#include "framework/windows/headless_platform.h"

#include <algorithm>
#include <cstring>

#include "services/encoding.h"

namespace vh {

// Input at the front of the queue is taken when it is due within the timeout, or at any time when
// the timeout is negative. The clock then jumps to its time and never goes back, and everything
// due by then is delivered. Otherwise the clock moves on by the whole timeout. Example: with now_
// at 1,000,000, the front due at 1,000,050 and a timeout of 100, the clock becomes 1,000,050 and
// the input is sent. With a timeout of 30, the clock becomes 1,000,030 and nothing is sent.
void HeadlessPlatform::wait(int64_t timeout_ms) {
  if (!queue_.empty()) {
    uint64_t due = queue_.front().at;
    if (timeout_ms < 0 || due <= now_ + static_cast<uint64_t>(std::max<int64_t>(timeout_ms, 0))) {
      now_ = std::max(now_, due);
      while (!queue_.empty() && queue_.front().at <= now_) poll_one();
      return;
    }
  }
  // With nothing taken, a zero or negative timeout leaves the clock where it is.
  if (timeout_ms > 0) now_ += static_cast<uint64_t>(timeout_ms);
}

// Input already due skips the sleep and is delivered by wait. With a nonzero timeout,
// sleep_until_thread_wake is tried first. It waits without limit (-1) only when the wait is
// unbounded and nothing is queued, and otherwise for kThreadGraceMs. When it returns true, the
// virtual clock is left unchanged.
void HeadlessPlatform::wait_beside_threads(int64_t timeout_ms) {
  bool input_now = !queue_.empty() && queue_.front().at <= now_;
  if (!input_now && timeout_ms != 0 && sleep_until_thread_wake(timeout_ms < 0 && queue_.empty() ? -1 : kThreadGraceMs))
    return;
  wait(timeout_ms);
}

// Only the front entry is sent, and only if it is due at the current virtual time, so polling in a
// loop never advances the clock.
bool HeadlessPlatform::poll_one() {
  if (queue_.empty() || queue_.front().at > now_) return false;
  // The entry is moved out and popped before sending, so a handler that queues more input finds a
  // queue without it.
  PlatformEvent e = std::move(queue_.front().event);
  queue_.pop_front();
  send(e);
  return true;
}

// upper_bound puts the new entry after every entry with the same time. This keeps queue_ sorted,
// and inputs queued for one moment arrive in the order they were queued.
void HeadlessPlatform::queue(uint64_t at_ms, const PlatformEvent& e) {
  auto later = std::upper_bound(queue_.begin(), queue_.end(), at_ms,
                                [](uint64_t t, const Queued& q) { return t < q.at; });
  queue_.insert(later, Queued{at_ms, e});
}

// Handles count up from 1 and are not reused, so 0, which focused holds when nothing is focused,
// never names a window.
NativeHandle HeadlessPlatform::create_window(const Rect& frame, const std::string& title) {
  NativeHandle h = next_++;
  ShownWindow& w = windows_[h];
  w.frame = frame;
  w.title = title;
  return h;
}

void HeadlessPlatform::destroy_window(NativeHandle window) {
  windows_.erase(window);
  if (focused == window) focused = 0;
}

// An unknown handle is ignored here, by the frame and title setters, and by present.
void HeadlessPlatform::show_window(NativeHandle window, bool show) {
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.visible = show;
}

void HeadlessPlatform::set_window_frame(NativeHandle window, const Rect& frame) {
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.frame = frame;
}

void HeadlessPlatform::set_window_title(NativeHandle window, const std::string& title) {
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.title = title;
}

// A copy of the pixel rows replaces the previously stored picture, so tests inspect the last
// presented frame even after the caller redraws its context.
void HeadlessPlatform::present(NativeHandle window, const DrawContext& picture) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  auto copy = std::make_unique<DrawContext>(picture.width(), picture.height());
  std::memcpy(copy->pixels(), picture.pixels(),
              static_cast<size_t>(picture.row_bytes()) * static_cast<size_t>(picture.height()));
  it->second.picture = std::move(copy);
}

// An empty clipboard string reads as no clipboard text.
std::optional<std::string> HeadlessPlatform::get_clipboard() {
  if (clipboard.empty()) return std::nullopt;
  return clipboard;
}

const HeadlessPlatform::ShownWindow* HeadlessPlatform::window(NativeHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

// Without an on_event handler, input is dropped.
void HeadlessPlatform::send(const PlatformEvent& e) {
  if (on_event) on_event(e);
}

PlatformEvent platform_mouse(PlatformEvent::Type type, NativeHandle w, int32_t x, int32_t y, uint8_t button,
                             uint32_t modifiers) {
  PlatformEvent e;
  e.type = type;
  e.window = w, e.x = x, e.y = y, e.button = button, e.modifiers = modifiers;
  return e;
}

void HeadlessPlatform::press(NativeHandle w, int32_t x, int32_t y, uint8_t button, uint32_t modifiers) {
  send(platform_mouse(PlatformEvent::kMouseDown, w, x, y, button, modifiers));
}

void HeadlessPlatform::release(NativeHandle w, int32_t x, int32_t y, uint8_t button, uint32_t modifiers) {
  send(platform_mouse(PlatformEvent::kMouseUp, w, x, y, button, modifiers));
}

void HeadlessPlatform::move(NativeHandle w, int32_t x, int32_t y, uint32_t modifiers) {
  // Moves carry button 1, the same value PlatformEvent defaults to.
  send(platform_mouse(PlatformEvent::kMouseMove, w, x, y, 1, modifiers));
}

void HeadlessPlatform::leave(NativeHandle w) {
  PlatformEvent e;
  e.type = PlatformEvent::kMouseLeave;
  e.window = w;
  send(e);
}

// The same event is sent as a key-down and then as a key-up, with only the type changed, so each
// call is a whole press.
void HeadlessPlatform::key(NativeHandle w, uint16_t code, uint32_t modifiers, uint16_t character, bool repeat) {
  PlatformEvent e;
  e.type = PlatformEvent::kKeyDown;
  e.window = w, e.code = code, e.modifiers = modifiers, e.character = character, e.repeat = repeat;
  send(e);
  e.type = PlatformEvent::kKeyUp;
  send(e);
}

// Each byte becomes one key-down of key code 0 with no key-up. It is read as unsigned so that
// bytes above 127 keep their values 128 to 255, and code_point stays 0.
void HeadlessPlatform::text(NativeHandle w, std::string_view cp1252) {
  for (char c : cp1252) {
    PlatformEvent e;
    e.type = PlatformEvent::kKeyDown;
    e.window = w;
    e.character = static_cast<unsigned char>(c);
    send(e);
  }
}

void HeadlessPlatform::type_utf8(NativeHandle w, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    std::optional<uint32_t> cp = decode_utf8_char(utf8, i);
    // A byte that does not start a valid UTF-8 character is skipped alone and sends nothing.
    if (!cp) {
      ++i;
      continue;
    }
    PlatformEvent e;
    e.type = PlatformEvent::kKeyDown;
    e.window = w;
    e.code_point = *cp;
    // A character that unicode_to_cp1252 gives as zero or below is sent with character 0 and only
    // its code point.
    int byte = unicode_to_cp1252(*cp);
    e.character = byte > 0 ? static_cast<uint16_t>(byte) : 0;
    send(e);
  }
}

void HeadlessPlatform::compose(NativeHandle w, std::string_view utf8) {
  PlatformEvent e;
  e.type = PlatformEvent::kComposition;
  e.window = w;
  e.text = utf8;
  send(e);
}

void HeadlessPlatform::drop_text(NativeHandle w, int32_t x, int32_t y, std::string_view utf8) {
  PlatformEvent e;
  e.type = PlatformEvent::kDropText;
  e.window = w, e.x = x, e.y = y;
  e.text = utf8;
  send(e);
}

}  // namespace vh
