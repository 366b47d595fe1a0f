#include "frontend/Haptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

namespace suds {

#ifdef __EMSCRIPTEN__

namespace {

EM_JS(int, PageCanVibrate, (), {
  return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
});
// A browser may refuse (no user gesture yet, a frame without permission): that is no error.
EM_JS(void, PageVibrate, (int ms), {
  try { navigator.vibrate(ms); } catch (e) {}
});

}  // namespace

Haptics::Haptics() : _available(PageCanVibrate() != 0) {}
Haptics::~Haptics() = default;

void Haptics::Buzz(int milliseconds) {
  if (_available) PageVibrate(std::clamp(milliseconds, 1, 1000));
}

#else

Haptics::Haptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptics on this system: nothing to offer
  for (int i = 0; i < SDL_NumHaptics() && !_device; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) _device = h;
    else if (h) SDL_HapticClose(h);
  }
  _available = _device != nullptr;
  if (!_available) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

Haptics::~Haptics() {
  if (!_device) return;
  SDL_HapticClose(_device);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::Buzz(int milliseconds) {
  if (_device) SDL_HapticRumblePlay(_device, 0.5f, static_cast<Uint32>(std::clamp(milliseconds, 1, 1000)));
}

#endif

}  // namespace suds
