// The shipped HUD's minimap as a player reads it: the plan lies with world x to the right and world z up, and
// the arrow at its centre points where the player looks, turning clockwise as the player turns right.

#include <cmath>

#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "scenario/building_scenario.h"

namespace nw::scenario {
namespace {

class MinimapScenario : public BuildingScenario {
 protected:
  /// The arrow's tip direction on the screen (origin bottom-left, y up), unit length.
  Vec2 arrowOnScreen() const { return arrow->screenAxes().y.normalized(); }
  /// The player's facing on the plan: world x across, world z up.
  Vec2 facingOnPlan() const {
    const Vec3 f = player->transform().forward();
    return Vec2{f.x, f.z}.normalized();
  }
  /// A finger drawn `dx` pixels across the look area, as the player turns the view.
  void dragAcrossTheView(float dx) {
    const Rect area = find("LookArea")->getComponent<RectTransform>()->screenRect();
    const Vec2 from{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    Input::beginTouch(0, from);
    step();
    for (int i = 1; i <= 10; ++i) {
      Input::moveTouch(0, from + Vec2{dx * static_cast<float>(i) / 10, 0});
      step();
    }
    Input::endTouch(0, from + Vec2{dx, 0});
    step();
  }

  SceneObject* player = nullptr;
  RectTransform* arrow = nullptr;
};

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

TEST_F(MinimapScenario, TheArrowPointsWhereThePlayerLooksAndTurnsClockwiseAsThePlayerTurnsRight) {
  loadBuilding(1);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  play(0.2f);
  player = find("Player");
  SceneObject* arrowObject = find("MinimapArrow");
  ASSERT_TRUE(player && arrowObject);
  arrow = arrowObject->getComponent<RectTransform>();

  Vec2 before = arrowOnScreen();
  EXPECT_NEAR(cross(before, facingOnPlan()), 0, 1e-3);
  EXPECT_GT(before.x * facingOnPlan().x + before.y * facingOnPlan().y, 0.99f);
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const Vec2 facing = facingOnPlan();
    dragAcrossTheView(0.08f * static_cast<float>(Screen::width()));  // to the right
    ASSERT_LT(cross(facing, facingOnPlan()), -0.05f)
        << "dragging right turns the player right (clockwise seen "
           "from above, x across and z up)";
    const Vec2 after = arrowOnScreen();
    EXPECT_LT(cross(before, after), -0.05f) << "the arrow turns clockwise on the screen";
    EXPECT_GT(after.x * facingOnPlan().x + after.y * facingOnPlan().y, 0.99f)
        << "and points where the player looks";
    before = after;
  }
}

}  // namespace
}  // namespace nw::scenario
