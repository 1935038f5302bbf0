/*
 * Collects lines and text labels for one frame in a shared store of limited size, which a world
 * system empties as the next frame begins, so whatever should stay visible has to be added again
 * every frame.
 */
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"

namespace nw {
namespace {

class DebugDrawSystem : public EngineSystem {
 public:
  void beginFrame() override { DebugDraw::get().clear(); }
};

}  // namespace

DebugDraw::DebugDraw() {
  lines_.reserve(4096);
  labels_.reserve(32);
}

DebugDraw& DebugDraw::get() {
  static DebugDraw draw;
  static DebugDrawSystem system;
  // Cheap when it is there already; a world that was reset keeps its systems.
  World::get().addSystem(&system);
  return draw;
}

void DebugDraw::line(const Vec3& from, const Vec3& to, const Color& color) {
  if (lines_.size() >= kMaxLines) {
    // Lines and labels over their limits share this count, which clear resets.
    ++dropped_;
    return;
  }
  lines_.push_back({from, to, color});
}

// Lies flat, in the plane of x and z. With radius 1 and 4 segments the corners are (1,0,0),
// (0,0,1), (-1,0,0), (0,0,-1) and back to the first.
void DebugDraw::circle(const Vec3& center, float radius, const Color& color, int segments) {
  segments = std::max(segments, 3);
  Vec3 previous = center + Vec3{radius, 0, 0};
  for (int i = 1; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 next = center + Vec3{radius * std::cos(a), 0, radius * std::sin(a)};
    line(previous, next, color);
    previous = next;
  }
}

void DebugDraw::label(const Vec3& at, std::string_view text, const Color& color) {
  if (labels_.size() >= kMaxLabels) {
    ++dropped_;
    return;
  }
  Label& l = labels_.emplace_back();
  l.at = at;
  l.color = color;
  l.length = static_cast<uint8_t>(std::min(text.size(), kLabelBytes));
  for (size_t i = 0; i < l.length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Tested byte by byte: a tab becomes '?', and a two-byte UTF-8 character becomes two.
    l.bytes[i] = (c == '\n' || (c >= 32 && c < 127)) ? static_cast<char>(c) : '?';
  }
}

void DebugDraw::clear() {
  lines_.clear();
  labels_.clear();
  dropped_ = 0;
}

}  // namespace nw
