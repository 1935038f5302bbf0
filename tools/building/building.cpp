#include "tools/building/building.h"

#include <deque>
#include <map>
#include <set>

namespace nw::building {
namespace {

struct Node {
  int floor;
  Cell cell;
  auto operator<=>(const Node&) const = default;
};

bool passable(char c) { return isWalkable(c) || isStair(c); }

/// A cell a hideout can be left onto: floor, not a doorway.
bool floorCell(char c) { return isWalkable(c) && !isDoor(c); }

/// A cell of a room: what a person walks on within one floor while every door is shut.
bool roomCell(char c) { return floorCell(c) || isStair(c); }

// Neighbour steps in the order the plans are read for faces: towards -z, +x, +z, -x.
constexpr Cell kSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

Cell plus(Cell a, Cell d) { return {a.col + d.col, a.row + d.row}; }

/// A floor's rooms with every door shut: a label per cell (-1 outside every room) and each room's size.
struct Rooms {
  int width = 0, depth = 0;
  std::vector<int> label;
  std::vector<int> size;
  int at(Cell c) const {
    if (c.col < 0 || c.row < 0 || c.col >= width || c.row >= depth) return -1;
    return label[static_cast<size_t>(c.row * width + c.col)];
  }
};

Rooms findRooms(const Floor& f) {
  Rooms rooms;
  rooms.width = f.width();
  rooms.depth = f.depth();
  rooms.label.assign(static_cast<size_t>(rooms.width * rooms.depth), -1);
  for (int r = 0; r < rooms.depth; ++r)
    for (int c = 0; c < rooms.width; ++c) {
      if (!roomCell(f.at(c, r)) || rooms.at({c, r}) >= 0) continue;
      const int id = static_cast<int>(rooms.size.size());
      rooms.size.push_back(0);
      std::deque<Cell> todo{{c, r}};
      rooms.label[static_cast<size_t>(r * rooms.width + c)] = id;
      while (!todo.empty()) {
        Cell k = todo.front();
        todo.pop_front();
        ++rooms.size.back();
        for (Cell d : kSteps) {
          Cell n = plus(k, d);
          if (!roomCell(f.at(n.col, n.row)) || rooms.at(n) >= 0) continue;
          rooms.label[static_cast<size_t>(n.row * rooms.width + n.col)] = id;
          todo.push_back(n);
        }
      }
    }
  return rooms;
}

/// The cells a door joins: on its -z (or -x) side, then on its +z (or +x) side.
std::pair<Cell, Cell> sidesOf(const Door& d) {
  const Cell c = d.cells.front();
  if (d.passageAlongZ) return {{c.col, c.row - 1}, {c.col, c.row + 1}};
  return {{c.col - 1, c.row}, {c.col + 1, c.row}};
}

/// Works out which side of each door of floor `fl` is the room. The floor's corridor is the room with the
/// most doors (between equals the larger); the room side of a door is the one more doors away from the
/// corridor, between equals the smaller room, and between equals the +z (or +x) side.
void roomSides(Building& b, int fl, const Rooms& rooms) {
  const size_t n = rooms.size.size();
  if (n == 0) return;
  std::vector<int> doorCount(n, 0);
  std::vector<std::vector<int>> links(n);
  for (const Door& d : b.doors) {
    if (d.floor != fl) continue;
    auto [a, z] = sidesOf(d);
    const int ra = rooms.at(a), rz = rooms.at(z);
    if (ra >= 0) ++doorCount[static_cast<size_t>(ra)];
    if (rz >= 0 && rz != ra) ++doorCount[static_cast<size_t>(rz)];
    if (ra >= 0 && rz >= 0 && ra != rz) {
      links[static_cast<size_t>(ra)].push_back(rz);
      links[static_cast<size_t>(rz)].push_back(ra);
    }
  }
  size_t corridor = 0;
  for (size_t i = 1; i < n; ++i)
    if (doorCount[i] > doorCount[corridor] ||
        (doorCount[i] == doorCount[corridor] && rooms.size[i] > rooms.size[corridor]))
      corridor = i;
  // Doors away from the corridor; rooms it cannot reach through this floor's doors count as furthest.
  constexpr int kFar = 1 << 20;
  std::vector<int> hops(n, kFar);
  hops[corridor] = 0;
  std::deque<size_t> todo{corridor};
  while (!todo.empty()) {
    size_t r = todo.front();
    todo.pop_front();
    for (int m : links[r])
      if (hops[static_cast<size_t>(m)] == kFar) {
        hops[static_cast<size_t>(m)] = hops[r] + 1;
        todo.push_back(static_cast<size_t>(m));
      }
  }
  // How much of a room a side is: further from the corridor, then smaller. No room at all is the least.
  auto roomness = [&](int r) {
    if (r < 0) return std::pair{-1, 0};
    return std::pair{hops[static_cast<size_t>(r)], -rooms.size[static_cast<size_t>(r)]};
  };
  for (Door& d : b.doors) {
    if (d.floor != fl) continue;
    auto [a, z] = sidesOf(d);
    d.roomSide = roomness(rooms.at(z)) >= roomness(rooms.at(a)) ? 1 : -1;
  }
}

/// The door of the room a hideout is entered from (the cell it faces) nearest by walking from there, or -1.
int nearestDoorByWalking(const Building& b, const Hideout& h) {
  const Floor& f = b.floors[static_cast<size_t>(h.floor)];
  std::map<Cell, int> doorAt;
  for (size_t i = 0; i < b.doors.size(); ++i)
    if (b.doors[i].floor == h.floor)
      for (Cell c : b.doors[i].cells) doorAt[c] = static_cast<int>(i);
  std::set<Cell> seen{h.exits.front()};
  std::deque<Cell> todo{h.exits.front()};
  // Breadth first: the first door met is the nearest; a door met from several cells of one ring is the
  // first of them in plan order of the walk.
  while (!todo.empty()) {
    Cell k = todo.front();
    todo.pop_front();
    for (Cell d : kSteps) {
      Cell m = plus(k, d);
      if (auto it = doorAt.find(m); it != doorAt.end()) {
        // Only through the doorway, not along the wall it is set in.
        if (b.doors[static_cast<size_t>(it->second)].passageAlongZ == (d.col == 0)) return it->second;
        continue;
      }
      if (roomCell(f.at(m.col, m.row)) && seen.insert(m).second) todo.push_back(m);
    }
  }
  return -1;
}

std::string cellId(const char* kind, int floor, Cell c) {
  return std::string(kind) + std::to_string(floor) + "_" + std::to_string(c.col) + "_" +
         std::to_string(c.row);
}

void findDoors(Building& b, int fl) {
  const Floor& f = b.floors[static_cast<size_t>(fl)];
  std::set<Cell> taken;
  for (int r = 0; r < f.depth(); ++r) {
    for (int c = 0; c < f.width(); ++c) {
      const char ch = f.at(c, r);
      if (!isDoor(ch) || taken.count({c, r})) continue;
      Door d;
      d.floor = fl;
      d.twoLeaves = ch == 'D';
      // A run along the row is a door in a wall running along x (people pass along z), and so on.
      bool alongRow = f.at(c + 1, r) == ch || (!(f.at(c, r + 1) == ch) && isWall(f.at(c - 1, r)));
      int dc = alongRow ? 1 : 0, dr = alongRow ? 0 : 1;
      for (Cell k{c, r}; f.at(k.col, k.row) == ch; k = {k.col + dc, k.row + dr}) {
        d.cells.push_back(k);
        taken.insert(k);
      }
      d.passageAlongZ = alongRow;
      d.id = cellId("door", fl, {c, r});
      if (auto it = f.doorProps.find({c, r}); it != f.doorProps.end()) d.props = it->second;
      b.doors.push_back(d);
    }
  }
}

}  // namespace

Point cellCentre(const Floor& f, Cell c) {
  return {static_cast<float>(f.originX + c.col) + 0.5f, f.elevation, static_cast<float>(c.row) + 0.5f};
}

bool loadBuilding(const std::string& dir, Building& b, std::string& error) {
  b = Building{};
  for (int fl = 0; fl < 3; ++fl)
    if (!loadFloor(dir, fl, b.floors[static_cast<size_t>(fl)], error)) return false;

  int starts = 0;
  for (int fl = 2; fl >= 0; --fl) {
    const Floor& f = b.floors[static_cast<size_t>(fl)];
    for (int r = 0; r < f.depth(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const char ch = f.at(c, r);
        if (ch == 'P') {
          ++starts;
          b.startFloor = fl;
          b.start = {c, r};
        } else if (ch == 'k') {
          b.spots.push_back({cellId("key", fl, {c, r}), fl, {c, r}, {}, false});
        } else if (isHideout(ch)) {
          Hideout h{cellId("hideout", fl, {c, r}), fl, {c, r}, ch == 'w', {}, -1};
          int front = 0;
          while (front < 4 && !floorCell(f.at(c + kSteps[front].col, r + kSteps[front].row))) ++front;
          if (front == 4) {
            error = "floor" + std::to_string(fl) + ".txt: the hideout at column " + std::to_string(c) +
                    ", row " + std::to_string(r) + " has no floor in front of it";
            return false;
          }
          h.exits.push_back(plus({c, r}, kSteps[front]));
          // A second way out where there is floor: behind it, or, from under a bed, beside it.
          std::vector<int> others{(front + 2) % 4};
          if (!h.withLeaves) {
            others.push_back(std::min((front + 1) % 4, (front + 3) % 4));
            others.push_back(std::max((front + 1) % 4, (front + 3) % 4));
          }
          for (int k : others) {
            Cell n = plus({c, r}, kSteps[k]);
            if (floorCell(f.at(n.col, n.row))) {
              h.exits.push_back(n);
              break;
            }
          }
          b.hideouts.push_back(h);
        }
      }
    findDoors(b, fl);
    // Exit volumes: each run of the same digit along a row joins the exit above it when they touch.
    std::set<Cell> seen;
    for (int r = 0; r < f.depth(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const char ch = f.at(c, r);
        if (!isExit(ch) || seen.count({c, r})) continue;
        Exit e{fl, ch - '0', {}};
        std::deque<Cell> todo{{c, r}};
        seen.insert({c, r});
        while (!todo.empty()) {
          Cell k = todo.front();
          todo.pop_front();
          e.cells.push_back(k);
          for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            Cell n{k.col + d.col, k.row + d.row};
            if (f.at(n.col, n.row) == ch && seen.insert(n).second) todo.push_back(n);
          }
        }
        b.exits.push_back(e);
      }
  }
  for (int fl = 0; fl < 3; ++fl) roomSides(b, fl, findRooms(b.floors[static_cast<size_t>(fl)]));
  for (Hideout& h : b.hideouts) h.nearestDoor = nearestDoorByWalking(b, h);
  if (starts != 1) {
    error = "the plans hold " + std::to_string(starts) + " player starts ('P'); exactly one is needed";
    return false;
  }

  // Which door each door cell belongs to.
  std::map<Node, int> doorAt;
  for (size_t i = 0; i < b.doors.size(); ++i)
    for (Cell c : b.doors[i].cells) doorAt[{b.doors[i].floor, c}] = static_cast<int>(i);

  // Walk from the start over every floor: cells, doors, and stair flights that reach the floor above.
  auto neighbours = [&](const Node& n) {
    std::vector<Node> out;
    const Floor& f = b.floors[static_cast<size_t>(n.floor)];
    const char here = f.at(n.cell.col, n.cell.row);
    for (Cell d : kSteps) {
      Cell m = plus(n.cell, d);
      if (passable(f.at(m.col, m.row))) out.push_back({n.floor, m});
    }
    // The top of a flight leads onto the floor above; the floor above leads back down onto it.
    if (isStair(here) && n.floor < 2) {
      Cell s = riseOf(here);
      Cell beyond{n.cell.col + s.col, n.cell.row + s.row};
      if (!isStair(f.at(beyond.col, beyond.row))) {
        const Floor& up = b.floors[static_cast<size_t>(n.floor + 1)];
        Cell m{beyond.col + f.originX - up.originX, beyond.row};
        if (passable(up.at(m.col, m.row))) out.push_back({n.floor + 1, m});
      }
    }
    if (n.floor > 0) {
      const Floor& down = b.floors[static_cast<size_t>(n.floor - 1)];
      for (Cell d : kSteps) {
        Cell m{n.cell.col + d.col + f.originX - down.originX, n.cell.row + d.row};
        const char below = down.at(m.col, m.row);
        if (!isStair(below)) continue;
        Cell s = riseOf(below);
        // Only the top cell of a flight, stepping towards this cell.
        if (m.col + s.col + down.originX - f.originX == n.cell.col && m.row + s.row == n.cell.row)
          out.push_back({n.floor - 1, m});
      }
    }
    return out;
  };

  std::map<Node, Node> parent;
  std::deque<Node> todo{{b.startFloor, b.start}};
  parent[{b.startFloor, b.start}] = {b.startFloor, b.start};
  while (!todo.empty()) {
    Node n = todo.front();
    todo.pop_front();
    for (const Node& m : neighbours(n))
      if (parent.emplace(m, n).second) todo.push_back(m);
  }
  for (KeySpot& s : b.spots) {
    Node n{s.floor, s.cell};
    if (!parent.count(n)) continue;
    s.reachable = true;
    std::vector<int> reversed;
    for (Node cur = n;; cur = parent[cur]) {
      if (auto it = doorAt.find(cur);
          it != doorAt.end() && (reversed.empty() || reversed.back() != it->second))
        reversed.push_back(it->second);
      if (parent[cur] == cur) break;
    }
    s.path.assign(reversed.rbegin(), reversed.rend());
  }
  return true;
}

}  // namespace nw::building
