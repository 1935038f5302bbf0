#pragma once
// A countdown timer: counts only while above 0; tick() is true in the frame it reaches 0 or less.

namespace nw::game {

struct Countdown {
  float remaining = 0;  // s

  void start(float seconds) { remaining = seconds; }
  bool running() const { return remaining > 0; }
  /// Reduces the timer by `delta` seconds; true when it ran out in this call.
  bool tick(float delta) {
    if (remaining <= 0) return false;
    remaining -= delta;
    return remaining <= 0;
  }
};

}  // namespace nw::game
