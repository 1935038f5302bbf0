#pragma once
// The building's floor plans: a character per 1 m cell, with a sidecar of what a grid cannot say.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nw::building {

/// A cell position on one floor's plan: column (x) and row (z).
struct Cell {
  int col = 0;
  int row = 0;
  auto operator<=>(const Cell&) const = default;
};

struct DoorProps {
  bool floorDoor = false;
  bool gameDoor = false;
  /// The room's number and name, shown on a plate over the door's corridor side; empty for none.
  std::string label;
};

/// A sign on a wall beside a cell: its text and, for a way sign, the world direction its arrow points.
struct WallSign {
  Cell cell;
  Cell wall;   // step from the cell to the wall it hangs on
  Cell arrow;  // world step the arrow points along; {0, 0} for none
  std::string text;
};

struct Floor {
  int number = 0;       // 2 top, 1 ground, 0 basement
  float elevation = 0;  // metres of the floor's walking surface
  int originX = 0;      // world x of column 0
  float height = 3;     // floor to ceiling
  std::vector<std::string> rows;
  std::map<Cell, DoorProps> doorProps;  // keyed by the first cell of a door run
  std::string sidecar;                  // the sidecar's text, for what other parts of the tool read from it
  std::vector<WallSign> signs;

  char at(int col, int row) const;
  int width() const;
  int depth() const { return static_cast<int>(rows.size()); }
};

/// Reads floorN.txt and floorN.json of `dir`; false with `error` naming the file and line.
bool loadFloor(const std::string& dir, int number, Floor& out, std::string& error);

// The alphabet.
inline bool isWall(char c) { return c == '#'; }
inline bool isDoor(char c) { return c == 'd' || c == 'D'; }
inline bool isStair(char c) { return c == '<' || c == '>' || c == '^' || c == 'v'; }
/// The step a flight's arrow climbs along: '<' towards -x, '>' +x, '^' -z, 'v' +z.
inline Cell riseOf(char arrow) {
  switch (arrow) {
    case '<':
      return {-1, 0};
    case '>':
      return {1, 0};
    case '^':
      return {0, -1};
    default:
      return {0, 1};
  }
}
inline bool isExit(char c) { return c >= '1' && c <= '3'; }
inline bool isHideout(char c) { return c == 'w' || c == 'u'; }
/// The monsters' floor cells (monster_cast.h): a greeting candidate, a wake-up volume, the girl's scare, a
/// wanderer.
inline bool isMonsterCell(char c) { return c == 'G' || c == 'Z' || c == 'Y' || c == 'X'; }
/// Furniture (tools/building/furniture.h): b bed, t operating table and lamp, c cabinet, s shelf, e desk,
/// h chair, r trolley, p pipes, j crates, m counter, i machine. It stands on floor and is walked around.
inline bool isFurniture(char c) {
  for (char f : {'b', 't', 'c', 's', 'e', 'h', 'r', 'p', 'j', 'm', 'i'})
    if (c == f) return true;
  return false;
}
/// A cell with a floor slab a person stands on (doors, spots, exits and lamps included).
inline bool isWalkable(char c) {
  return c == '.' || c == 'P' || c == 'k' || c == 'L' || c == 'f' || isDoor(c) || isExit(c) ||
         isMonsterCell(c);
}

}  // namespace nw::building
