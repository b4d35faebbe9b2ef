// The Batch Add window, built in code.
#include "windows/batch_add_window.h"

#include "windows/command_numbers.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"

namespace vh {

using namespace batch_add_window;

// Creates the window without showing it; show_in_front makes it visible.
BatchAddWindow::BatchAddWindow(WindowLayer& layer) : layer_(layer) {
  const Rect content{0, 0, kWidth, kHeight};
  // Centred (placement mode 2), with a close box and no minimise box.
  window_ = layer.create_window(content, window_style::kCentred | window_style::kCloseBox | window_style::kNoMinimiseBox,
                                "Batch Add");
  // The close box, default and cancel all send kBatchAddDone, like the Done button.
  window_->close_command = command::kBatchAddDone;
  auto root = make_container(content, creation::kVisible);
  root->default_command = command::kBatchAddDone;
  root->cancel_command = command::kBatchAddDone;
  root->key_options = kReturnTriggersDefault;
  // The icon is kept so blink can swap its picture later.
  icon_ = static_cast<SmallIcon*>(root->adopt(make_small_icon({10, 10, 42, 42}, creation::kVisible, kIconWaiting)));
  root->adopt(make_label({50, 10, 330, 74}, creation::kVisible, kText, true));
  root->adopt(make_push_button({132, 90, 208, 116}, creation::kVisible | creation::kEmphasis,
                               command::kBatchAddDone, "Done"));
  window_->set_root(std::move(root));
}

BatchAddWindow::~BatchAddWindow() {
  // Checks layer_.alive first, so a window the layer no longer holds is not destroyed a second
  // time.
  if (window_ && layer_.alive(window_)) layer_.destroy_window(window_);
}

void BatchAddWindow::show_in_front() {
  // Shown first and then activated, so the window comes up in front.
  window_->show(true);
  layer_.activate(window_);
}

void BatchAddWindow::blink() {
  // kIconWaiting becomes kIconBlink; any other value goes back to kIconWaiting.
  icon_->icon = icon_->icon == kIconWaiting ? kIconBlink : kIconWaiting;
  // Invalidating makes the changed picture draw again.
  icon_->invalidate();
}

uint32_t BatchAddWindow::icon() const { return icon_->icon; }

}  // namespace vh
