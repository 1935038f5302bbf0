#pragma once
// Handles the physics world gives out for colliders and rigid bodies: a slot index and the generation the
// slot had when it was handed out, so a handle kept past its body's removal is recognised as stale.

#include <cstdint>

namespace nw {

struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: never assigned; live generations start at 1

  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

}  // namespace nw
