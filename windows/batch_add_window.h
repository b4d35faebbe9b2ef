// The Batch Add window: a disk icon that blinks while Batch Add waits, the
// instructions, and "Done" (command 1005, also Enter, Escape and the close
// box). The application holds the snapshot, the timer and the jobs; the
// window only shows that Batch Add is on.
#pragma once

#include <cstdint>

#include "framework/windows/window.h"

namespace vh {

class SmallIcon;

namespace batch_add_window {
inline constexpr int32_t kWidth = 340, kHeight = 126;
inline constexpr uint32_t kIconWaiting = 63, kIconBlink = 3;
inline constexpr const char* kText =
    "Insert any disk that you want to catalog, and cataloging will start automatically as soon as the disk is "
    "detected.";
}  // namespace batch_add_window

class BatchAddWindow {
 public:
  // Builds the window, hidden.
  explicit BatchAddWindow(WindowLayer& layer);
  ~BatchAddWindow();
  BatchAddWindow(const BatchAddWindow&) = delete;
  BatchAddWindow& operator=(const BatchAddWindow&) = delete;

  Window* window() const { return window_; }
  // Shows the window in front of the others.
  void show_in_front();
  // The icon switches between its two pictures (63 becomes 3, anything
  // else 63) and is drawn again.
  void blink();
  uint32_t icon() const;

 private:
  WindowLayer& layer_;
  Window* window_ = nullptr;
  SmallIcon* icon_ = nullptr;
};

}  // namespace vh
