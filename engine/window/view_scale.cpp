#include "engine/window/view_scale.h"

#include <algorithm>
#include <cmath>

namespace nw {

ViewScale::ViewScale(const Settings& settings)
    : s_(settings), scale_(std::clamp(settings.start, settings.min, settings.max)) {}

bool ViewScale::addFrame(double ms) {
  times_.push_back(ms);
  if (times_.size() < std::max<size_t>(1, s_.window)) return false;
  std::sort(times_.begin(), times_.end());
  const double typical = times_[times_.size() / 2];
  const double slow = times_[(times_.size() - 1) * 9 / 10];
  times_.clear();
  const bool over = typical > s_.targetMs * 1.1 || slow > s_.slowMs;
  const bool under = typical < s_.targetMs * s_.growBelow && slow < s_.slowMs * 0.85;
  // Inside the band the scale stays, so small swings of the frame time do not move it.
  if (!over && !under) return false;
  // Where the model puts each limit, as a ratio of the view's pixels; the stricter one wins.
  const double floor = 0.25;  // ms: keeps the model's ratio finite when a frame is nearly all fixed cost
  auto ratio = [&](double aim, double seen) {
    return std::max(aim - s_.fixedMs, floor) / std::max(seen - s_.fixedMs, floor);
  };
  const double pixels = std::min(ratio(s_.targetMs, typical), ratio(s_.slowMs, slow));
  float next = scale_ * static_cast<float>(std::sqrt(pixels));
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
