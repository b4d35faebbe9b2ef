// dialog_probe: the choose-folder dialog on the SDL back end over one fake
// volume, reporting on standard output what it shows and what was chosen.
// sdl_dialog.sh drives it with xdotool under Xvfb and reads the lines:
//
//   ready                       the dialog is up
//   shown PATH                  a folder (or "volumes") is shown, then
//   row X Y NAME                each row's middle in content coordinates
//   chosen PATH kind K          the dialog was confirmed with this result
//   cancelled                   the dialog was cancelled
//
//   dialog_probe VOLUME_FOLDER
#include <cstdio>
#include <memory>
#include <string>

#include "framework/windows/alert.h"
#include "framework/sdl/sdl_platform.h"
#include "framework/lists/list_view.h"
#include "services/error.h"
#include "framework/dialogs/file_dialog.h"
#include "services/volumes.h"

using namespace vh;

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

struct Watch {
  FileDialog* dialog = nullptr;
  std::string shown = "-";
};

// Reports each new folder once it is listed, with where its rows are.
void report_shown(void* data, Timer*) {
  auto* watch = static_cast<Watch*>(data);
  FileDialog* d = watch->dialog;
  if (!d || d->listing() || !d->window() || !d->window()->shown()) return;
  std::string now = d->current_folder() ? d->current_folder()->path : "volumes";
  if (now == watch->shown) return;
  watch->shown = now;
  say("shown " + now);
  ListView* list = d->list();
  Rect content = d->window()->content_bounds();
  for (size_t i = 0; i < d->rows().size(); ++i) {
    Rect r = view_rect_on_screen(*list, list->rows().row_rect(static_cast<int32_t>(i)));
    say("row " + std::to_string(r.left + 60 - content.left) + " " + std::to_string((r.top + r.bottom) / 2 - content.top) +
        " " + std::string(d->rows().name(d->rows().at(i))));
  }
}

void completed(void* target, const DialogCompletion& c) {
  auto* layer = static_cast<WindowLayer*>(target);
  if (c.kind == 2) {
    say("cancelled");
  } else {
    uint32_t kind = 0;
    RefPtr ref(dialog_result(c.sender, nullptr, &kind));
    say("chosen " + (ref ? ref->path : std::string("none")) + " kind " + std::to_string(kind));
  }
  layer->loop().quit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_probe VOLUME_FOLDER\n");
    return 2;
  }
  std::unique_ptr<SdlPlatform> platform;
  try {
    platform = std::make_unique<SdlPlatform>();
  } catch (const SError&) {
    std::fprintf(stderr, "dialog_probe: no display: %s\n", SdlPlatform::last_error().c_str());
    return 1;
  }
  FakeVolumeSource volumes;
  volumes.volumes = {{argv[1], "/dev/sdz1", "ext4", "Probe Disk", drive_kind::kFixed, 1u << 30, 1u << 20}};
  set_volume_source(&volumes);
  WindowLayer layer(*platform);
  install_alert_presenter(layer);
  layer.quit_handler = [&] { layer.loop().quit(); };
  FileDialog* dialog = choose_folder_dialog(layer, completed, &layer, 1001);
  Watch watch{dialog};
  layer.loop().create_timer(report_shown, &watch, 20, true);
  say("ready");
  layer.loop().run();
  dispose_dialog(dialog);
  set_volume_source(nullptr);
  return 0;
}
