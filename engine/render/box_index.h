#pragma once
// Which of the enabled box renderers a frame has to look at, once a PortalVisibility knows the cells it
// sees: those touching a seen cell, those touching no cell, and every one that has moved since the index was
// made. The others touch only cells not seen, which PortalVisibility::test reads as Hidden, so a frame costs
// what can be seen rather than the whole building.
//
// Made again when a box renderer is enabled or disabled (created, destroyed, activated, deactivated) or the
// cells change. A box whose transform or a parent's moves (MoveLog) leaves its cells and is looked at in
// every frame until the index is next made: doors' leaves, monsters, the hands. A change of a renderer's
// own `center` or `size` is not seen by the index until its transform moves or it is enabled again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/object.h"

namespace nw {

class MeshRenderer;
class PortalVisibility;
class Transform;

class BoxIndex {
 public:
  /// After `visibility.update()`: positions in enabledMeshRenderers() of the boxes to look at, ascending
  /// (the list's own order). All of them when the eye is in no cell.
  const std::vector<int>& select(const PortalVisibility& visibility);

  /// Boxes found in cells or in none when the index was made, and of those the ones that have moved since.
  int indexedCount() const { return static_cast<int>(moving_.size()); }
  int movingCount() const { return static_cast<int>(movingSlots_.size()); }

 private:
  void rebuild(const PortalVisibility& visibility);
  /// False when anything may have moved (the index must be made again).
  bool takeMoves();

  uint64_t renderersGeneration_ = ~0ull, cellsGeneration_ = ~0ull, moveReader_ = 0;
  int cellCount_ = 0;
  std::unordered_map<const MeshRenderer*, int> slotOf_;
  // The boxes (positions in the enabled list) touching each cell, cell by cell, and those touching none.
  std::vector<int> cellStart_, cellSlots_, outside_;
  std::vector<uint8_t> moving_;
  std::vector<int> movingSlots_;
  std::vector<uint32_t> mark_;
  uint32_t stamp_ = 0;
  std::vector<int> selected_, touched_;
  std::vector<Ref<Transform>> moved_;
  std::vector<MeshRenderer*> found_;
};

}  // namespace nw
