// The cost of the frame loop's update dispatch beside a plain loop of virtual calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/world.h"

namespace {

class Empty : public nw::Behaviour {
 public:
  void update() override {}
};

// One frame of N behaviours with an empty update, through the real frame loop (starts done, routines,
// lists, end of frame).
void BM_BehaviourUpdateDispatch(benchmark::State& state) {
  nw::World::reset();
  nw::World& world = nw::World::get();
  world.beginScene("Bench");
  for (int i = 0; i < state.range(0); ++i) world.createObject("B")->addComponent<Empty>();
  world.wakeActiveScene();
  world.frame(1.0f / 60.0f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  nw::World::reset();
}
BENCHMARK(BM_BehaviourUpdateDispatch)->Arg(10000);

struct Updatable {
  virtual ~Updatable() = default;
  virtual void update() = 0;
};
struct EmptyUpdatable : Updatable {
  // Out of line, as a behaviour's update in another file is: the call must really be made.
  __attribute__((noinline)) void update() override { benchmark::ClobberMemory(); }
};

// The same number of virtual calls on separately allocated objects, with nothing else.
void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<EmptyUpdatable>());
  for (auto _ : state) {
    for (auto& item : items) {
      Updatable* target = item.get();
      benchmark::DoNotOptimize(target);  // the compiler may not know which class it is
      target->update();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

}  // namespace
