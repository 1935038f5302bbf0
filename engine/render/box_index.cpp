/*
 * Keeps, for each visibility cell, the list of enabled box renderers touching it, and picks from
 * those lists the boxes a frame has to look at. select first checks whether the index is still
 * current, either rebuilding it or taking in the moves since the last call, then merges the lists
 * of the seen cells, the boxes in no cell and the moved ones. Boxes are stored as positions in the
 * enabled renderer list, so the index holds only while that list's generation is unchanged.
 */
#include "engine/render/box_index.h"

#include <algorithm>
#include <numeric>

#include "engine/render/portal_visibility.h"
#include "engine/render/renderer.h"
#include "engine/render/vis_cell.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace nw {

void BoxIndex::rebuild(const PortalVisibility& visibility) {
  // Whatever moved before now is where its bounds are read below.
  moved_.clear();
  MoveLog::take(moveReader_, moved_);
  moved_.clear();
  renderersGeneration_ = enabledMeshRenderersGeneration();
  cellsGeneration_ = VisRegistry::generation();
  cellCount_ = visibility.cellCount();
  const auto renderers = enabledMeshRenderers();
  const int count = static_cast<int>(renderers.size());
  slotOf_.clear();
  slotOf_.reserve(renderers.size());
  outside_.clear();
  moving_.assign(renderers.size(), 0);
  movingSlots_.clear();
  mark_.assign(renderers.size(), 0);
  stamp_ = 0;
  // Each box's cells, then counted into one list per cell.
  std::vector<int> boxStart(renderers.size() + 1, 0);
  touched_.clear();
  cellStart_.assign(static_cast<size_t>(cellCount_) + 1, 0);
  for (int slot = 0; slot < count; ++slot) {
    const MeshRenderer* r = renderers[static_cast<size_t>(slot)].get();
    const size_t before = touched_.size();
    if (r) {
      slotOf_.emplace(r, slot);
      visibility.cellsTouched(r->bounds(), touched_);
      if (touched_.size() == before) outside_.push_back(slot);
    }
    // Counts are kept one place ahead so that the running sum gives each cell's start. If slot 0
    // touches cells 0 and 1 and slot 1 touches cell 1, the counts {0, 1, 2} become starts {0, 1,
    // 3} and cellSlots_ ends as {0, 0, 1}.
    for (size_t k = before; k < touched_.size(); ++k) ++cellStart_[static_cast<size_t>(touched_[k]) + 1];
    boxStart[static_cast<size_t>(slot) + 1] = static_cast<int>(touched_.size());
  }
  std::partial_sum(cellStart_.begin(), cellStart_.end(), cellStart_.begin());
  cellSlots_.assign(touched_.size(), 0);
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int slot = 0; slot < count; ++slot)
    for (int k = boxStart[static_cast<size_t>(slot)]; k < boxStart[static_cast<size_t>(slot) + 1]; ++k)
      cellSlots_[static_cast<size_t>(fill[static_cast<size_t>(touched_[static_cast<size_t>(k)])]++)] = slot;
}

bool BoxIndex::takeMoves() {
  moved_.clear();
  if (!MoveLog::take(moveReader_, moved_)) return false;
  for (const Ref<Transform>& ref : moved_) {
    Transform* t = ref.get();
    if (!t) continue;
    found_.clear();
    t->gameObject().getComponentsInChildren(found_, true);
    for (const MeshRenderer* r : found_) {
      const auto it = slotOf_.find(r);
      if (it == slotOf_.end() || moving_[static_cast<size_t>(it->second)]) continue;
      moving_[static_cast<size_t>(it->second)] = 1;
      movingSlots_.push_back(it->second);
    }
  }
  return true;
}

const std::vector<int>& BoxIndex::select(const PortalVisibility& visibility) {
  // takeMoves comes last because it uses up the log; when an earlier test already calls for a
  // rebuild, rebuild empties the log itself.
  if (renderersGeneration_ != enabledMeshRenderersGeneration() ||
      cellsGeneration_ != VisRegistry::generation() || cellCount_ != visibility.cellCount() || !takeMoves())
    rebuild(visibility);
  selected_.clear();
  const int count = static_cast<int>(moving_.size());
  if (visibility.cellsSeen() == 0) {
    selected_.resize(static_cast<size_t>(count));
    std::iota(selected_.begin(), selected_.end(), 0);
    return selected_;
  }
  // A new stamp makes all marks stale without clearing them. When the counter wraps to 0, the
  // value of cleared marks, they are reset and it starts at 1.
  if (++stamp_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0);
    stamp_ = 1;
  }
  auto pick = [&](int slot) {
    if (mark_[static_cast<size_t>(slot)] == stamp_) return;
    mark_[static_cast<size_t>(slot)] = stamp_;
    selected_.push_back(slot);
  };
  for (int c = 0; c < cellCount_; ++c) {
    if (!visibility.seen(c)) continue;
    for (int k = cellStart_[static_cast<size_t>(c)]; k < cellStart_[static_cast<size_t>(c) + 1]; ++k) {
      const int slot = cellSlots_[static_cast<size_t>(k)];
      // A moved box's cells are out of date, so it is left to the movingSlots_ loop.
      if (!moving_[static_cast<size_t>(slot)]) pick(slot);
    }
  }
  for (int slot : outside_)
    if (!moving_[static_cast<size_t>(slot)]) pick(slot);
  for (int slot : movingSlots_) pick(slot);
  std::sort(selected_.begin(), selected_.end());
  return selected_;
}

}  // namespace nw
