#include "tools/building/furniture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nw::building {
namespace {

Json part(const std::string& name, float x, float y, float z, float sx, float sy, float sz, const Json& mat) {
  return {{"name", name},
          {"transform", {{"position", vec(x, y, z)}}},
          {"components",
           Json::array({{{"type", "MeshRenderer"}, {"material", mat}, {"size", vec(sx, sy, sz)}}})}};
}

Json metal() { return material("#7c7f80", "metal"); }
Json darkMetal() { return material("#4a4d4f", "metal"); }
Json wood() { return material("#6b4c33", "wood"); }
Json cloth() { return material("#b9b8ae", "plaster"); }
Json pale() { return material("#8fa39a", "plaster"); }
Json grime() { return material("#6d6552", "grime"); }

struct Kind {
  char letter;
  const char* name;
  bool run;         // consecutive cells of the letter make one piece
  float surface;    // height a key can lie at, 0 for none
  float w, h, d;    // solid box of one cell's piece: across, up, front to back (a run stretches w)
  bool wallBacked;  // pushed back against the wall behind it
};

constexpr Kind kKinds[] = {
    {'b', "Bed", true, 0.64f, 0.9f, 0.65f, 0.0f, true},     // d: the run's length
    {'t', "Table", true, 0.98f, 0.0f, 1.0f, 0.7f, false},   // w: the run's length
    {'c', "Cabinet", false, 0, 0.9f, 1.9f, 0.5f, true},     //
    {'s', "Shelf", false, 1.13f, 0.95f, 2.0f, 0.4f, true},  //
    {'e', "Desk", true, 0.78f, 0.0f, 0.78f, 0.6f, true},    //
    {'h', "Chair", false, 0, 0.45f, 0.95f, 0.45f, false},   //
    {'r', "Trolley", false, 0.9f, 0.8f, 0.95f, 0.5f, false},
    {'p', "Pipes", false, 0, 0.9f, 3.0f, 0.3f, true},  //
    {'j', "Crates", false, 1.3f, 0.8f, 1.3f, 0.8f, false},
    {'m', "Counter", true, 1.05f, 0.0f, 1.05f, 0.7f, true},  //
    {'i', "Machine", false, 0, 0.9f, 1.6f, 0.8f, true},
};

const Kind* kindOf(char c) {
  for (const Kind& k : kKinds)
    if (k.letter == c) return &k;
  return nullptr;
}

constexpr Cell kSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
/// The yaw that turns a piece's back (its -z) towards step `i` of kSteps.
constexpr float kBackYaw[4] = {0, 270, 180, 90};

/// The drawn parts of a piece, in its own space: origin on the floor at the footprint's centre, +z its front.
Json parts(const Kind& k, float len, float height) {
  Json p = Json::array();
  // Few parts a piece: every drawn box costs the frame.
  switch (k.letter) {
    case 'b':  // a hospital bed, its head at -z
      p.push_back(part("Frame", 0, 0.3f, 0, 0.9f, 0.36f, len - 0.1f, darkMetal()));
      p.push_back(part("Mattress", 0, 0.56f, 0.02f, 0.84f, 0.16f, len - 0.18f, cloth()));
      p.push_back(part("Pillow", 0, 0.68f, -(len * 0.5f - 0.3f), 0.6f, 0.1f, 0.32f, cloth()));
      p.push_back(part("Head", 0, 0.55f, -(len * 0.5f - 0.06f), 0.9f, 1.0f, 0.05f, metal()));
      break;
    case 't':  // an operating table under its lamp, which hangs from the ceiling
      p.push_back(part("Top", 0, 0.92f, 0, len - 0.2f, 0.08f, 0.7f, metal()));
      p.push_back(part("Pad", 0, 0.98f, 0, len - 0.3f, 0.05f, 0.6f, pale()));
      p.push_back(part("Column", 0, 0.45f, 0, 0.3f, 0.88f, 0.3f, darkMetal()));
      p.push_back(part("LampArm", 0, height - 0.35f, 0, 0.05f, 0.7f, 0.05f, darkMetal()));
      // The lamp glows; the room's light comes from its ceiling lamps.
      p.push_back(
          part("Lamp", 0, height - 0.75f, 0, 0.8f, 0.1f, 0.8f, material("#e8e6d8", "metal", "#b8b4a0")));
      break;
    case 'c':
      p.push_back(part("Body", 0, 0.95f, 0, 0.9f, 1.9f, 0.5f, darkMetal()));
      // The seam between its two doors, with their handles.
      p.push_back(part("Seam", 0, 1.0f, 0.26f, 0.2f, 0.22f, 0.03f, metal()));
      break;
    case 's':
      for (float x : {-0.455f, 0.455f}) p.push_back(part("Upright", x, 1.0f, 0, 0.04f, 2.0f, 0.4f, metal()));
      for (float y : {0.35f, 1.1f, 1.98f}) p.push_back(part("Board", 0, y, 0, 0.9f, 0.03f, 0.4f, metal()));
      p.push_back(part("Box", -0.2f, 0.53f, 0, 0.35f, 0.33f, 0.3f, grime()));
      p.push_back(part("Box", 0.15f, 1.28f, 0.02f, 0.45f, 0.33f, 0.3f, wood()));
      break;
    case 'e':
      p.push_back(part("Top", 0, 0.755f, 0, len, 0.05f, 0.6f, wood()));
      for (float x : {-(len * 0.5f - 0.03f), len * 0.5f - 0.03f})
        p.push_back(part("Side", x, 0.365f, 0, 0.04f, 0.73f, 0.56f, wood()));
      p.push_back(part("Drawers", len * 0.5f - 0.25f, 0.45f, 0, 0.4f, 0.5f, 0.55f, wood()));
      break;
    case 'h':
      p.push_back(part("Seat", 0, 0.45f, 0, 0.45f, 0.05f, 0.45f, wood()));
      p.push_back(part("Back", 0, 0.72f, -0.2f, 0.45f, 0.5f, 0.04f, wood()));
      for (float x : {-0.2f, 0.2f}) p.push_back(part("Legs", x, 0.22f, 0, 0.04f, 0.44f, 0.42f, darkMetal()));
      break;
    case 'r':
      for (float y : {0.3f, 0.88f}) p.push_back(part("Tray", 0, y, 0, 0.8f, 0.03f, 0.5f, metal()));
      for (float x : {-0.38f, 0.38f}) p.push_back(part("Side", x, 0.47f, 0, 0.03f, 0.9f, 0.46f, metal()));
      break;
    case 'p':
      for (float x : {-0.25f, 0.2f})
        p.push_back(part("Pipe", x, height * 0.5f, 0, 0.14f, height, 0.14f, grime()));
      p.push_back(part("Run", 0, height - 0.3f, 0.05f, 1.0f, 0.16f, 0.16f, darkMetal()));
      p.push_back(part("Valve", 0, 1.3f, 0.1f, 0.26f, 0.26f, 0.04f, material("#7a2a20", "metal")));
      break;
    case 'j':
      p.push_back(part("Crate", 0, 0.4f, 0, 0.8f, 0.8f, 0.8f, wood()));
      p.push_back(part("Crate", 0.08f, 1.05f, -0.05f, 0.55f, 0.5f, 0.55f, wood()));
      break;
    case 'm':
      p.push_back(part("Body", 0, 0.5f, 0.02f, len, 1.0f, 0.56f, wood()));
      p.push_back(part("Top", 0, 1.025f, 0, len + 0.04f, 0.05f, 0.7f, material("#3e3a34", "wood")));
      break;
    case 'i':
      p.push_back(part("Body", 0, 0.8f, 0, 0.9f, 1.6f, 0.8f, darkMetal()));
      p.push_back(part("Gauge", -0.2f, 1.3f, 0.41f, 0.2f, 0.2f, 0.02f, material("#c8c2a8", "metal")));
      p.push_back(
          part("Flue", 0.2f, 1.6f + (height - 1.6f) * 0.5f, -0.1f, 0.18f, height - 1.6f, 0.18f, grime()));
      break;
  }
  return p;
}

}  // namespace

std::vector<PieceBox> furniturePieces(const Floor& f) {
  std::vector<PieceBox> out;
  std::set<Cell> taken;
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      const char ch = f.at(c, r);
      const Kind* k = kindOf(ch);
      if (!k || taken.count({c, r})) continue;
      PieceBox p;
      p.letter = ch;
      p.surface = k->surface;
      // A run along the row, else down the column.
      Cell step{0, 0};
      if (k->run) step = f.at(c + 1, r) == ch ? Cell{1, 0} : f.at(c, r + 1) == ch ? Cell{0, 1} : Cell{0, 0};
      for (Cell q{c, r};; q = {q.col + step.col, q.row + step.row}) {
        p.cells.push_back(q);
        taken.insert(q);
        if ((step.col == 0 && step.row == 0) || f.at(q.col + step.col, q.row + step.row) != ch) break;
      }
      const float len = static_cast<float>(p.cells.size());
      const Point a = cellCentre(f, p.cells.front()), z = cellCentre(f, p.cells.back());
      p.centre = {(a.x + z.x) * 0.5f, f.elevation, (a.z + z.z) * 0.5f};
      p.length = len;
      // The piece's back to the first wall beside it; a bed's head to the wall at the end of its run.
      int back = -1;
      for (int i = 0; i < 4 && back < 0; ++i) {
        const Cell s = kSteps[i];
        const bool alongRun = (s.col != 0 && step.col != 0) || (s.row != 0 && step.row != 0);
        if (ch == 'b' ? (step.col == 0 && step.row == 0) || alongRun : !alongRun) {
          const Cell n = s.col < 0 || s.row < 0 ? p.cells.front() : p.cells.back();
          if (isWall(f.at(n.col + s.col, n.row + s.row))) back = i;
        }
      }
      float w = k->w, d = k->d;
      if (ch == 'b')
        d = len;
      else if (k->run)
        w = len;
      if (back < 0) {
        // Standing free: a run lies along its cells (a bed's length along them), a single piece faces +z.
        const bool runAlongX = step.col != 0;
        p.yaw = ch == 'b' ? (runAlongX ? 90.0f : 0.0f) : (step.row != 0 ? 90.0f : 0.0f);
      } else {
        p.yaw = kBackYaw[back];
        if (k->wallBacked) {
          // Pushed back until it touches the wall's face.
          const float gap = (ch == 'b' ? 0.5f * len : 0.5f) - d * 0.5f - 0.02f;
          p.centre.x += kSteps[back].col * gap;
          p.centre.z += kSteps[back].row * gap;
        }
      }
      const bool turned = std::fmod(p.yaw, 180.0f) != 0;
      const float hx = (turned ? d : w) * 0.5f, hz = (turned ? w : d) * 0.5f;
      p.minX = p.centre.x - hx, p.maxX = p.centre.x + hx;
      p.minZ = p.centre.z - hz, p.maxZ = p.centre.z + hz;
      p.top = f.elevation + (ch == 'p' ? f.height : k->h);
      p.name = std::string(k->name) + "_" + std::to_string(r) + "_" + std::to_string(c);
      out.push_back(p);
    }
  return out;
}

Json furniture(const Floor& f) {
  Json children = Json::array();
  for (const PieceBox& p : furniturePieces(f)) {
    const Kind& k = *kindOf(p.letter);
    const bool turned = std::fmod(p.yaw, 180.0f) != 0;
    const float sx = turned ? p.maxZ - p.minZ : p.maxX - p.minX;
    const float sz = turned ? p.maxX - p.minX : p.maxZ - p.minZ;
    const float sy = p.top - f.elevation;
    const Json size = vec(sx, sy, sz), centre = vec(0, sy * 0.5f, 0);
    children.push_back(
        {{"name", p.name},
         {"transform",
          {{"position", vec(p.centre.x, p.centre.y, p.centre.z)}, {"rotation", vec(0, p.yaw, 0)}}},
         {"components",
          Json::array({{{"type", "BoxCollider"}, {"center", centre}, {"size", size}},
                       {{"type", "NavSurface"}, {"kind", "Blocker"}, {"center", centre}, {"size", size}}})},
         {"children", parts(k, p.length, f.height)}});
  }
  return {{"name", "Furniture"}, {"children", children}};
}

std::optional<Point> keyRest(const Floor& f, const std::vector<PieceBox>& pieces, Cell spot) {
  const Point c = cellCentre(f, spot);
  for (Cell s : kSteps) {
    const Cell n{spot.col + s.col, spot.row + s.row};
    for (const PieceBox& p : pieces) {
      if (p.surface <= 0 || std::find(p.cells.begin(), p.cells.end(), n) == p.cells.end()) continue;
      constexpr float kInset = 0.15f;
      return Point{std::clamp(c.x, p.minX + kInset, p.maxX - kInset), f.elevation + p.surface + 0.04f,
                   std::clamp(c.z, p.minZ + kInset, p.maxZ - kInset)};
    }
  }
  return std::nullopt;
}

}  // namespace nw::building
