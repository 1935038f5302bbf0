#pragma once
// The transforms that changed (their local position, rotation or scale, or their parent) since a reader last
// looked, each listed once: what is cached about where things are (a per-scene index of boxes by room) is
// kept valid from this alone. What moves with a transform is its whole subtree; the list names only the
// transform itself.

#include <cstdint>
#include <vector>

#include "engine/scene/object.h"

namespace nw {

class Transform;

class MoveLog {
 public:
  /// Called by Transform on every change of its own.
  static void note(Transform& moved);
  /// The transforms noted since `reader`'s last call (entries of destroyed ones read empty), into `out`.
  /// False when the reader must take anything as having moved: on its first call (`reader` 0), when another
  /// reader took the list in between, or when it grew past what is worth listing.
  static bool take(uint64_t& reader, std::vector<Ref<Transform>>& out);

  /// Transforms listed at most between two takes; past this the list is dropped and take() returns false.
  static constexpr size_t kMaxListed = 1 << 16;
};

}  // namespace nw
