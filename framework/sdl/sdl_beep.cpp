// The synthesized beep.
#include "framework/sdl/sdl_beep.h"

#include <SDL2/SDL.h>

#include <vector>

namespace vh {

// close zeroes device_, so an explicit close followed by this one closes the device once.
SdlBeep::~SdlBeep() { close(); }

void SdlBeep::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlBeep::play() {
  // Opening is tried once only: when it fails, device_ stays 0 and every later beep is silent.
  if (!tried_) {
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
  }
  if (!device_) return;
  // 120 ms of 880 Hz, fading out so it does not click.
  const int samples = 22050 * 120 / 1000;
  std::vector<int16_t> tone(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    double fade = 1.0 - static_cast<double>(i) / samples;
    // i*1760/22050 counts half periods of 880 Hz, so its parity flips the sign: a square wave of
    // amplitude 6000 under a linear fade.
    tone[static_cast<size_t>(i)] = static_cast<int16_t>(6000 * fade * ((i * 880 * 2 / 22050) % 2 ? 1 : -1));
  }
  // Drops the rest of an earlier beep so the new one starts at once; SDL opens devices paused,
  // hence the unpause.
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone.data(), static_cast<uint32_t>(tone.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace vh
