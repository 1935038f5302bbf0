/*
 * Closes off a floor's openings with rails along their edges and thin roof plates above. stairWell
 * looks from each walkable, stair or hideout cell to its four neighbours; where one is an opening,
 * flightArrives tells whether that edge must stay free for a flight coming up, and treadHeight
 * raises the rail beside a flight.
 */
#include "tools/building/stair_well.h"

namespace nw::building {
namespace {

constexpr float kRailHeight = 1.0f;
constexpr float kRailThickness = 0.06f;

/// Whether a flight of the floor below climbs through the opening `o` onto the cell `onto` of this floor.
bool flightArrives(const Building& b, const Floor& f, Cell o, Cell onto) {
  if (f.number == 0) return false;
  const Floor& below = b.floors[static_cast<size_t>(f.number - 1)];
  // Floors may start at different columns: column 3 with origin 4 here and 2 below is column 5
  // there. Rows need no shift.
  const Cell under{o.col + f.originX - below.originX, o.row};
  const char c = below.at(under.col, under.row);
  if (!isStair(c)) return false;
  const Cell s = riseOf(c);
  // Only the edge the flight climbs towards stays open; the opening's other sides keep their
  // rails.
  return o.col + s.col == onto.col && o.row + s.row == onto.row;
}

}  // namespace

float treadHeight(const Floor& f, Cell c) {
  const char ch = f.at(c.col, c.row);
  if (!isStair(ch)) return 0;
  const Cell s = riseOf(ch);
  // Counts the flight's cells behind this one, against its rise. Each cell adds two 0.25 m steps,
  // so the first gives 0.5 and the third 1.5.
  int behind = 0;
  while (f.at(c.col - s.col * (behind + 1), c.row - s.row * (behind + 1)) == ch) ++behind;
  return 0.25f * static_cast<float>(behind * 2 + 2);
}

Json stairWell(const Building& b, int floor) {
  const Floor& f = b.floors[static_cast<size_t>(floor)];
  Json parts = Json::array();
  const Json rail = material("#4a4c4e", "metal");
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      const char here = f.at(c, r);
      if (here == 'o' && floor == 2) {
        // Nothing lies above the top floor's openings but its roof.
        parts.push_back({{"name", "Roof_" + std::to_string(r) + "_" + std::to_string(c)},
                         {"transform",
                          {{"position", vec(static_cast<float>(f.originX + c) + 0.5f,
                                            f.elevation + f.height - kSlab - 0.01f, r + 0.5f)}}},
                         {"components", Json::array({{{"type", "MeshRenderer"},
                                                      {"material", material("#3a3936", "plaster")},
                                                      {"size", vec(1, 0.02f, 1)}}})}});
      }
      if (!(isWalkable(here) || isStair(here) || isHideout(here))) continue;
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell o{c + d.col, r + d.row};
        if (f.at(o.col, o.row) != 'o' || flightArrives(b, f, o, {c, r})) continue;
        // The box starts at the floor, not the tread, so on a flight's second cell it is 1.0 + 1.0
        // = 2 m tall.
        const float top = treadHeight(f, {c, r}) + kRailHeight;
        const float x = static_cast<float>(f.originX + c) + 0.5f + d.col * 0.5f;
        const float z = r + 0.5f + d.row * 0.5f;
        const float sx = d.col != 0 ? kRailThickness : 1.0f, sz = d.row != 0 ? kRailThickness : 1.0f;
        // Both cells go into the name because one cell may border several openings.
        parts.push_back(solidBox("Balustrade_" + std::to_string(r) + "_" + std::to_string(c) + "_" +
                                     std::to_string(o.row) + "_" + std::to_string(o.col),
                                 x, f.elevation + top * 0.5f, z, sx, top, sz, "Blocker", rail));
      }
    }
  return parts;
}

}  // namespace nw::building
