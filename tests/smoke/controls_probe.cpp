// controls_probe: a window on the SDL back end with a text box and a popup
// menu button, reporting on standard output what the user did to them.
// sdl_controls.sh drives it with xdotool under Xvfb and reads the lines:
//
//   ready                the window is up
//   text HH HH ...       the text box's text (hex bytes, Windows-1252),
//                        each time it changes
//   chosen N command C   an item of the popup menu button was chosen
//
// The text box sits at content (10, 10)-(290, 36); the popup menu button
// at (20, 60)-(170, 80), its items "Alpha", "Beta", "Gamma", "Delta".
#include <cstdio>
#include <memory>
#include <string>

#include "framework/sdl/sdl_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "services/error.h"

using namespace vh;

namespace {

constexpr uint32_t kPopupCommand = 70;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

struct Watch {
  TextBox* box = nullptr;
  std::string last;
};

void report_text(void* data, Timer*) {
  auto* watch = static_cast<Watch*>(data);
  if (watch->box->text() == watch->last) return;
  watch->last = watch->box->text();
  std::string line = "text";
  char hex[4];
  for (unsigned char c : watch->last) {
    std::snprintf(hex, sizeof hex, " %02x", c);
    line += hex;
  }
  say(line);
}

}  // namespace

int main() {
  std::unique_ptr<SdlPlatform> platform;
  try {
    platform = std::make_unique<SdlPlatform>();
  } catch (const SError&) {
    std::fprintf(stderr, "controls_probe: no display: %s\n", SdlPlatform::last_error().c_str());
    return 1;
  }
  WindowLayer layer(*platform);
  layer.quit_handler = [&] { layer.loop().quit(); };
  Window* w = layer.create_window({100, 100, 400, 220}, 0, "Probe Controls");
  auto root = make_container({0, 0, 300, 120}, creation::kVisible);
  root->key_options = kTabMovesFocus;
  auto* box = static_cast<TextBox*>(root->adopt(make_text_box({10, 10, 290, 36}, creation::kVisible, 0, 0)));
  auto* popup = static_cast<PopupButton*>(root->adopt(make_popup_button({20, 60, 170, 80}, creation::kVisible, kPopupCommand)));
  for (const char* item : {"Alpha", "Beta", "Gamma", "Delta"}) popup->add_item(item);
  popup->check_item(0);
  Container* r = root.get();
  w->set_root(std::move(root));
  r->set_focused_child(box);
  layer.command_dispatcher = [](Window*, const Notice& n) {
    say("chosen " + std::to_string(n.value) + " command " + std::to_string(n.command));
  };
  Watch watch{box, ""};
  layer.loop().create_timer(report_text, &watch, 20, true);
  w->show(true);
  say("ready");
  layer.loop().run();
  return 0;
}
