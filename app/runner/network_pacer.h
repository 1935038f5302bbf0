#pragma once
// Holds a headless run's simulated clock back to real time while a web request is in flight, so an answer
// that takes a real half second meets half a second of game time, not a time-out after 600 frames run in a
// tenth of a second. Without requests in flight the run goes as fast as it can.

#include <chrono>

namespace nw::runner {

class NetworkPacer {
 public:
  /// Called before each frame with the simulated seconds run so far; waits (serving the network meanwhile)
  /// while the simulated clock is ahead of the real time since the requests began.
  void beforeFrame(double simulatedSeconds);

 private:
  bool pacing_ = false;
  double simulatedStart_ = 0;
  std::chrono::steady_clock::time_point realStart_;
};

}  // namespace nw::runner
