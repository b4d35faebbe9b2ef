// Fuzz target: loads arbitrary bytes as a view description, with the
// program's view classes registered and a binding for every id the windows
// use; an accepted window is shown, drawn, given a few keys and a click,
// and destroyed. Nothing may read outside the bytes, crash or leak a
// window; refusals must be SError codes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/controls/load_window.h"
#include "framework/controls/view_factory.h"
#include "services/appearance.h"
#include "services/error.h"

using namespace vh;

namespace {

struct Fixture {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  Fixture() {
    apply_appearance({});
    register_program_view_classes();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  // The description lives as long as the window: constant labels may point
  // into it, so both load options are tried.
  std::vector<uint8_t> bytes(data, data + size);
  View* bound[4] = {};
  const ViewBinding bindings[] = {{0x6E616D31, &bound[0]},  // 'nam1'
                                  {0x6C657373, &bound[1]},  // 'less'
                                  {0x61707266, &bound[2]},  // 'aprm'
                                  {0, &bound[3]}};
  for (uint32_t options : {0u, load_option::kConstantLabels}) {
    Window* w = nullptr;
    try {
      w = load_window_from(f.layer, bytes, options, bindings);
    } catch (const SError&) {
      if (!f.layer.windows().empty()) __builtin_trap();  // a failed load leaves no window
      continue;
    }
    w->show(true);
    f.layer.activate(w);
    f.layer.update_all();
    NativeHandle h = w->native.handle;
    f.platform.key(h, 112, 0, '\t');  // Tab
    f.platform.text(h, "x\xE9");
    f.platform.press(h, 40, 40);
    f.platform.release(h, 40, 40);
    if (f.layer.alive(w)) f.layer.destroy_window(w);
    while (!f.layer.windows().empty()) f.layer.destroy_window(f.layer.windows().back().get());
  }
  return 0;
}
