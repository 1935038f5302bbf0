#include "engine/window/view_scale.h"

#include <algorithm>
#include <cmath>

namespace nw {

ViewScale::ViewScale(const Settings& settings)
    : s_(settings), scale_(std::clamp(settings.start, settings.min, settings.max)) {}

bool ViewScale::addFrame(double ms) {
  times_.push_back(ms);
  if (times_.size() < std::max<size_t>(1, s_.window)) return false;
  std::nth_element(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2),
                   times_.end());
  const double typical = times_[times_.size() / 2];
  times_.clear();
  // Inside the band the scale stays, so small swings of the frame time do not move it.
  if (typical >= s_.targetMs * 0.85 && typical <= s_.targetMs * 1.1) return false;
  const double floor = 0.25;  // ms: keeps the model's ratio finite when a frame is nearly all fixed cost
  const double ratio = std::max(s_.targetMs - s_.fixedMs, floor) / std::max(typical - s_.fixedMs, floor);
  float next = scale_ * static_cast<float>(std::sqrt(ratio));
  next = std::clamp(next, scale_ - s_.maxStep, scale_ + s_.maxStep);
  next = std::clamp(next, s_.min, s_.max);
  if (std::fabs(next - scale_) < 0.01f) return false;
  scale_ = next;
  return true;
}

bool ViewScale::setFloor(float floor, bool adapt) {
  s_.min = std::clamp(floor, 0.05f, 1.0f);
  s_.max = adapt ? 1.0f : s_.min;
  const float next = std::clamp(scale_, s_.min, s_.max);
  if (next == scale_) return false;
  scale_ = next;
  times_.clear();
  return true;
}

}  // namespace nw
