#include "engine/ui/button.h"

#include "engine/scene/world.h"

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

}  // namespace nw
