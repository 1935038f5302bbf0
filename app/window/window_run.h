#pragma once
// The windowed run: the game in an SDL window drawn with OpenGL, with sound, on real frame times; and the
// two measuring runs, a screenshot after N frames on the simulated clock and a frame-time report.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "app/runner/headless.h"

namespace nw::runner {

struct WindowRunOptions {
  /// Write a PNG of the last frame here and exit (frames on the 1/60 s simulated clock, no sound).
  std::string screenshot;
  /// Print the median, 95th- and 99th-percentile frame times and the time to the first drawn frame.
  bool reportFps = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Frames to run; empty: 60 for a screenshot, 600 for a report, until the window closes otherwise.
  std::optional<long> frames;
  /// Real seconds to run a played window for; empty: until it closes.
  std::optional<double> seconds;
  /// The font of every text.
  std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

/// Runs the game in a window. Without a display a played run goes on headless (with one line on `err`);
/// a screenshot or report fails with exit code 1 instead. Other exit codes as runHeadless. `started` is when
/// the process began, for the first-frame time.
int runWindow(const RunOptions& run, const WindowRunOptions& options, std::ostream& out, std::ostream& err,
              std::chrono::steady_clock::time_point started);

}  // namespace nw::runner
