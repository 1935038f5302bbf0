/*
 * Finds which element a new touch lands on and feeds that finger's later phases to it. Each frame
 * preUpdate first drops presses whose finger is absent from Input::touches(), then handles the
 * touches in turn: Began runs hitTest and records a press, and the other phases look that press up
 * by finger id. presses_ is the router's only state between frames; claims go to Input.
 */
#include "engine/ui/pointer_router.h"

#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_order.h"

namespace nw {

PointerRouter& PointerRouter::instance() {
  static PointerRouter router;
  return router;
}

PointerRouter::Hit PointerRouter::hitTest(Vec2 screenPosition) {
  std::vector<Behaviour*> elements = uiDrawOrder<Behaviour>([](const Behaviour& b) {
    if (dynamic_cast<const PointerTarget*>(&b)) return true;
    const auto* g = dynamic_cast<const Graphic*>(&b);
    return g && g->raycastTarget;
  });
  // Draw order reversed puts the topmost element first, so the first rectangle that contains the
  // point decides and nothing beneath it is tried.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!(*it)->getComponent<RectTransform>()->screenRect().contains(screenPosition)) continue;
    SceneObject& object = (*it)->gameObject();
    if (auto* target = dynamic_cast<PointerTarget*>(*it)) return {target, &object};
    // A control on the panel's own object is the panel's: it gets the touch.
    for (PointerTarget* target : object.getComponents<PointerTarget>())
      if (target->isActiveAndEnabled()) return {target, &object};
    return {nullptr, &object};
  }
  return {};
}

bool PointerRouter::isClaimed(int fingerId) { return Input::isTouchOverUI(fingerId); }

PointerTarget* PointerRouter::targetOf(int fingerId) const {
  for (const Press& p : presses_)
    if (p.fingerId == fingerId) return p.target.get();
  return nullptr;
}

void PointerRouter::preUpdate() {
  // Forget fingers that are no longer down at all.
  std::erase_if(presses_, [](const Press& p) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == p.fingerId) return false;
    return true;
  });

  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::getTouch(i);
    if (touch.phase == TouchPhase::Began) {
      // A finger id in use again passes the sweep above, so its old press is dropped here;
      // otherwise targetOf would find the old target first.
      std::erase_if(presses_, [&](const Press& p) { return p.fingerId == touch.fingerId; });
      const Hit hit = hitTest(touch.position);
      if (!hit.taker) continue;
      PointerTarget* target = hit.target;
      if (!target) {
        Input::claimTouch(touch.fingerId);  // a panel took it
        continue;
      }
      presses_.push_back({touch.fingerId, target});
      if (target->claimsTouch()) Input::claimTouch(touch.fingerId);
      target->pointerDown(touch);
      continue;
    }
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.fingerId == touch.fingerId; });
    // No press exists for a finger that began on empty space or on a panel, so its later phases
    // reach no target.
    if (it == presses_.end()) continue;
    PointerTarget* target = it->target.get();
    bool reachable = target && target->isActiveAndEnabled();
    // Erased before the target is called, while the iterator is still valid; the target pointer
    // was copied out above because erasing destroys the entry.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) presses_.erase(it);
    // A target that went away meanwhile has let go of the finger itself (onDisable).
    if (!reachable) continue;
    switch (touch.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        target->pointerDrag(touch);
        break;
      case TouchPhase::Ended: {
        const RectTransform* rt = target->getComponent<RectTransform>();
        target->pointerUp(touch, rt && rt->screenRect().contains(touch.position));
        break;
      }
      case TouchPhase::Canceled:
        target->pointerCancel();
        break;
      case TouchPhase::Began:
        break;
    }
  }
}

}  // namespace nw
