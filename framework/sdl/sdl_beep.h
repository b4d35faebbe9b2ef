// The SDL back end's beep: a short tone synthesized and played through SDL
// audio. The sound device is opened at the first beep; without one the
// beep is silent.
#pragma once

#include <cstdint>

namespace vh {

class SdlBeep {
 public:
  SdlBeep() = default;
  SdlBeep(const SdlBeep&) = delete;
  SdlBeep& operator=(const SdlBeep&) = delete;
  ~SdlBeep();

  void play();
  // Closes the sound device (before SDL stops).
  void close();

 private:
  uint32_t device_ = 0;  // the sound device, 0 when none
  bool tried_ = false;
};

}  // namespace vh
