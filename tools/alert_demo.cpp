// alert_demo: shows the standard error alert through the SDL back end, for
// looking at it (and taking its picture) under a real display.
#include <cstdio>
#include <memory>

#include "framework/windows/alert.h"
#include "framework/sdl/sdl_platform.h"

using namespace vh;

int main() {
  std::unique_ptr<SdlPlatform> platform;
  try {
    platform = std::make_unique<SdlPlatform>();
  } catch (const SError&) {
    std::fprintf(stderr, "alert_demo: no display: %s\n", SdlPlatform::last_error().c_str());
    return 1;
  }
  WindowLayer layer(*platform);
  install_alert_presenter(layer);
  SError e;
  e.code = 196718;  // "Volume is read-only (cannot be modified)."
  e.platform_error = 30;
  ShowErrorAlert(&e);
  layer.command_dispatcher = [&](Window*, const Notice&) {};
  while (!open_alerts().empty() && !layer.loop().quitting()) layer.loop().run_once(true);
  return 0;
}
