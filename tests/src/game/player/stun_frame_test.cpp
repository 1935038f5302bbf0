/*
 * Stuns the player for a set time, lets game time pass and checks the opacity of the stun frame.
 * The effect reads the controller through its FPC reference, which is set before wake().
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "src/game/player/first_person_controller.h"
#include "src/game/player/stun_hit_visual_effect.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

class StunFrameTest : public nw::test::WorldTest {};

TEST_F(StunFrameTest, TheFrameIsSolidWhileASecondIsLeftAndFadesOverTheLastOne) {
  struct Case {
    const char* name;
    float stun;     // s, 0: never stunned
    float elapsed;  // s of game time after the stun began
    float alpha;
  };
  // Alpha follows the seconds left, held between 0 and 1: 3 - 1 = 2 gives 1, and 1.25 - 1 gives
  // 0.25.
  const Case cases[] = {
      {"never stunned", 0, 1, 0},
      {"two seconds left", 3, 1, 1},
      {"exactly one second left", 2, 1, 1},
      {"a quarter second left", 1.25f, 1, 0.25f},
      {"over", 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto* fpc = make("Player")->addComponent<FirstPersonController>();
    SceneObject* frame = make("StunFrame");
    auto* image = frame->addComponent<Image>();
    auto* effect = frame->addComponent<StunHitVisualEffect>();
    effect->FPC = fpc;
    effect->Solid = {1, 0, 0, 1};
    effect->Transparent = {1, 0, 0, 0};
    wake();
    step();
    if (c.stun > 0) fpc->Stun(c.stun);
    step(static_cast<int>(c.elapsed * 16), 1.0f / 16);
    EXPECT_NEAR(image->color.a, c.alpha, 1e-4f);
    // Both colours share their red, so only the alpha may change.
    EXPECT_EQ(image->color.r, 1.0f);
    TearDown();
  }
}

}  // namespace
}  // namespace nw::game
