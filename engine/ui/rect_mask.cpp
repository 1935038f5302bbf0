/*
 * Walks from an object's parent up to the root, narrowing one screen rectangle at each enabled
 * mask that has a RectTransform.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace nw {

std::optional<Rect> uiClipRect(const SceneObject& o) {
  std::optional<Rect> clip;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) {
    const RectMask* mask = p->getComponent<RectMask>();
    const RectTransform* rt = p->getComponent<RectTransform>();
    if (!mask || !mask->enabled() || !rt) continue;
    Rect r = rt->screenRect();
    if (clip) {
      const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
      const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
      // Disjoint masks clamp to zero size: x 0..10 against 20..30 gives x0 20, x1 10 and width 0,
      // not -10.
      r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clip = r;
  }
  return clip;
}

}  // namespace nw
