/*
 * Tests settings, level bounds and obstacles against the limits of the mesh build and words the
 * refusal for a person to read. The two problem functions return an empty string when all is well
 * and otherwise the first problem found. Limits given in cells are turned into metres with the
 * caller's own cell sizes, so the messages show figures that fit those settings.
 */
#include "engine/nav/nav_limits.h"

#include <cmath>
#include <cstdio>

namespace nw {
namespace {
// Four significant digits hide float noise: 0.3f, which is 0.300000012 as a double, prints as 0.3.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.4g", v);
  return text;
}

std::string outside(const char* field, float v, float lo, float hi, const std::string& unit) {
  return std::string(field) + ": " + number(v) + " is outside " + number(lo) + " to " + number(hi) + unit;
}
}  // namespace

// The cell sizes are tested first because the later limits are multiples of them. With cellHeight
// 0.2, for example, agentHeight must be at least 0.4 m.
std::string navSettingsProblem(const NavMeshSettings& s) {
  if (!navWithin(s.cellSize, 0.01f, 1.0f)) return outside("cellSize", s.cellSize, 0.01f, 1.0f, " m");
  if (!navWithin(s.cellHeight, 0.01f, 1.0f)) return outside("cellHeight", s.cellHeight, 0.01f, 1.0f, " m");
  if (s.tileSize < 16 || s.tileSize > 128)
    return "tileSize: " + std::to_string(s.tileSize) + " is outside 16 to 128 cells";
  if (!navWithin(s.maxSlope, 0.0f, 89.9f)) return outside("maxSlope", s.maxSlope, 0.0f, 89.9f, " degrees");
  const std::string perCell = " m (cells of " + number(s.cellSize) + " m)";
  const std::string perLayer = " m (cells of " + number(s.cellHeight) + " m)";
  const float maxRadius = static_cast<float>(kMaxNavRadiusCells) * s.cellSize;
  if (!navWithin(s.agentRadius, 0.0f, maxRadius))
    return outside("agentRadius", s.agentRadius, 0, maxRadius, perCell);
  // Below 250 cells: Recast keeps heights and climbs in bytes.
  const float maxHeight = static_cast<float>(kMaxNavHeightCells - 1) * s.cellHeight;
  if (!navWithin(s.agentHeight, 2 * s.cellHeight, maxHeight))
    return outside("agentHeight", s.agentHeight, 2 * s.cellHeight, maxHeight, perLayer);
  if (!navWithin(s.maxClimb, 0.0f, maxHeight)) return outside("maxClimb", s.maxClimb, 0, maxHeight, perLayer);
  return {};
}

std::string navBoundsProblem(const Vec3& min, const Vec3& max, const NavMeshSettings& s) {
  // Must come first: a NaN makes the comparisons below false and would pass as a fitting size.
  for (float v : {min.x, min.y, min.z, max.x, max.y, max.z})
    if (!std::isfinite(v)) return "the walkable area reaches an infinite or undefined coordinate";
  // Doubles keep the difference of two huge finite floats from overflowing. A tile of 48 cells of
  // 0.3 m is 14.4 m wide, so 144 m across makes 10 tiles.
  const double tile = static_cast<double>(s.tileSize) * s.cellSize;
  const double across = std::max(static_cast<double>(max.x) - min.x, static_cast<double>(max.z) - min.z);
  const double up = static_cast<double>(max.y) - min.y;
  if (across / tile > kMaxNavTilesAcross)
    return "the walkable area would span " + number(static_cast<double>(max.x) - min.x) + " x " +
           number(static_cast<double>(max.z) - min.z) + " m; at most " + number(kMaxNavTilesAcross * tile) +
           " m (" + std::to_string(kMaxNavTilesAcross) + " tiles of " + number(tile) + " m) along x and z";
  if (up / s.cellHeight > kMaxNavCellsUp)
    return "the walkable area would span " + number(up) +
           " m from its lowest to its highest point; at most " +
           number(kMaxNavCellsUp * static_cast<double>(s.cellHeight)) + " m (" +
           std::to_string(kMaxNavCellsUp) + " cells of " + number(s.cellHeight) + " m)";
  return {};
}

// False has two meanings: with problem filled the shape cannot be used, with problem empty it
// merely lies beside the grid. That is why problem is cleared before anything else.
bool navCarveFits(const detail::NavCarveShape& shape, const NavGrid& grid, const NavMeshSettings& s,
                  std::string& problem) {
  problem.clear();
  const Vec3& c = shape.center;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    problem = "transform.position: the obstacle stands at an infinite or undefined place";
    return false;
  }
  const float tile = static_cast<float>(s.tileSize) * s.cellSize;
  const float span = static_cast<float>(kMaxNavTilesAcross) * tile;
  // For a box this is the distance from its middle to a footprint corner, which covers it however
  // it is turned about the vertical: half extents 3 and 4 give 5.
  const float reach = shape.cylinder ? shape.radius : std::hypot(shape.halfExtents.x, shape.halfExtents.z);
  // The height only has to be finite; it plays no part in the overlap test.
  const float tall = shape.cylinder ? shape.height : shape.halfExtents.y;
  if (!navWithin(reach, 0, span) || !std::isfinite(tall)) {
    problem = std::string(shape.cylinder ? "radius" : "size") + ": the obstacle would carve " +
              number(reach) + " m around its middle; a mesh spans at most " + number(span) + " m";
    return false;
  }
  // The far edges of the grid. Touching counts as overlap: with x1 = 20, a centre at x = 22 and a
  // reach of 2 still fits. The test takes the square around the reach, so near a grid corner it
  // can accept a shape that just misses.
  const float x1 = grid.origin.x + static_cast<float>(grid.tilesX) * tile;
  const float z1 = grid.origin.z + static_cast<float>(grid.tilesZ) * tile;
  return c.x + reach >= grid.origin.x && c.x - reach <= x1 && c.z + reach >= grid.origin.z &&
         c.z - reach <= z1;
}

}  // namespace nw
