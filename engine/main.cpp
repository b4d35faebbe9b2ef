// The program's entry point: the window layer comes up on SDL2 and shows the
// About box (the Catalogs window comes next). Without a display it says what
// is missing and ends.
#include <cstdio>
#include <memory>

#include "framework/platform/alert.h"
#include "framework/platform/sdl_platform.h"
#include "framework/platform/window.h"
#include "services/alerts.h"
#include "services/launcher.h"
#include "windows/about_box.h"

using namespace vh;

int main() {
  std::unique_ptr<SdlPlatform> platform;
  try {
    platform = std::make_unique<SdlPlatform>();
  } catch (const SError&) {
    std::fprintf(stderr,
                 "Vellumhoard cannot open its windows: %s\n"
                 "It needs a graphical display (X11, or Wayland with XWayland); check that DISPLAY is set.\n"
                 "From a terminal, vellumhoard-cli catalogues, finds and exports without one.\n",
                 SdlPlatform::last_error().c_str());
    return 1;
  }
  WindowLayer layer(*platform);
  install_alert_presenter(layer);
  try {
    Window* about = open_about_box(layer);
    layer.command_dispatcher = [&](Window*, const Notice& n) {
      switch (n.command) {
        case kCommandAboutWebsite:
          open_address_in_shell(kWebsite);
          [[fallthrough]];
        case kCommandAboutOk:
          // Until the Catalogs window exists, the About box is the program.
          if (about) layer.destroy_window(about);
          about = nullptr;
          layer.loop().quit();
          break;
        default:
          break;
      }
    };
    layer.loop().run();
  } catch (...) {
    SError e = CurrentExceptionAsError();
    ShowFatalError(&e);
  }
  return 0;
}
