// The About box, built in code.
#include "windows/about_box.h"

#include "framework/views/container.h"
#include "framework/views/controls.h"

namespace vh {

// Builds the whole box and shows it before returning, unlike the Batch Add window, which is built
// hidden.
Window* open_about_box(WindowLayer& layer) {
  // The same rectangle sizes the window's content and its root container.
  const Rect content{0, 0, 340, 138};
  // Close box, centred (placement mode 2).
  Window* w = layer.create_window(content, window_style::kCentred | window_style::kCloseBox | window_style::kNoMinimiseBox,
                                  "About Vellumhoard");
  // The close box, the default and the cancel command all send kCommandAboutOk, so every way of
  // dismissing the box sends the same command.
  w->close_command = kCommandAboutOk;
  auto root = make_container(content, creation::kVisible);
  root->default_command = kCommandAboutOk;
  root->cancel_command = kCommandAboutOk;
  root->key_options = kReturnTriggersDefault;
  root->adopt(make_small_icon({16, 16, 48, 48}, creation::kVisible, 63));
  auto name = make_label({64, 14, 330, 34}, creation::kVisible, "Vellumhoard", true);
  // The program name is drawn in font 101; the other labels keep the default.
  name->font_number = 101;
  root->adopt(std::move(name));
  root->adopt(make_label({64, 36, 330, 52}, creation::kVisible, std::string("Version ") + kVersionText, true));
  root->adopt(make_label({64, 58, 330, 90}, creation::kVisible,
                         "A disk cataloguer: every file of every disk, found again in a moment.", true));
  root->adopt(make_push_button({10, 102, 140, 128}, creation::kVisible, kCommandAboutWebsite, "Go To Website"));
  // kEmphasis marks OK as the button that Return triggers through default_command.
  root->adopt(make_push_button({244, 102, 330, 128}, creation::kVisible | creation::kEmphasis, kCommandAboutOk, "OK"));
  w->set_root(std::move(root));
  w->show(true);
  return w;
}

}  // namespace vh
