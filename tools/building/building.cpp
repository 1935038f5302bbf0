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

Cell stepOf(char arrow) {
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
          Hideout h{cellId("hideout", fl, {c, r}), fl, {c, r}, ch == 'w', {}};
          for (Cell d : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
            Cell n{c + d.col, r + d.row};
            if (isWalkable(f.at(n.col, n.row)) && !isDoor(f.at(n.col, n.row))) h.exits.push_back(n);
          }
          if (h.exits.empty()) {
            error = "floor" + std::to_string(fl) + ".txt: the hideout at column " + std::to_string(c) +
                    ", row " + std::to_string(r) + " has no floor in front of it";
            return false;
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
    for (Cell d : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
      Cell m{n.cell.col + d.col, n.cell.row + d.row};
      if (passable(f.at(m.col, m.row))) out.push_back({n.floor, m});
    }
    // The top of a flight leads onto the floor above; the floor above leads back down onto it.
    if (isStair(here) && n.floor < 2) {
      Cell s = stepOf(here);
      Cell beyond{n.cell.col + s.col, n.cell.row + s.row};
      if (!isStair(f.at(beyond.col, beyond.row))) {
        const Floor& up = b.floors[static_cast<size_t>(n.floor + 1)];
        Cell m{beyond.col + f.originX - up.originX, beyond.row};
        if (passable(up.at(m.col, m.row))) out.push_back({n.floor + 1, m});
      }
    }
    if (n.floor > 0) {
      const Floor& down = b.floors[static_cast<size_t>(n.floor - 1)];
      for (Cell d : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
        Cell m{n.cell.col + d.col + f.originX - down.originX, n.cell.row + d.row};
        const char below = down.at(m.col, m.row);
        if (!isStair(below)) continue;
        Cell s = stepOf(below);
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
