#pragma once
// How large the 3D view is drawn while a game is played: a share of the window's width and height, chosen
// from the frame times. Frame time is taken as a fixed part plus a part that grows with the view's pixels
// (scale²); a window of frames whose median strays out of the band around the target moves the scale to
// where that model puts the target, a limited step at a time, so the scale settles instead of hunting.

#include <cstddef>
#include <vector>

namespace nw {

class ViewScale {
 public:
  struct Settings {
    /// Scale of the first frames, before any has been timed.
    float start = 0.45f;
    /// Never smaller (below this the picture turns to mush) nor larger.
    float min = 0.45f;
    float max = 1.0f;
    /// Median frame time aimed at, and the part of it taken as not depending on the view's size.
    double targetMs = 8;
    double fixedMs = 3;
    /// Frames timed before each decision.
    size_t window = 10;
    /// Largest change of scale at one decision.
    float maxStep = 0.15f;
  };

  ViewScale() : ViewScale(Settings{}) {}
  explicit ViewScale(const Settings& settings);
  /// Takes the time of one frame drawn at scale(); true when the scale changed.
  bool addFrame(double ms);
  float scale() const { return scale_; }
  /// The player's choice: never below `floor` (0..1), and, when it does not `adapt`, always at it. True
  /// when the scale changed.
  bool setFloor(float floor, bool adapt);

 private:
  Settings s_;
  float scale_;
  std::vector<double> times_;
};

}  // namespace nw
