#pragma once
// A fresh world with an empty code-built scene per test, stepped on a simulated clock.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace nw::test {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    World::reset();
    Log::resetForTests();
    Random::seed(12345);
    World::get().beginScene("Test");
  }
  void TearDown() override { World::reset(); }

  World& world() { return World::get(); }
  /// A new object in the scene being built (or, once awake, in the running scene).
  SceneObject* make(std::string name, SceneObject* parent = nullptr) {
    return world().createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }
  /// Wakes the objects made so far, as a scene load would.
  void wake() { world().wakeActiveScene(); }
  void step(int frames = 1, float delta = kFrame) {
    for (int i = 0; i < frames; ++i) world().frame(delta);
  }
  /// Frames of `delta` until `seconds` of real time have passed.
  void runFor(float seconds, float delta = kFrame) { world().runFor(seconds, delta); }
};

}  // namespace nw::test
