#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// The player's head on a floor whose top is at y = 0: kinematic and without gravity during play, with its
// box collider switched off, as the death sequence finds it.
class RigidbodyTest : public test::WorldTest {
 protected:
  SceneObject* head = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* skull = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    auto* floor = make("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {20, 1, 20};
    auto* player = make("Player");
    player->transform().setPosition({0, 0, 0});
    head = make("Head", player);
    head->transform().setLocalPosition({0, 3, 0});
    body = head->addComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* shell = make("Shell", head);
    skull = shell->addComponent<BoxCollider>();
    skull->size = {0.3f, 0.3f, 0.3f};
    skull->setEnabled(false);
    wake();
  }
  float headY() const { return head->transform().position().y; }
};

TEST_F(RigidbodyTest, KinematicBodyStaysWhereItsTransformPutsIt) {
  runFor(0.5f);
  EXPECT_FLOAT_EQ(headY(), 3);
  head->transform().setLocalPosition({1, 2, 0});
  runFor(0.5f);
  EXPECT_FLOAT_EQ(headY(), 2);
  EXPECT_EQ(body->velocity(), Vec3{});
}

TEST_F(RigidbodyTest, DeadHeadFallsUnderGravityAndComesToRestOnTheFloor) {
  runFor(0.2f);
  skull->setEnabled(true);
  body->isKinematic = false;
  body->useGravity = true;
  const float t0 = Time::time();
  runFor(0.4f);
  const float fell = 3 - headY();
  const float t = Time::time() - t0;
  EXPECT_NEAR(fell, 0.5f * 9.81f * t * t, 0.12f) << "free fall";
  EXPECT_LT(body->velocity().y, -3.0f);
  runFor(3.0f);
  EXPECT_NEAR(headY(), 0.15f, 0.05f) << "resting on the floor, half its box above it";
  EXPECT_NEAR(head->transform().position().x, 0, 0.2f);
  EXPECT_NEAR(body->velocity().magnitude(), 0, 0.05f);
  // The collider went with it: a ray down from above meets the head, not the floor.
  auto hit = Physics::raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, skull);
}

TEST_F(RigidbodyTest, DynamicBodyWithoutGravityFloatsAndKeepsItsVelocity) {
  skull->setEnabled(true);
  body->isKinematic = false;
  step(1, Time::fixedDeltaTime);
  body->setVelocity({1, 0, 0});
  runFor(1.0f);
  EXPECT_NEAR(headY(), 3, 1e-3);
  EXPECT_NEAR(head->transform().position().x, 0.95f, 0.1f);
}

TEST_F(RigidbodyTest, HandMovedDynamicBodyStartsFromItsNewPlace) {
  skull->setEnabled(true);
  body->isKinematic = false;
  body->useGravity = true;
  runFor(3.0f);
  head->transform().setPosition({4, 2, 0});
  step(1, Time::fixedDeltaTime);
  EXPECT_NEAR(head->transform().position().x, 4, 1e-3);
  EXPECT_LT(headY(), 2.0f);
  EXPECT_GT(headY(), 1.9f);
}

TEST_F(RigidbodyTest, BodyAddedAfterItsColliderTakesItAlong) {
  // Component order on an object is the scene author's: the collider may come first.
  auto* crate = make("Crate");
  crate->transform().setPosition({5, 2, 0});
  auto* box = crate->addComponent<BoxCollider>();
  box->size = {0.4f, 0.4f, 0.4f};
  step(1, Time::fixedDeltaTime);
  auto* crateBody = crate->addComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr) << "attached at the next step";
  runFor(2.0f);
  EXPECT_EQ(box->attachedRigidbody(), crateBody);
  EXPECT_NEAR(crate->transform().position().y, 0.2f, 0.05f);
  auto hit = Physics::raycast({5, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, box);
  world().destroy(crateBody);
  step(1, Time::fixedDeltaTime);
  EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static again once its body is gone";
  crate->transform().setPosition({5, 3, 0});
  runFor(0.5f);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 3);
}

// Finding each collider's rigid body looked at every component of every ancestor, so one object with many
// colliders (a hand-made wall of boxes) took seconds to load; it walks the ancestors only.
TEST_F(RigidbodyTest, ThousandsOfCollidersOnOneObjectLoadInMoments) {
  constexpr int kColliders = 10000;
  auto* wallOfBoxes = make("Boxes");
  auto* carried = make("Carried");
  carried->addComponent<Rigidbody>()->isKinematic = true;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spread(-500, 500);
  // Built inactive, as a scene file builds them, so that each box enters the world where it stands.
  for (SceneObject* o : {wallOfBoxes, carried}) {
    o->setActive(false);
    for (int i = 0; i < kColliders / 2; ++i) {
      auto* box = o->addComponent<BoxCollider>();
      box->center = {spread(rng), 0, spread(rng)};
    }
  }
  wake();
  const auto started = std::chrono::steady_clock::now();
  wallOfBoxes->setActive(true);
  carried->setActive(true);
  step();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(carried->getComponents<BoxCollider>().back()->attachedRigidbody(),
            carried->getComponent<Rigidbody>());
  EXPECT_EQ(wallOfBoxes->getComponents<BoxCollider>().back()->attachedRigidbody(), nullptr);
  // A fifth of a second with the sanitizers; the search over every component took seven and a half.
  EXPECT_LT(seconds, 2.0);
}

}  // namespace
}  // namespace nw
