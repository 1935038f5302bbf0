/*
 * Moves a body by its transform and checks that the animator on its child hands enters Run while
 * the body moves and falls back to Idle once it stops. The controller's velocity, worked out from
 * the change in position, links the two.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/game/player/character_animator.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

class CharacterAnimatorTest : public test::WorldTest {};

TEST_F(CharacterAnimatorTest, TheHandsRunWhileTheBodyMoves) {
  std::string error;
  // No transition leads from Idle to Run, so the component has to start Run itself; the way back
  // is the exit at the end of the 0.5 s clip.
  auto controller = AnimatorController::parse(R"({"defaultState": "Idle",
      "states": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Run", "length": 0.5}],
      "transitions": [{"from": "Run", "to": "Idle", "exitTime": 1}]})",
                                              "hands.json", error);
  ASSERT_NE(controller, nullptr) << error;
  SceneObject* body = make("Player");
  auto* cc = body->addComponent<CharacterController>();
  body->addComponent<characteranimator>();
  auto* hands = make("Model_Hands", body)->addComponent<Animator>();
  hands->controller = controller;
  wake();
  step(3);
  EXPECT_EQ(hands->currentStateName(0), "Idle") << "standing still";
  for (int i = 0; i < 10; ++i) {
    body->transform().setPosition(body->transform().position() + Vec3{0, 0, 0.05f});
    step();
  }
  // A step is 1/60 s, so 0.05 per step is a speed of 3.
  EXPECT_NEAR(cc->velocity().z, 0.05f * 60, 0.01f);
  EXPECT_EQ(hands->currentStateName(0), "Run");
  step(60);
  EXPECT_EQ(cc->velocity().magnitude(), 0.0f);
  EXPECT_EQ(hands->currentStateName(0), "Idle") << "the run ends by itself once the body stops";
}

}  // namespace
}  // namespace nw::game
