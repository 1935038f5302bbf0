#include "tools/building/vis_cells.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/building/scene_json.h"
#include "tools/building/scene_parts.h"

namespace nw::building {
namespace {

/// A cell a person stands or looks around in, within one floor with every door shut; the furniture's cells
/// and the openings over a flight from below are in. Wardrobes are cells of their own (one may stand in a
/// wall between two rooms), joined to the rooms beside them by open portals.
bool spaceCell(char c) {
  return (isWalkable(c) && !isDoor(c)) || isFurniture(c) || isStair(c) || c == 'u' || c == 'o';
}

/// A rectangle of half-cells of one floor: [x0, x1) along the columns, [z0, z1) along the rows.
struct Rect {
  int floor;
  int label;
  int x0, x1, z0, z1;
  std::string id;
};

struct FloorGrid {
  int width = 0, depth = 0;  // in half cells
  std::vector<int> label;    // room per half cell, -1 for none
  std::vector<int> rect;     // rectangle per half cell, -1 for none
  std::vector<bool> alone;   // per label: a wardrobe's cell, which opens onto whatever lies beside it
  int at(const std::vector<int>& v, int x, int z) const {
    if (x < 0 || z < 0 || x >= width || z >= depth) return -1;
    return v[static_cast<size_t>(z * width + x)];
  }
};

/// Rooms as labels on the half-cell grid. A door's cells are split along its leaf plane: each half goes to
/// the room on its side (or, with nothing on one side, to the other), so the leaves sit on a cell boundary.
FloorGrid labelFloor(const Building& b, int fl) {
  const Floor& f = b.floors[static_cast<size_t>(fl)];
  FloorGrid g;
  g.width = f.width() * 2;
  g.depth = f.depth() * 2;
  g.label.assign(static_cast<size_t>(g.width * g.depth), -1);
  std::vector<int> room(static_cast<size_t>(f.width() * f.depth()), -1);
  auto roomAt = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= f.width() || r >= f.depth()) return -1;
    return room[static_cast<size_t>(r * f.width() + c)];
  };
  // The air over a flight from below is a cell of its own, open to the rooms around it: through it a floor's
  // rooms would otherwise join into one cell across the doors between them.
  int rooms = 0;
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      if (!spaceCell(f.at(c, r)) || roomAt(c, r) >= 0) continue;
      const bool air = f.at(c, r) == 'o';
      std::deque<Cell> todo{{c, r}};
      room[static_cast<size_t>(r * f.width() + c)] = rooms;
      while (!todo.empty()) {
        const Cell k = todo.front();
        todo.pop_front();
        for (Cell d : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
          const Cell n{k.col + d.col, k.row + d.row};
          if (!spaceCell(f.at(n.col, n.row)) || roomAt(n.col, n.row) >= 0 ||
              (f.at(n.col, n.row) == 'o') != air)
            continue;
          room[static_cast<size_t>(n.row * f.width() + n.col)] = rooms;
          todo.push_back(n);
        }
      }
      g.alone.push_back(air);
      ++rooms;
    }
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c)
      if (isHideout(f.at(c, r)) && roomAt(c, r) < 0) {
        room[static_cast<size_t>(r * f.width() + c)] = rooms++;
        g.alone.push_back(true);
      }
  auto set = [&](int x, int z, int l) { g.label[static_cast<size_t>(z * g.width + x)] = l; };
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c)
      if (const int l = roomAt(c, r); l >= 0)
        for (int k = 0; k < 4; ++k) set(c * 2 + (k & 1), r * 2 + (k >> 1), l);
  for (const Door& d : b.doors) {
    if (d.floor != fl) continue;
    for (Cell c : d.cells) {
      int low = d.passageAlongZ ? roomAt(c.col, c.row - 1) : roomAt(c.col - 1, c.row);
      int high = d.passageAlongZ ? roomAt(c.col, c.row + 1) : roomAt(c.col + 1, c.row);
      if (low < 0) low = high;
      if (high < 0) high = low;
      if (low < 0) continue;
      for (int k = 0; k < 4; ++k) {
        const int along = d.passageAlongZ ? (k >> 1) : (k & 1);  // 0: the -z (-x) half
        set(c.col * 2 + (k & 1), c.row * 2 + (k >> 1), along == 0 ? low : high);
      }
    }
  }
  return g;
}

/// Cuts each room into rectangles, greedily: as wide as it goes, then as deep.
void cutRectangles(int fl, FloorGrid& g, std::vector<Rect>& out) {
  g.rect.assign(g.label.size(), -1);
  for (int z = 0; z < g.depth; ++z)
    for (int x = 0; x < g.width; ++x) {
      const int l = g.at(g.label, x, z);
      if (l < 0 || g.at(g.rect, x, z) >= 0) continue;
      int x1 = x;
      while (g.at(g.label, x1, z) == l && g.at(g.rect, x1, z) < 0) ++x1;
      int z1 = z + 1;
      for (;; ++z1) {
        bool full = true;
        for (int k = x; k < x1 && full; ++k) full = g.at(g.label, k, z1) == l && g.at(g.rect, k, z1) < 0;
        if (!full) break;
      }
      const int index = static_cast<int>(out.size());
      out.push_back({fl, l, x, x1, z, z1, "cell" + std::to_string(fl) + "_" + std::to_string(index)});
      for (int k = z; k < z1; ++k)
        for (int i = x; i < x1; ++i) g.rect[static_cast<size_t>(k * g.width + i)] = index;
    }
}

struct Box {
  float x0, x1, y0, y1, z0, z1;
  void add(const Box& o) {
    x0 = std::min(x0, o.x0), x1 = std::max(x1, o.x1);
    y0 = std::min(y0, o.y0), y1 = std::max(y1, o.y1);
    z0 = std::min(z0, o.z0), z1 = std::max(z1, o.z1);
  }
};

Json placed(const std::string& name, const Box& box, Json component) {
  const float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f, cz = (box.z0 + box.z1) * 0.5f;
  component["size"] = vec(box.x1 - box.x0, box.y1 - box.y0, box.z1 - box.z0);
  return {{"name", name},
          {"id", name},
          {"transform", {{"position", vec(cx, cy, cz)}}},
          {"components", Json::array({component})}};
}

/// The door whose cells hold the plan cell (`col`, `row`) of floor `fl`, or -1.
int doorAt(const Building& b, int fl, int col, int row) {
  for (size_t i = 0; i < b.doors.size(); ++i)
    if (b.doors[i].floor == fl &&
        std::find(b.doors[i].cells.begin(), b.doors[i].cells.end(), Cell{col, row}) != b.doors[i].cells.end())
      return static_cast<int>(i);
  return -1;
}

}  // namespace

void addVisibility(const Building& b, Json& scene) {
  std::vector<Rect> rects;
  std::vector<FloorGrid> grids;
  for (int fl = 0; fl < static_cast<int>(b.floors.size()); ++fl) {
    grids.push_back(labelFloor(b, fl));
    cutRectangles(fl, grids.back(), rects);
  }
  auto boxOf = [&](const Rect& r) {
    const Floor& f = b.floors[static_cast<size_t>(r.floor)];
    return Box{f.originX + r.x0 * 0.5f,
               f.originX + r.x1 * 0.5f,
               f.elevation,
               f.elevation + f.height,
               r.z0 * 0.5f,
               r.z1 * 0.5f};
  };

  // Portals by the pair of rectangles they join and the door whose leaves shut them (-1: none); two doors
  // side by side between the same rooms give a portal each.
  struct Link {
    Box box;
    int door = -1;
  };
  std::map<std::tuple<int, int, int>, Link> links;
  auto link = [&](int a, int c, const Box& box, int door) {
    const auto [lo, hi] = std::minmax(a, c);
    auto [it, fresh] = links.try_emplace({lo, hi, door}, Link{box, door});
    if (!fresh) it->second.box.add(box);
  };
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = 0; j < rects.size(); ++j) {
      const Rect &p = rects[i], &q = rects[j];
      if (p.floor != q.floor || i == j) continue;
      const Floor& f = b.floors[static_cast<size_t>(p.floor)];
      const Box pb = boxOf(p);
      // q lies right after p along x, or along z, and they share part of that face.
      const bool alongX = p.x1 == q.x0 && std::max(p.z0, q.z0) < std::min(p.z1, q.z1);
      const bool alongZ = p.z1 == q.z0 && std::max(p.x0, q.x0) < std::min(p.x1, q.x1);
      if (!alongX && !alongZ) continue;
      // Two rooms meet only on a door's leaf plane, which opens and shuts the portal, or at a wardrobe.
      const FloorGrid& g = grids[static_cast<size_t>(p.floor)];
      const bool free = p.label == q.label || g.alone[static_cast<size_t>(p.label)] ||
                        g.alone[static_cast<size_t>(q.label)];
      // The shared face, half a cell at a time, each half cell with the door it belongs to.
      const int from = alongX ? std::max(p.z0, q.z0) : std::max(p.x0, q.x0);
      const int to = alongX ? std::min(p.z1, q.z1) : std::min(p.x1, q.x1);
      for (int h = from; h < to; ++h) {
        const int col = alongX ? p.x1 / 2 : h / 2, row = alongX ? h / 2 : p.z1 / 2;
        const int door = free ? -1 : doorAt(b, p.floor, col, row);
        if (!free && door < 0) continue;
        Box face = pb;
        if (alongX) {
          face.x0 = face.x1 = pb.x1;
          face.z0 = h * 0.5f, face.z1 = (h + 1) * 0.5f;
        } else {
          face.z0 = face.z1 = pb.z1;
          face.x0 = h * 0.5f + f.originX, face.x1 = (h + 1) * 0.5f + f.originX;
        }
        link(static_cast<int>(i), static_cast<int>(j), face, door);
      }
    }
  // Between floors: the top of each flight and the floor above, and each opening and what lies under it.
  for (int lo = 0; lo + 1 < static_cast<int>(b.floors.size()); ++lo) {
    const Floor& f = b.floors[static_cast<size_t>(lo)];
    const Floor& up = b.floors[static_cast<size_t>(lo + 1)];
    const FloorGrid& gl = grids[static_cast<size_t>(lo)];
    const FloorGrid& gu = grids[static_cast<size_t>(lo + 1)];
    for (int r = 0; r < f.depth(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const char ch = f.at(c, r);
        if (!isStair(ch)) continue;
        const int dc = ch == '<' ? -1 : ch == '>' ? 1 : 0, dr = ch == '^' ? -1 : ch == 'v' ? 1 : 0;
        if (f.at(c + dc, r + dr) == ch) continue;
        const int uc = c + dc + f.originX - up.originX, ur = r + dr;
        const int below = gl.at(gl.rect, c * 2, r * 2);
        // The half cell of the floor above next to the flight's top edge.
        const int ux = uc * 2 + (dc < 0 ? 1 : 0), uz = ur * 2 + (dr < 0 ? 1 : 0);
        const int above = gu.at(gu.rect, ux, uz);
        if (below < 0 || above < 0) continue;
        const float x = f.originX + c + (dc > 0 ? 1.0f : dc < 0 ? 0.0f : 0.5f);
        const float z = r + (dr > 0 ? 1.0f : dr < 0 ? 0.0f : 0.5f);
        Box face{x, x, f.elevation, up.elevation + up.height, z, z};
        if (dc != 0) face.z0 = static_cast<float>(r), face.z1 = r + 1.0f;
        if (dr != 0) face.x0 = static_cast<float>(f.originX + c), face.x1 = f.originX + c + 1.0f;
        link(below, above, face, -1);
      }
    for (int r = 0; r < up.depth(); ++r)
      for (int c = 0; c < up.width(); ++c) {
        if (up.at(c, r) != 'o') continue;
        const int lc = c + up.originX - f.originX;
        const int below = gl.at(gl.rect, lc * 2, r * 2), above = gu.at(gu.rect, c * 2, r * 2);
        if (below < 0 || above < 0) continue;
        const float x0 = static_cast<float>(up.originX + c);
        link(below, above, Box{x0, x0 + 1, up.elevation, up.elevation, static_cast<float>(r), r + 1.0f}, -1);
      }
  }

  Json children = Json::array();
  for (const Rect& r : rects) children.push_back(placed(r.id, boxOf(r), {{"type", "VisCell"}}));
  std::map<int, Json> doorPortals;
  int count = 0;
  for (const auto& [key, l] : links) {
    const std::string id = (l.door >= 0 ? b.doors[static_cast<size_t>(l.door)].id + "_" : std::string()) +
                           "portal" + std::to_string(count++);
    Json portal = {{"type", "VisPortal"},
                   {"cellA", "@" + rects[static_cast<size_t>(std::get<0>(key))].id},
                   {"cellB", "@" + rects[static_cast<size_t>(std::get<1>(key))].id}};
    if (l.door >= 0) {
      portal["open"] = false;
      doorPortals[l.door].push_back("@" + id);
    }
    children.push_back(placed(id, l.box, portal));
  }
  Json& objects = scene["objects"];
  for (size_t i = 0; i < b.doors.size(); ++i) {
    const Door& d = b.doors[i];
    Json* door = findObject(objects, d.id);
    if (!door) continue;
    for (Json& c : (*door)["components"])
      if (c.value("type", std::string()) == "DoorScript" && doorPortals.count(static_cast<int>(i)))
        c["portals"] = doorPortals[static_cast<int>(i)];
  }
  objects.push_back({{"name", "Visibility"}, {"children", children}});
}

}  // namespace nw::building
