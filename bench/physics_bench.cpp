// Physics: one fixed step with 10 moving bodies among 300 or 3000 static trigger volumes. The static
// volumes never pair with each other and sit in the broadphase's static tree, so the step should cost
// about the same whatever the level holds. And the load of many static colliders at once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/clock.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace {
using namespace nw;

constexpr int kMovers = 10;
constexpr float kSpacing = 3;  // metres between volume centres; the volumes are 2 m cubes

class ContactCounter : public Behaviour {
 public:
  int enters = 0, exits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
};

void BM_TriggerStep(benchmark::State& state) {
  World::reset();
  World& world = World::get();
  world.beginScene("PhysicsBench");
  const int volumes = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(volumes))));
  for (int i = 0; i < volumes; ++i) {
    SceneObject* o = world.createObject("Volume");
    o->transform().setPosition({(i % side) * kSpacing, 0, (i / side) * kSpacing});
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
  }
  // The movers walk back and forth through the same 10 x 10 block of volumes near the middle of the
  // grid, so each sees the same neighbourhood in both cases.
  const float mid = (side / 2 - 5) * kSpacing;
  std::vector<SceneObject*> movers;
  std::vector<ContactCounter*> counters;
  for (int i = 0; i < kMovers; ++i) {
    SceneObject* o = world.createObject("Mover");
    o->addComponent<Rigidbody>()->isKinematic = true;
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.5f, 1.8f, 0.5f};
    counters.push_back(o->addComponent<ContactCounter>());
    movers.push_back(o);
  }
  world.wakeActiveScene();
  PhysicsWorld& physics = PhysicsWorld::get();
  int tick = 0;
  auto moveAll = [&] {
    const float t = static_cast<float>(tick++) * Time::fixedDeltaTime;
    for (int i = 0; i < kMovers; ++i) {
      const float x = mid + 15 + 14 * std::sin(0.5f * t + static_cast<float>(i));
      const float z = mid + static_cast<float>(i) * kSpacing;
      movers[static_cast<size_t>(i)]->transform().setPosition({x, 0, z});
    }
  };
  for (int i = 0; i < 300; ++i) {  // settle the broadphase's trees before measuring
    moveAll();
    physics.step(Time::fixedDeltaTime);
  }
  for (auto* c : counters) c->enters = 0;
  for (auto _ : state) {
    moveAll();
    physics.step(Time::fixedDeltaTime);
  }
  int enters = 0;
  for (auto* c : counters) enters += c->enters;
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["enters/step"] = benchmark::Counter(enters, benchmark::Counter::kAvgIterations);
  World::reset();
}
BENCHMARK(BM_TriggerStep)->Arg(300)->Arg(3000);

// Loading, stepping and unloading N static colliders that arrive together, with one kinematic sensor inside
// the first: stacked in one place (range 1 = 0) or in one straight row of touching boxes (1). Twice the
// colliders should cost about twice the time.
void BM_LoadColliders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool row = state.range(1) != 0;
  for (auto _ : state) {
    World::reset();
    World& world = World::get();
    world.beginScene("PhysicsBench");
    SceneObject* root = world.createObject("Level");
    root->setActive(false);
    for (int i = 0; i < count; ++i) {
      SceneObject* o = world.createObject("Box", &root->transform());
      o->transform().setPosition({row ? static_cast<float>(i) : 0.0f, 0, 0});
      o->addComponent<BoxCollider>()->isTrigger = !row;
    }
    SceneObject* sensor = world.createObject("Sensor");
    sensor->addComponent<Rigidbody>()->isKinematic = true;
    auto* box = sensor->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.2f, 0.2f, 0.2f};
    world.wakeActiveScene();
    root->setActive(true);
    for (int i = 0; i < 5; ++i) PhysicsWorld::get().step(Time::fixedDeltaTime);
    state.counters["contacts"] = static_cast<double>(PhysicsWorld::get().contactCount());
    World::reset();
  }
}
BENCHMARK(BM_LoadColliders)
    ->ArgsProduct({{10000, 20000, 40000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
