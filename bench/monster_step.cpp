// BM_MonsterStep/N: one World frame of the building at level 3 with N awake monsters patrolling and one
// chasing the (invincible) player, against the same frame with the N monsters asleep (their brains off).
// BM_Level3Step: one World frame of the building at level 3 with its own three monsters, the roster's, woken
// by their wake-up volumes and greeted, one of them chasing the invincible player, who keeps walking to and
// fro; against the same frame with the three asleep. Its counters give the median and the 99th percentile of
// the frame and the heap allocations in the timed loop.
// A counting operator new reports the heap allocations of the timed frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/runner/engine_setup.h"
#include "app/runner/headless.h"
#include "engine/content/scene_file.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "src/common/settings_keys.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/monster/monsters_manager.h"
#include "src/game/player/player_boosters.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replaced allocation functions pair malloc with free; the compiler cannot see that they belong
// together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace nw;

constexpr float kFrame = 1.0f / 60.0f;

/// The building at level 3 with a fixed seed, its intro closed and the player invincible for good; false, with
/// the reason in `problem`, when it did not load.
bool loadLevel3(std::string& problem) {
  runner::startEngine();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nightward-monster-bench";
  std::filesystem::create_directories(dir);
  DataPaths::setCurrent(dir.string());
  Settings::open((dir / "settings.db").string());
  PlatformServices::setActivity(std::make_shared<DesktopActivity>(DesktopActivitySettings{}));
  SceneFiles::useBuildList(runner::gameScenes());
  Random::seed(7);
  Time::setTimeScale(1);
  Settings::setInt(game::keys::kLevel, 3);
  Settings::setInt(game::keys::kTMonsterInfo, 1);  // the monster prompt would freeze the game
  World& world = World::get();
  std::string error;
  if (!world.loadSceneNow(1, &error)) {
    problem = "the building did not load: " + error;
    return false;
  }
  world.frame(kFrame);
  if (!UI::clickButtonOn("TLevel3Close")) {
    problem = "the level-3 intro has no close button";
    return false;
  }
  for (int i = 0; i < 10; ++i) world.frame(kFrame);
  auto* boosters = game::PlayerBoosters::Instance();
  if (!boosters) {
    problem = "the building has no player";
    return false;
  }
  boosters->invincible_on = true;
  boosters->invincible_timer = 1e9f;
  return true;
}

void unloadLevel() {
  Input::reset();
  World::reset();
  Settings::close();
  PlatformServices::reset();
}

/// The building at level 3 with its intro closed, `count` monsters spread over the key spots of every floor
/// (awake or asleep) and one more awake beside the player, chasing him.
class MonsterBuilding {
 public:
  MonsterBuilding(int count, bool awake) {
    if (!loadLevel3(problem)) return;
    World& world = World::get();
    std::string error;
    std::unique_ptr<SceneObject> original = SceneFiles::loadTemplate("templates/monster.json", error);
    if (!original) {
      problem = "the monster template did not load: " + error;
      return;
    }
    std::vector<Vec3> spots;
    if (const game::KeysManager* keys = game::KeysManager::Instance())
      for (const auto* floor : {&keys->keys2, &keys->keys1, &keys->keys0})
        for (const auto& k : *floor)
          if (const game::KeyScript* key = k.get()) spots.push_back(key->transform().position());
    if (spots.empty()) {
      problem = "the building has no key spots";
      return;
    }
    for (int i = 0; i < count; ++i) place(*original, spots[static_cast<size_t>(i) % spots.size()], awake);
    SceneObject* player = world.findWithTag("Player");
    if (!player) {
      problem = "the building has no player";
      return;
    }
    chaser = place(*original, player->transform().position() + Vec3{0, 0, 1.5f}, true);
    chaser->noticeSoundDistance = 1e6f;
    ready = true;
  }
  /// Where every monster stands now.
  std::vector<Vec3> positions() const {
    std::vector<Vec3> out;
    for (const Ref<game::MonsterMind>& m : minds)
      if (const game::MonsterMind* mind = m.get()) out.push_back(mind->transform().position());
    return out;
  }
  int chasing() const {
    int n = 0;
    for (const Ref<game::MonsterMind>& m : minds)
      if (const game::MonsterMind* mind = m.get(); mind && mind->isChasingPlayer) ++n;
    return n;
  }
  /// The chaser hears the player wherever he is: each call starts a chase towards him.
  void startChase() {
    if (game::MonsterMind* m = chaser.get()) m->NoticeSound();
  }
  std::vector<Ref<game::MonsterMind>> minds;
  Ref<game::MonsterMind> chaser;
  ~MonsterBuilding() { unloadLevel(); }
  bool ready = false;
  /// Why the building is not ready.
  std::string problem;

 private:
  game::MonsterMind* place(const SceneObject& original, const Vec3& at, bool awake) {
    SceneObject* m = World::get().instantiate(original);
    if (auto* agent = m->getComponent<NavAgent>()) agent->warp(at);
    auto* mind = m->getComponent<game::MonsterMind>();
    mind->myMainFloor = 2;
    if (awake) mind->setEnabled(true);
    minds.emplace_back(mind);
    return mind;
  }
};

void monsterStep(benchmark::State& state, bool awake) {
  Log::disableForRest();
  MonsterBuilding building(static_cast<int>(state.range(0)), awake);
  if (!building.ready) {
    state.SkipWithError(building.problem.c_str());
    return;
  }
  World& world = World::get();
  for (int i = 0; i < 120; ++i) world.frame(kFrame);  // settle: paths, caches, contacts
  building.startChase();
  world.frame(kFrame);
  const int chasingAtStart = building.chasing();
  const std::vector<Vec3> start = building.positions();
  const long long before = gAllocations.load();
  for (auto _ : state) world.frame(kFrame);
  const long long allocations = gAllocations.load() - before;
  const std::vector<Vec3> end = building.positions();
  int moved = 0;
  for (size_t i = 0; i < start.size() && i < end.size(); ++i)
    if (distance(start[i], end[i]) > 0.5f) ++moved;
  state.counters["moved"] = moved;
  state.counters["chasing"] = chasingAtStart;
  state.counters["timeScale"] = Time::timeScale();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_MonsterStep(benchmark::State& state) { monsterStep(state, true); }
void BM_MonsterStepAsleep(benchmark::State& state) { monsterStep(state, false); }

/// The level's own monsters: every wake-up volume of the building set off, the greetings played through, the
/// floor-2 monster hearing the player wherever he walks. Asleep, the volumes stay untouched.
void level3Step(benchmark::State& state, bool awake) {
  Log::disableForRest();
  struct Unload {
    ~Unload() { unloadLevel(); }
  } unload;
  if (std::string problem; !loadLevel3(problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  World& world = World::get();
  std::vector<game::MonsterMind*> brains;
  game::MonsterMind* chaser = nullptr;
  for (int floor = 2; floor >= 0; --floor)
    for (const auto& ref : game::MonstersManager::Instance()->candidates(floor))
      if (game::MonsterGreet* g = ref.get(); g && g->inCharge) {
        brains.push_back(g->brain.get());
        if (floor == 2) chaser = g->brain.get();
      }
  if (brains.size() != 3 || !chaser) {
    state.SkipWithError("the roster did not choose three monsters");
    return;
  }
  if (awake) {
    for (auto* v : world.findObjectsOfType<game::MonsterWakeUp>()) v->Trigger();
    for (int i = 0; i < 60 * 8; ++i) world.frame(kFrame);  // every greeting over, every brain on
    for (const game::MonsterMind* b : brains)
      if (!b->enabled()) {
        state.SkipWithError("a greeting did not hand over to its brain");
        return;
      }
    chaser->noticeSoundDistance = 1e6f;
  }
  // The player walks to and fro across his room along +x, half a second each way, from where he woke (the
  // greetings turned him; asleep or awake, he walks the same way).
  SceneObject* player = world.findWithTag("Player");
  if (!player) {
    state.SkipWithError("no player");
    return;
  }
  player->transform().setEulerAngles({0, 90, 0});
  int frame = 0;
  auto walk = [&] {
    Input::setAxisOverride("Vertical", (frame / 30) % 2 == 0 ? 1.0f : -1.0f);
    if (awake && frame % 30 == 0) chaser->NoticeSound();
    ++frame;
  };
  for (int i = 0; i < 120; ++i) walk(), world.frame(kFrame);  // settle: paths, caches, contacts
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  int chasingFrames = 0;
  const long long before = gAllocations.load();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    walk();
    world.frame(kFrame);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    chasingFrames += chaser->isChasingPlayer ? 1 : 0;
  }
  const long long allocations = gAllocations.load() - before;
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["chasing"] = static_cast<double>(chasingFrames) / static_cast<double>(times.size());
  state.counters["awake"] = 0;
  for (const game::MonsterMind* b : brains) state.counters["awake"] += b->enabled() ? 1 : 0;
}

void BM_Level3Step(benchmark::State& state) { level3Step(state, true); }
void BM_Level3StepAsleep(benchmark::State& state) { level3Step(state, false); }

BENCHMARK(BM_Level3Step)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level3StepAsleep)->Iterations(3000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MonsterStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonsterStepAsleep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
