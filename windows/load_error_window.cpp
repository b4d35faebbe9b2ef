// The catalog-load error window, built in code.
#include "windows/load_error_window.h"

#include "engine/commands.h"
#include "framework/platform/alert.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "services/encoding.h"

namespace vh {

using namespace load_error_window;

Window* open_load_error_window(WindowLayer& layer, const StoredName& file_name, const SError& error) {
  const Rect content{0, 0, kWidth, kHeight};
  // Cascaded from the centre (placement 2), so several stay readable.
  const uint32_t style = (2u << 27) | window_style::kCloseBox | window_style::kNoMinimiseBox |
                         window_style::kCascade;
  Window* w = layer.create_window(content, style, "Error");
  w->close_command = command::kLoadErrorOk;
  auto root = make_container(content, creation::kVisible);
  root->default_command = command::kLoadErrorOk;
  root->cancel_command = command::kLoadErrorOk;
  root->key_options = kReturnTriggersDefault;
  root->adopt(make_small_icon({10, 10, 42, 42}, creation::kVisible, kAlertIconError));
  root->adopt(make_label({50, 10, 350, 42}, creation::kVisible, "An error occurred while loading a catalog file.", true));
  root->adopt(make_label({10, 50, 90, 66}, creation::kVisible, "Catalog:", true));
  auto name = make_label({90, 50, 440, 66}, creation::kVisible, "");
  name->set_name(file_name.text, file_name.encoding);
  root->adopt(std::move(name));
  // The subject is the file's path in UTF-8; labels draw Windows-1252.
  std::string text = ErrorText(error);
  if (!error.subject.empty()) text = Utf8ToCp1252Replacing(error.subject, '?') + ": " + text;
  if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
  root->adopt(make_label({10, 80, 350, 128}, creation::kVisible, text));
  root->adopt(make_push_button({142, 130, 218, 156}, creation::kVisible | creation::kEmphasis,
                               command::kLoadErrorOk, "OK"));
  w->set_root(std::move(root));
  w->show(true);
  layer.platform().beep();
  return w;
}

}  // namespace vh
