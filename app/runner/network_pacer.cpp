/*
 * Makes a frame wait until real time has caught up with the simulated time passed since requests
 * were first seen running.
 */
#include "app/runner/network_pacer.h"

#include <cmath>

#include "engine/platform/web_request.h"

namespace nw::runner {

void NetworkPacer::beforeFrame(double simulatedSeconds) {
  if (WebRequests::running() == 0) {
    pacing_ = false;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!pacing_) {
    pacing_ = true;
    simulatedStart_ = simulatedSeconds;
    realStart_ = now;
  }
  const auto due = realStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(simulatedSeconds - simulatedStart_));
  for (auto t = now; t < due && WebRequests::running() > 0; t = std::chrono::steady_clock::now()) {
    const double ms = std::chrono::duration<double, std::milli>(due - t).count();
    // Rounded up, so a remainder of 0.3 ms waits 1 ms instead of spinning on zero-length polls.
    WebRequests::pollAll(static_cast<int>(std::ceil(ms)));
  }
}

}  // namespace nw::runner
