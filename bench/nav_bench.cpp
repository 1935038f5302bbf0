// Navigation: a path request through NavAgent against the same request in bare Detour calls, a monster's
// path cut at a closed door, a door opening and closing under agents that walk through it, and building the
// test level's mesh against loading it from the cache.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/engine/nav/nav_test_level.h"

namespace {
namespace fs = std::filesystem;
using namespace nw;

constexpr Vec3 kFrom{2, 0, 1};
constexpr Vec3 kTo{16, 0, 4};

fs::path benchCacheDir() {
  return fs::temp_directory_path() / ("nw_nav_bench_" + std::to_string(::getpid()));
}

// A fresh world with the test level's mesh, cached in `cacheDir` (empty: no cache).
void setUpLevel(const std::string& cacheDir) {
  World::reset();
  World::get().beginScene("NavBench");
  NavMesh::get().setCacheDirectory(cacheDir);
  NavMesh::get().clear();
  NavMesh::get().build(test::navTestLevelGeometry(), NavMeshSettings{});
}

void BM_NavAgentPath(benchmark::State& state) {
  setUpLevel("");
  SceneObject* o = World::get().createObject("Agent");
  o->transform().setPosition(kFrom);
  auto* agent = o->addComponent<NavAgent>();
  World::get().wakeActiveScene();
  for (auto _ : state) {
    if (!agent->setDestination(kTo)) state.SkipWithError("no path");
    benchmark::DoNotOptimize(agent->remainingDistance());
  }
  World::reset();
}
BENCHMARK(BM_NavAgentPath);

// A walker of the cut rule asks for a point behind the closed door of the test level (its scene objects).
void BM_NavAgentCutPath(benchmark::State& state) {
  World::reset();
  World::get().beginScene("NavBench");
  NavMesh::get().setCacheDirectory("");
  NavMesh::get().clear();
  NavDoorway* door = test::makeNavTestLevel(World::get());
  door->setOpen(false);
  SceneObject* o = World::get().createObject("Agent");
  o->transform().setPosition(kFrom);
  auto* agent = o->addComponent<NavAgent>();
  agent->doorRule = NavDoorRule::CutAtClosed;
  World::get().wakeActiveScene();
  for (auto _ : state) {
    if (!agent->setDestination(kTo) || agent->pathStatus() != NavPathStatus::Cut)
      state.SkipWithError("no cut path");
    benchmark::DoNotOptimize(agent->remainingDistance());
  }
  World::reset();
}
BENCHMARK(BM_NavAgentCutPath);

// The test level's door closes and opens again while `range(0)` agents have paths through it; each closing
// and opening is a flag change plus marking the agents that must plan again (they do at their next step).
void BM_NavDoorwayToggle(benchmark::State& state) {
  World::reset();
  World::get().beginScene("NavBench");
  NavMesh::get().setCacheDirectory("");
  NavMesh::get().clear();
  NavDoorway* door = test::makeNavTestLevel(World::get());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject* o = World::get().createObject("Agent" + std::to_string(i));
    o->transform().setPosition(kFrom);
    agents.push_back(o->addComponent<NavAgent>());
    agents.back()->doorRule = NavDoorRule::CutAtClosed;
  }
  World::get().wakeActiveScene();
  for (NavAgent* a : agents)
    if (!a->setDestination(kTo)) state.SkipWithError("no path");
  for (auto _ : state) {
    door->setOpen(false);
    door->setOpen(true);
  }
  World::reset();
}
BENCHMARK(BM_NavDoorwayToggle)->Arg(0)->Arg(100);

// The same request as an agent makes it: the agent's polygon and the destination's, the polygon path, and
// the corners along it.
void BM_DetourRawPath(benchmark::State& state) {
  setUpLevel("");
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(NavMesh::get().detourMesh(), 4096);
  dtQueryFilter filter;
  filter.setIncludeFlags(0xffff);
  const float from[3] = {kFrom.x, kFrom.y, kFrom.z};
  const float to[3] = {kTo.x, kTo.y, kTo.z};
  const float agentExt[3] = {2, 0.9f, 2};
  const float destExt[3] = {2, 1.8f, 2};
  dtPolyRef polys[512];
  float corners[16 * 3];
  unsigned char flags[16];
  dtPolyRef cornerPolys[16];
  for (auto _ : state) {
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query->findNearestPoly(from, agentExt, &filter, &startRef, start);
    query->findNearestPoly(to, destExt, &filter, &endRef, end);
    int n = 0;
    query->findPath(startRef, endRef, start, end, &filter, polys, &n, 512);
    int count = 0;
    query->findStraightPath(start, end, polys, n, corners, flags, cornerPolys, &count, 16);
    if (count == 0) state.SkipWithError("no path");
    benchmark::DoNotOptimize(corners[0]);
  }
  dtFreeNavMeshQuery(query);
  World::reset();
}
BENCHMARK(BM_DetourRawPath);

void BM_NavMeshBuild(benchmark::State& state) {
  setUpLevel("");
  const NavGeometry geometry = test::navTestLevelGeometry();
  for (auto _ : state) {
    NavMesh::get().clear();
    if (!NavMesh::get().build(geometry, NavMeshSettings{}) ||
        NavMesh::get().lastBuildSource() != NavBuildSource::Built)
      state.SkipWithError("not built");
  }
  World::reset();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshCacheLoad(benchmark::State& state) {
  const fs::path dir = benchCacheDir();
  setUpLevel(dir.string());
  const NavGeometry geometry = test::navTestLevelGeometry();
  for (auto _ : state) {
    NavMesh::get().clear();
    if (!NavMesh::get().build(geometry, NavMeshSettings{}) ||
        NavMesh::get().lastBuildSource() != NavBuildSource::Cache)
      state.SkipWithError("not loaded from the cache");
  }
  World::reset();
  NavMesh::get().setCacheDirectory("");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_NavMeshCacheLoad)->Unit(benchmark::kMillisecond);

}  // namespace
