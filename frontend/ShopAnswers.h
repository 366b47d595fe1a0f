#pragma once
// ShopAnswers: what the window lets the player hear and feel for each thing ShopWatch saw (the
// motion and the effects are drawn: Motion.h, Feedback.h).
//
//   money into the purse     a 15 ms buzz, at most one each kMoneyBuzzGap (a pile comes in note
//                            by note, and the game plays its own coin sound)
//   an upgrade or hire       a 30 ms buzz
//   a machine opens          a 40 ms buzz (the game plays the unlock sound itself)
//   an area opens            an 80 ms buzz and the "AreaOpen" fanfare, as the camera shows it
//
// Buzzes only when the player's "Vibration" is on and the platform can (Haptics.h); sounds go
// through the world's audio output, so the "Sound" switch and the volume rule them too.
#include <vector>

#include "frontend/ShopWatch.h"

namespace suds {

class ShopAnswers {
 public:
  static constexpr double kMoneyBuzzGap = 0.3;  // real seconds

  struct Answer {
    int buzzMilliseconds;  // 0: none
    const char* clip;      // a clip path for the world's audio output; null: none
  };
  static Answer For(ShopEvent::Kind kind);

  // [in] events: this frame's. [in] now: real seconds (any steady clock). [in] vibrate: the
  // player's setting and the platform's offer. Calls buzz(int milliseconds) and
  // play(const char* clip) for what is due.
  template <class Buzz, class Play>
  void Give(const std::vector<ShopEvent>& events, double now, bool vibrate, Buzz&& buzz, Play&& play) {
    for (const ShopEvent& e : events) {
      const Answer a = For(e.kind);
      if (a.clip) play(a.clip);
      if (!vibrate || a.buzzMilliseconds <= 0) continue;
      if (e.kind == ShopEvent::Kind::MoneyIn) {
        if (now - _lastMoneyBuzz < kMoneyBuzzGap) continue;
        _lastMoneyBuzz = now;
      }
      buzz(a.buzzMilliseconds);
    }
  }

 private:
  double _lastMoneyBuzz = -1e9;
};

}  // namespace suds
