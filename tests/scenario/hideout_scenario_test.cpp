#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "scenario/building_scenario.h"
#include "src/game/world/hideout_script.h"

namespace nw::scenario {
namespace {

class HideoutScenario : public BuildingScenario {
 protected:
  /// The player set down before the hideout, hidden by the hide button and seated.
  void sitIn(const game::HideoutScript& h) {
    const Vec3 front = h.routeIn->child(0)->position();
    placePlayer({front.x, h.transform().position().y, front.z}, h.transform().eulerAngles().y + 180);
    play(0.2f);
    if (shown("TFoundHideout")) {
      ASSERT_TRUE(UI::clickButtonOn("TFoundHideoutClose"));
    }
    ASSERT_TRUE(shown("HideBtn"));
    ASSERT_TRUE(UI::clickButtonOn("HideBtn"));
    play(2.5f);
    ASSERT_TRUE(shown("RevealBtn")) << "seated";
  }
  /// Out by the reveal button: where the player then stands.
  Vec3 leave() {
    EXPECT_TRUE(UI::clickButtonOn("RevealBtn"));
    play(2.5f);
    EXPECT_TRUE(shown("MobileControl")) << "out and walking again";
    return find("Player")->transform().position();
  }
  static float across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(HideoutScenario, ASeatedPlayerWhoTurnsRoundLeavesByTheExitBehind) {
  loadBuilding(1);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  // A wardrobe set in the wall between two rooms of floor 2: it faces +x, its back opens on the room at -x.
  SceneObject* wardrobe = find("hideout2_12_13");
  ASSERT_NE(wardrobe, nullptr);
  auto* h = wardrobe->getComponent<game::HideoutScript>();
  ASSERT_TRUE(h && h->routeOutAlt);
  const Vec3 seat = wardrobe->transform().position();
  const Vec3 front = h->routeOut->child(h->routeOut->childCount() - 1)->position();
  const Vec3 back = h->routeOutAlt->child(h->routeOutAlt->childCount() - 1)->position();

  sitIn(*h);
  const Vec3 outFront = leave();
  EXPECT_LT(across(outFront, front), 0.1f) << "looking ahead, out by the front";
  EXPECT_GT(outFront.x, seat.x);

  sitIn(*h);
  // A drag across the look area from right to left turns the view round (as far as the seat allows).
  const float w = static_cast<float>(Screen::width()), ht = static_cast<float>(Screen::height());
  drag({w * 0.97f, ht * 0.5f}, {w * 0.05f, ht * 0.5f});
  const float turned =
      deltaAngle(wardrobe->transform().eulerAngles().y, find("Player")->transform().eulerAngles().y);
  EXPECT_NEAR(turned, -h->seatedTurnLimit, 0.5f) << "held at the seat's limit";
  const Vec3 outBack = leave();
  EXPECT_LT(across(outBack, back), 0.1f) << "turned round, out at the back";
  EXPECT_LT(outBack.x, seat.x) << "in the room behind the wardrobe";
  EXPECT_NEAR(
      deltaAngle(wardrobe->transform().eulerAngles().y + 180, find("Player")->transform().eulerAngles().y), 0,
      1.0f)
      << "facing away from the wardrobe";
}

}  // namespace
}  // namespace nw::scenario
