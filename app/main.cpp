// The program's entry point: the window layer comes up on SDL2, the
// application starts (its Catalogs window, the Find window in front, the
// catalogs loading behind them) and the event loop runs until the user
// quits. An error that escapes start-up or the loop ends the program
// through the fatal error alert. Without a display it says what is missing
// and ends.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "framework/windows/alert.h"
#include "framework/sdl/sdl_platform.h"
#include "services/alerts.h"
#include "services/data_folder.h"
#include "services/volumes.h"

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
  // The application lives until the process ends: windows, catalogs and
  // open dialogs are not closed one by one.
  std::unique_ptr<Application> app;
  try {
    app = std::make_unique<Application>(layer, data_folder());
    // For the end-to-end test that drives the real program.
    if (std::getenv("VELLUMHOARD_TRACE"))
      app->trace = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      };
    app->start();
    layer.loop().run();
  } catch (...) {
    SError e = current_exception_as_error();
    ShowFatalError(&e);
  }
  std::fflush(nullptr);
  // A disk being ejected (after Batch Add) is let go of properly before
  // the process ends.
  wait_for_background_ejects();
  app.release();
  end_program();
  return 0;
}
