#pragma once
// Haptics: a short vibration where the platform has one. In the browser that is the page's
// navigator.vibrate (phones; a browser without it has none); on the desktop, SDL's rumble on the
// first haptic device that offers one (a game pad); elsewhere nothing, and the settings card
// offers no "Vibration" switch (available() is false).
struct _SDL_Haptic;

namespace suds {

class Haptics {
 public:
  // Looks for a way to vibrate. Needs SDL initialised (the window's Open does that).
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  bool available() const { return _available; }
  // [in] milliseconds: how long [Limits: 1..1000; clamped]. Does nothing when not available.
  void Buzz(int milliseconds);

 private:
  bool _available = false;
  _SDL_Haptic* _device = nullptr;
};

}  // namespace suds
