#pragma once
// Time: the world's clocks. Game durations are in scaled seconds; `timeScale` 0 pauses the game
// (frames still run, with zero time), 2 runs it twice as fast.

namespace suds {

struct Time {
  static constexpr double kFixedStep = 0.02;  // seconds of scaled time per physics step

  double time = 0;           // scaled seconds since the world started
  float deltaTime = 0;       // scaled seconds of this frame (kFixedStep inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  double fixedTime = 0;      // scaled time of the last physics step
  bool inFixedStep = false;
};

}  // namespace suds
