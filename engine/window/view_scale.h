#pragma once
// How large the 3D view is drawn while a game is played: a share of the window's width and height, chosen
// from the frame times. Frame time is taken as a fixed part plus a part that grows with the view's pixels
// (scale²). Each window of frames is judged by its median, against the target, and by its slow frames (its
// 90th percentile), against a budget for them; when either strays out of its band the scale moves to where
// that model puts the stricter of the two, a limited step at a time, so the scale settles instead of
// hunting.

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
    /// Median frame time aimed at, ms. On two cores at 1280x720 a frame's median must stay within 11 ms;
    /// the band the scale stays in reaches 1.1 times this.
    double targetMs = 9.5;
    /// The band's lower edge as a share of the target: a window whose median is below it grows the view.
    /// Near the target, so a view that lands somewhat small (the model's fixed part is a guess) still
    /// grows to where its frames meet the target; a lower edge of 0.85 held 0.6 where 0.7 fitted.
    double growBelow = 0.92;
    /// The part of a frame, ms, taken as not depending on the view's size: on two cores the stretch over
    /// the window, the UI, the copy to the display and the game's own work come to about 5 ms.
    double fixedMs = 5;
    /// The 90th percentile of a window's frames must stay within this, ms, so that the 95th percentile of
    /// a run stays within 16.7 ms.
    double slowMs = 15;
    /// Frames timed before each decision.
    size_t window = 20;
    /// Largest change of scale at one decision.
    float maxStep = 0.15f;
  };

  ViewScale() : ViewScale(Settings{}) {}
  explicit ViewScale(const Settings& settings);
  /// Takes the time of one frame drawn at scale(), ms; true when the scale changed.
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
