#pragma once
// The soak: the autoplay player plays levels 1, 2 and 3 in turn, each night with a fresh seed, on the
// simulated clock until the real seconds asked for are up, and what went on is reported: the nights won and
// lost, the deaths by cause, the longest an awake monster stood still while the player lived, the longest
// the autoplay player stood still while it meant to walk, and the slowest simulation frame.

#include <ostream>

#include "app/runner/headless.h"

namespace nw::runner {

struct SoakReport {
  int nights = 0;
  int won[3] = {0, 0, 0};
  int played[3] = {0, 0, 0};
  int caughtInChase = 0;
  int foundInHideout = 0;
  int otherDeaths = 0;
  int outOfTime = 0;
  /// The night under way when the soak's time ran out (0 or 1); counted among the nights played.
  int cutShort = 0;
  /// Seconds of simulated time.
  float longestMonsterStand = 0;
  float longestPlayerStand = 0;
  /// Real milliseconds.
  double slowestFrameMs = 0;
};

/// Runs the soak for `realSeconds` and writes its report to `out`. The first night's seed is `options.seed`
/// (or the clock's), each next one the one after. Returns the exit code as runHeadless does.
int runSoak(const RunOptions& options, double realSeconds, std::ostream& out, SoakReport* report = nullptr);

}  // namespace nw::runner
