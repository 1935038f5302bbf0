#pragma once
// A world with input and the UI's pointer routing installed, and helpers to place elements on a canvas.

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "support/world_fixture.h"

namespace nw::test {

class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input::reset();
    Screen::reset();
    registerInputComponents();
    registerUiComponents();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Input::reset();
    Screen::reset();
  }

  /// A root canvas (scale 1 unless a reference resolution is given).
  SceneObject* makeCanvas(std::string name = "Canvas", Vec2 referenceResolution = {0, 0}) {
    SceneObject* o = make(std::move(name));
    o->addComponent<RectTransform>();
    o->addComponent<Canvas>()->referenceResolution = referenceResolution;
    return o;
  }
  /// An element pinned by its bottom-left corner at `corner` (canvas units) with the given size.
  template <typename T>
  T* place(SceneObject* parent, std::string name, Vec2 corner, Vec2 size) {
    SceneObject* o = make(std::move(name), parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = corner;
    rt->sizeDelta = size;
    return o->addComponent<T>();
  }
  /// A finger down at `down` in one frame and lifted at `up` two frames later.
  void tap(Vec2 down, Vec2 up, int finger = 1) {
    Input::beginTouch(finger, down);
    step();
    Input::moveTouch(finger, up);
    step();
    Input::endTouch(finger, up);
    step();
  }
};

}  // namespace nw::test
