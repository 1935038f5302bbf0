#pragma once
// Plain values the navigation layer hands in and out: build settings, path results, sample hits.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace nw {

/// How far a path request got. Partial paths end at the reachable point nearest the target. Cut paths end
/// in front of the first closed doorway on the way (walkers of NavDoorRule::CutAtClosed only).
enum class NavPathStatus { Complete, Partial, Failed, Cut };

/// How a walker treats the doorways of the mesh (NavDoorway volumes).
enum class NavDoorRule : uint8_t {
  /// A closed doorway is a wall: paths go around it (or end at the reachable point nearest the target), and
  /// moves stop at it.
  StopAtClosed,
  /// Paths are planned through doorways whatever their state, a closed one at a high cost (a way around it
  /// is taken where there is one), and end at the first closed one on the way, in the middle of the edge
  /// where the walker would step into it. Moves still stop at closed doorways.
  CutAtClosed,
};

inline std::span<const char* const> enumNames(NavDoorRule) {
  static constexpr std::array<const char*, 2> kNames = {"StopAtClosed", "CutAtClosed"};
  return kNames;
}

/// Agent size and voxel resolution the walkable surface is built for. Lengths in metres.
struct NavMeshSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  /// Highest step an agent walks up.
  float maxClimb = 0.4f;
  /// Steepest walkable slope, degrees in [0, 90).
  float maxSlope = 45.0f;
  /// Horizontal voxel size; smaller is finer and slower to build.
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  /// Tile edge in cells; obstacles rebuild only the tiles they touch.
  int tileSize = 48;

  template <class V>
  void reflect(V& v) {
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("maxClimb", maxClimb);
    v("maxSlope", maxSlope);
    v("cellSize", cellSize);
    v("cellHeight", cellHeight);
    v("tileSize", tileSize);
  }
  bool operator==(const NavMeshSettings&) const = default;
};

/// A path as the corners an agent walks through, from the start point to the path's end.
struct NavPath {
  NavPathStatus status = NavPathStatus::Failed;
  std::vector<Vec3> corners;
  /// Length along the corners, m.
  float length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
  }
};

/// A point found on the mesh.
struct NavHit {
  Vec3 position;
  /// From the query point, m.
  float distance = 0;
};

/// Where the current mesh came from.
enum class NavBuildSource { None, Built, Cache };

}  // namespace nw
