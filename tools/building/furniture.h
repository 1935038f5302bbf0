#pragma once
// The rooms' furniture, from the plan letters: beds, operating tables with their lamps, cabinets, shelves,
// desks, chairs, trolleys, pipes, crates, counters and machines. Each piece is one solid box for the player
// and the monsters' paths (a collider and a nav mesh blocker) with drawn parts of its own, under the
// floor's "Furniture" group. A key spot beside a surface (desk, shelf, counter, table, trolley, crate, bed)
// lies on top of it.

#include <optional>
#include <string>
#include <vector>

#include "tools/building/building.h"
#include "tools/building/scene_parts.h"

namespace nw::building {

/// A piece of furniture as it stands in the world: its plan letter, the cells it covers, its yaw (a
/// multiple of 90 degrees) and the solid box it is, world metres.
struct PieceBox {
  std::string name;
  char letter = 0;
  std::vector<Cell> cells;
  float yaw = 0;
  Point centre{0, 0, 0};  // of the footprint, on the floor
  float length = 1;       // along a run (beds, tables, desks, counters), else 1
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0, top = 0;
  float surface = 0;  // height of the top a key can lie on above the floor, 0 for none
};

/// Every piece of floor `f`, in plan order.
std::vector<PieceBox> furniturePieces(const Floor& f);

/// The floor's furniture group, named "Furniture".
Json furniture(const Floor& f);

/// Where the key of the spot at `spot` lies: on the surface of the piece beside its cell, nearest to the
/// cell, if there is such a piece.
std::optional<Point> keyRest(const Floor& f, const std::vector<PieceBox>& pieces, Cell spot);

}  // namespace nw::building
