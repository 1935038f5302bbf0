/*
 * Routes finger events and by-name requests into click(), which alone checks that the button may
 * click and runs its calls. A press only stores the finger; the release compares against it. The
 * by-name functions search the scene tree for a ready button, and a tap also asks the pointer
 * router what lies at its centre first.
 */
#include "engine/ui/button.h"

#include "engine/scene/world.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace nw {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  invokeUiCalls(onClickCalls, "Button \"" + gameObject().path() + "\"");
  onClick.invoke();
  return true;
}

void Button::pointerDown(const Touch& touch) {
  if (interactable) pressedFinger_ = touch.fingerId;
}

void Button::pointerUp(const Touch& touch, bool inside) {
  // Compared before the reset forgets the finger; the reset precedes click(), so listeners already
  // see the button as not pressed.
  bool wasPressed = pressedFinger_ == touch.fingerId;
  pressedFinger_ = -1;
  if (wasPressed && inside) click();
}

namespace {
Button* findIn(const SceneObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name)
    for (Button* b : o.getComponents<Button>())
      if (b->enabled() && b->interactable) return b;
  for (const auto& child : o.children())
    if (Button* b = findIn(*child, name)) return b;
  return nullptr;
}
}  // namespace

Button* findButtonOnObject(std::string_view objectName) {
  for (SceneObject* root : World::get().allRoots())
    if (Button* b = findIn(*root, objectName)) return b;
  return nullptr;
}

bool UI::clickButtonOn(std::string_view objectName) {
  Button* b = findButtonOnObject(objectName);
  return b && b->click();
}

ButtonTap UI::tapButtonOn(std::string_view objectName) {
  Button* b = findButtonOnObject(objectName);
  if (!b) return {};
  // Without a rectangle there is no centre to touch, so the tap counts as Covered with an empty
  // path.
  const RectTransform* rect = b->getComponent<RectTransform>();
  if (!rect) return {TapResult::Covered, {}};
  const PointerRouter::Hit hit = PointerRouter::hitTest(rect->screenRect().center());
  if (hit.target == b) {
    b->click();
    return {TapResult::Clicked, {}};
  }
  return {TapResult::Covered, hit.taker ? hit.taker->path() : std::string()};
}

}  // namespace nw
