#pragma once
// What the floor plans describe, as the scene is made of it: doors, key spots, hideouts, exits, lamps,
// stairs, and the doors walked through from the operating room to each key spot.

#include <array>
#include <string>
#include <vector>

#include "tools/building/plan.h"

namespace nw::building {

struct Door {
  std::string id;  // "door2_23_7": floor and first cell
  int floor = 0;
  std::vector<Cell> cells;
  bool passageAlongZ = true;  // the door sits in a wall running along x
  bool twoLeaves = false;
  DoorProps props;
  /// Which side is the room (the other the corridor): +1 towards +z (a passage along z) or +x, -1 the other
  /// way. The room side lies further from the floor's corridor, counted in doors; see roomSides().
  int roomSide = 1;
};

struct KeySpot {
  std::string id;
  int floor = 0;
  Cell cell;
  /// Doors passed from the operating room, in walking order (indexes into Building::doors).
  std::vector<int> path;
  bool reachable = false;
};

struct Hideout {
  std::string id;
  int floor = 0;
  Cell cell;
  bool withLeaves = true;
  /// The floor cells it is left onto: first the one it faces, then at most one more: the cell behind it
  /// when that is floor, else, for a bed, a floor cell beside it. A wardrobe's sides are closed.
  std::vector<Cell> exits;
  /// The door of its own room, the one it is entered from (in front of it, where its volume is), nearest by
  /// walking from its front: an index into Building::doors; -1 when that room has no door.
  int nearestDoor = -1;
};

struct Exit {
  int floor = 0;
  int level = 1;
  std::vector<Cell> cells;
};

struct Building {
  std::array<Floor, 3> floors;  // by floor number
  std::vector<Door> doors;
  std::vector<KeySpot> spots;
  std::vector<Hideout> hideouts;
  std::vector<Exit> exits;
  int startFloor = 2;
  Cell start;
};

/// Reads the three floors of `dir` and works out doors, spots, hideouts, exits and the key spots' paths.
bool loadBuilding(const std::string& dir, Building& out, std::string& error);

/// World position of the centre of a cell's floor.
struct Point {
  float x, y, z;
};
Point cellCentre(const Floor& f, Cell c);

}  // namespace nw::building
