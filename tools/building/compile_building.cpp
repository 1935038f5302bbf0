// Compiles the building's floor plans into the building scene file and the floors' map pictures.
//
//   nightward-building --plans content/building --out BUILD/content-gen
//
// writes OUT/scenes/building.json and OUT/maps/floorN.png (one pixel block per cell).

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/building/building.h"
#include "tools/building/furniture.h"
#include "tools/building/lighting.h"
#include "tools/building/monster_cast.h"
#include "tools/building/scene_parts.h"
#include "tools/building/signs.h"
#include "tools/building/stair_well.h"
#include "tools/building/vis_cells.h"

namespace nw::building {
namespace {

namespace fs = std::filesystem;

constexpr float kWallThickness = 1.0f;
constexpr float kStepRise = 0.25f;
constexpr float kCeiling = 0.02f;
// A door's inner volumes ("DoorIn", "DoorOut") lie this far from the door's middle on either side, this deep.
constexpr float kInnerVolumeOffset = 0.75f;
constexpr float kInnerVolumeDepth = 0.5f;
// The doorway's polygons reach 0.6 m to each side of the door's middle: a monster's path cut at a closed door
// ends there, inside the inner volume of its side (0.5 to 1 m out) and the "Door" volume (1.5 m out).
constexpr float kDoorwayDepth = 1.2f;

/// Runs of cells along each row that pass `test`, as (row, first column, length).
template <typename F>
std::vector<std::array<int, 3>> rowRuns(const Floor& f, F test) {
  std::vector<std::array<int, 3>> runs;
  for (int r = 0; r < f.depth(); ++r) {
    for (int c = 0; c < f.width();) {
      if (!test(f.at(c, r))) {
        ++c;
        continue;
      }
      int start = c;
      while (c < f.width() && test(f.at(c, r))) ++c;
      runs.push_back({r, start, c - start});
    }
  }
  return runs;
}

Json geometry(const Floor& f) {
  Json children = Json::array();
  const float y0 = f.elevation;
  const float top = y0 + f.height;
  auto name = [&](const char* kind, const std::array<int, 3>& run) {
    return std::string(kind) + "_" + std::to_string(run[0]) + "_" + std::to_string(run[1]);
  };
  for (const auto& run : rowRuns(f, isWall)) {
    float cx = static_cast<float>(f.originX + run[1]) + run[2] * 0.5f;
    children.push_back(solidBox(name("Wall", run), cx, y0 + f.height * 0.5f, run[0] + 0.5f,
                                static_cast<float>(run[2]), f.height, kWallThickness, "Blocker",
                                material("#6b6a62", "plaster")));
  }
  auto slabbed = [](char c) { return isWalkable(c) || isHideout(c) || isFurniture(c); };
  for (const auto& run : rowRuns(f, slabbed)) {
    float cx = static_cast<float>(f.originX + run[1]) + run[2] * 0.5f;
    children.push_back(solidBox(name("Floor", run), cx, y0 - kSlab * 0.5f, run[0] + 0.5f,
                                static_cast<float>(run[2]), kSlab, 1, "Walkable",
                                material("#4a4a46", "tiles")));
    // The ceiling is only drawn, a thin panel under the slab of the floor above (which stands on its own).
    children.push_back(
        {{"name", name("Ceiling", run)},
         {"transform", {{"position", vec(cx, top - kSlab - kCeiling * 0.5f, run[0] + 0.5f)}}},
         {"components", Json::array({{{"type", "MeshRenderer"},
                                      {"material", material("#3a3936", "plaster")},
                                      {"size", vec(static_cast<float>(run[2]), kCeiling, 1)}}})}});
  }
  // Stair flights: two steps a cell, each a solid block from the floor up to its tread.
  for (int r = 0; r < f.depth(); ++r) {
    for (int c = 0; c < f.width(); ++c) {
      const char ch = f.at(c, r);
      if (!isStair(ch)) continue;
      // How many stair cells lie behind this one (against the rise): the steps below it.
      int dc = ch == '<' ? 1 : ch == '>' ? -1 : 0, dr = ch == '^' ? 1 : ch == 'v' ? -1 : 0;
      int behind = 0;
      while (f.at(c + dc * (behind + 1), r + dr * (behind + 1)) == ch) ++behind;
      for (int s = 0; s < 2; ++s) {
        int stepIndex = behind * 2 + s + 1;  // 1 at the bottom
        float rise = kStepRise * stepIndex;
        // Along the rise, the cell's first half holds the lower step.
        float along = (s == 0 ? -0.25f : 0.25f);
        float cx = f.originX + c + 0.5f - dc * along;
        float cz = r + 0.5f - dr * along;
        float sx = dc != 0 ? 0.5f : 1.0f, sz = dr != 0 ? 0.5f : 1.0f;
        children.push_back(
            solidBox("Step_" + std::to_string(r) + "_" + std::to_string(c) + "_" + std::to_string(s), cx,
                     f.elevation + rise * 0.5f, cz, sx, rise, sz, "Walkable", material("#55534c", "tiles")));
      }
    }
  }
  return children;
}

Json door(const Building& b, const Door& d) {
  const Floor& f = b.floors[static_cast<size_t>(d.floor)];
  const float width = static_cast<float>(d.cells.size());
  Point p0 = cellCentre(f, d.cells.front());
  Point p1 = cellCentre(f, d.cells.back());
  const float cx = (p0.x + p1.x) * 0.5f, cz = (p0.z + p1.z) * 0.5f;
  // Closed leaves lie across the opening, along the door's local x; its local +z points out of the room,
  // into the corridor, and the leaves open towards -z, into the room.
  const float yaw = d.passageAlongZ ? (d.roomSide > 0 ? 180.0f : 0.0f) : (d.roomSide > 0 ? 270.0f : 90.0f);
  const float half = width * 0.5f;
  const float leafWidth = d.twoLeaves ? half : width;
  const Json leafMat = material("#5a3f2a", "wood");
  auto leaf = [&](const char* name, float hingeOffset, float direction) {
    // The hinge sits at the opening's edge; the leaf reaches across from it (direction +1 or -1 along x).
    return Json{
        {"name", name},
        {"id", d.id + "_" + name},
        {"transform", {{"position", vec(hingeOffset, 0, 0)}, {"rotation", vec(0, 0, 0)}}},
        {"components",
         Json::array(
             {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
              {{"type", "AudioSource"}, {"spatialBlend", 1}, {"minDistance", 2}, {"maxDistance", 25}}})},
        {"children",
         Json::array(
             {{{"name", std::string(name) + "Panel"},
               {"transform", {{"position", vec(direction * leafWidth * 0.5f, 1.05f, 0)}}},
               {"components",
                Json::array(
                    {{{"type", "MeshRenderer"}, {"material", leafMat}, {"size", vec(leafWidth, 2.1f, 0.08f)}},
                     {{"type", "BoxCollider"}, {"size", vec(leafWidth, 2.1f, 0.08f)}}})}}})}};
  };
  Json leaves = Json::array();
  Json script = {{"type", "DoorScript"}};
  if (d.twoLeaves) {
    leaves.push_back(leaf("LeafNegative", half, -1));
    leaves.push_back(leaf("LeafPositive", -half, 1));
    script["doorNegative"] = "@" + d.id + "_LeafNegative";
    script["doorPositive"] = "@" + d.id + "_LeafPositive";
  } else {
    leaves.push_back(leaf("LeafPositive", -half, 1));
    script["doorPositive"] = "@" + d.id + "_LeafPositive";
  }
  script["doorway"] = "@" + d.id;
  if (d.props.floorDoor) script["floorDoor"] = true;
  if (d.props.gameDoor) script["gameDoor"] = true;
  // The approach volumes are the door's own children (the monsters tell which door they belong to by their
  // parent), "DoorIn" in the room and "DoorOut" in the corridor.
  auto volume = [&](const char* name, const char* tag, float offset, float depth) {
    return Json{
        {"name", name},
        {"tag", tag},
        {"layer", kIgnoreRaycast},
        {"transform", {{"position", vec(0, 1, offset)}}},
        {"components",
         Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(width, 2, depth)}}})}};
  };
  return {
      {"name", d.id},
      {"id", d.id},
      {"tag", "Door"},
      {"layer", kIgnoreRaycast},
      {"transform", {{"position", vec(cx, f.elevation, cz)}, {"rotation", vec(0, yaw, 0)}}},
      {"components",
       Json::array(
           {script,
            {{"type", "BoxCollider"},
             {"isTrigger", true},
             {"center", vec(0, 1, 0)},
             {"size", vec(width, 2, 3)}},
            {{"type", "NavDoorway"}, {"center", vec(0, 0.5f, 0)}, {"size", vec(width, 2, kDoorwayDepth)}}})},
      {"children", Json::array({{{"name", "Frame"}, {"children", leaves}},
                                volume("DoorIn", "DoorIn", -kInnerVolumeOffset, kInnerVolumeDepth),
                                volume("DoorOut", "DoorOut", kInnerVolumeOffset, kInnerVolumeDepth)})}};
}

Json keySpot(const Building& b, const KeySpot& s) {
  const Floor& f = b.floors[static_cast<size_t>(s.floor)];
  const Point stand = cellCentre(f, s.cell);
  Json path = Json::array();
  for (int i : s.path) path.push_back("@" + b.doors[static_cast<size_t>(i)].id);
  // The key lies on the surface beside its cell, if there is one; the volume stays over the cell the player
  // stands on to take it.
  const Point volume{stand.x, stand.y + 0.9f, stand.z};
  const Point key = keyRest(f, furniturePieces(f), s.cell).value_or(volume);
  return {{"name", s.id},
          {"id", s.id},
          {"tag", "Key"},
          {"layer", kIgnoreRaycast},
          {"transform", {{"position", vec(key.x, key.y, key.z)}}},
          {"components", Json::array({{{"type", "KeyScript"}, {"pathFromOperatingRoom", path}},
                                      {{"type", "BoxCollider"},
                                       {"isTrigger", true},
                                       {"center", vec(volume.x - key.x, volume.y - key.y, volume.z - key.z)},
                                       {"size", vec(1.6f, 1.8f, 1.6f)}}})}};
}

Json exitVolume(const Building& b, const Exit& e) {
  const Floor& f = b.floors[static_cast<size_t>(e.floor)];
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (Cell c : e.cells) {
    Point p = cellCentre(f, c);
    minX = std::min(minX, p.x - 0.5f), maxX = std::max(maxX, p.x + 0.5f);
    minZ = std::min(minZ, p.z - 0.5f), maxZ = std::max(maxZ, p.z + 0.5f);
  }
  const std::string tag = "Level" + std::to_string(e.level) + "Complete";
  return {
      {"name", tag},
      {"tag", tag},
      {"layer", kIgnoreRaycast},
      {"transform", {{"position", vec((minX + maxX) * 0.5f, f.elevation + 1, (minZ + maxZ) * 0.5f)}}},
      {"components",
       Json::array(
           {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(maxX - minX, 2, maxZ - minZ)}}})}};
}

Json lamp(int floor, const Floor& f, Cell c) {
  Point p = cellCentre(f, c);
  const std::string id =
      "lamp" + std::to_string(floor) + "_" + std::to_string(c.col) + "_" + std::to_string(c.row);
  return {{"name", id},
          {"id", id},
          {"transform", {{"position", vec(p.x, f.elevation + f.height - kSlab - 0.1f, p.z)}}},
          {"components", Json::array({{{"type", "MeshRenderer"},
                                       {"material", material("#d8d0a0", "metal", "#c8b878")},
                                       {"size", vec(0.5f, 0.1f, 0.5f)}},
                                      {{"type", "Light"},
                                       {"lightType", "Point"},
                                       {"color", "#e8dcb0"},
                                       {"intensity", 1.1f},
                                       {"range", 7}},
                                      {{"type", "LampLight"},
                                       {"targetLight", "@" + id},
                                       {"lampRenderer", "@" + id},
                                       {"lampOn", material("#d8d0a0", "metal", "#c8b878")},
                                       {"lampOff", material("#5a5850", "metal", "#000000")}},
                                      {{"type", "AudioSource"},
                                       {"clip", "lamp_buzz"},
                                       {"loop", true},
                                       {"playOnAwake", true},
                                       {"volume", 0.15f},
                                       {"spatialBlend", 1},
                                       {"maxDistance", 6},
                                       {"bus", "Ambience"}}})}};
}

Json fan(const Floor& f, Cell c) {
  Point p = cellCentre(f, c);
  auto blade = [](float yaw) {
    return Json{{"name", "Blade"},
                {"transform", {{"rotation", vec(0, yaw, 0)}}},
                {"components", Json::array({{{"type", "MeshRenderer"},
                                             {"material", material("#3c3a36", "metal")},
                                             {"center", vec(0.45f, 0, 0)},
                                             {"size", vec(0.9f, 0.02f, 0.15f)}}})}};
  };
  return {{"name", "Fan_" + std::to_string(c.row) + "_" + std::to_string(c.col)},
          {"transform", {{"position", vec(p.x, f.elevation + f.height - kSlab - 0.25f, p.z)}}},
          {"components", Json::array({{{"type", "SlowRotation"}}})},
          {"children", Json::array({blade(0), blade(120), blade(240)})}};
}

/// Where a flight ends on a floor, a volume telling the player's triggers which floor lies beyond.
Json floorVolume(const Floor& f, Cell c, int floorBeyond) {
  Point p = cellCentre(f, c);
  Json t = {{"type", "FloorTrigger"}};
  t["floor" + std::to_string(floorBeyond)] = true;
  return {{"name", "FloorTrigger_" + std::to_string(c.row) + "_" + std::to_string(c.col)},
          {"tag", "Floor"},
          {"layer", kIgnoreRaycast},
          {"transform", {{"position", vec(p.x, f.elevation + 1, p.z)}}},
          {"components",
           Json::array({t, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(1, 2, 1)}}})}};
}

/// A room's unseen noise: one of the ambient clips, once, soon after the level starts.
Json ambience(const Floor& f, Cell c) {
  Point p = cellCentre(f, c);
  const std::string id =
      "ambience_" + std::to_string(f.number) + "_" + std::to_string(c.col) + "_" + std::to_string(c.row);
  return {
      {"name", id},
      {"id", id},
      {"transform", {{"position", vec(p.x, f.elevation + 2, p.z)}}},
      {"components",
       Json::array({{{"type", "AudioSource"}, {"spatialBlend", 1}, {"maxDistance", 12}, {"bus", "Ambience"}},
                    {{"type", "RandomSound"},
                     {"snd", "@" + id},
                     {"sounds", Json::array({"ambient_creak", "ambient_drip", "ambient_knock"})}}})}};
}

/// A waypoint of a hideout path, placed in the hideout's own space (+z out of its front); the player faces
/// `yaw` degrees from the front there. A waypoint may swing one of the hideout's leaves.
Json waypoint(const std::string& name, float x, float y, float z, float yaw, float seconds,
              const std::string& leafId = {}, bool opening = false) {
  Json point = {{"type", "HideoutPoint"}, {"timeToPos", seconds}};
  if (!leafId.empty()) {
    point["hasCorrespondingDoor"] = true;
    point["correspondingDoor"] = "@" + leafId;
    // A leaf's panel reaches +x from its hinge: a negative turn swings it towards +z, out of the hideout.
    point["isPositiveTurn"] = false;
    point["isOpening"] = opening;
    point["limitOpenRotation"] = 100;
  }
  return {{"name", name},
          {"transform", {{"position", vec(x, y, z)}, {"rotation", vec(0, yaw, 0)}}},
          {"components", Json::array({point})}};
}

/// A hideout leaf hinged at the left of a face `z` metres out along `faceYaw`, in the hideout's space.
Json hideoutLeaf(const char* name, const std::string& id, float faceYaw, float z, float height) {
  Json leaf = {
      {"name", name},
      {"id", id},
      {"transform", {{"position", vec(-0.45f, 0, 0)}}},
      {"children", Json::array({{{"name", std::string(name) + "Panel"},
                                 {"transform", {{"position", vec(0.45f, height * 0.5f, 0)}}},
                                 {"components", Json::array({{{"type", "MeshRenderer"},
                                                              {"material", material("#5a4432", "wood")},
                                                              {"size", vec(0.9f, height, 0.04f)}}})}}})}};
  // The face turned so that its +z points out of the hideout: the leaf's rest rotation is its identity.
  const float rad = faceYaw * 3.14159265f / 180.0f;
  return {{"name", std::string(name) + "Face"},
          {"transform",
           {{"position", vec(std::sin(rad) * z, 0, std::cos(rad) * z)}, {"rotation", vec(0, faceYaw, 0)}}},
          {"children", Json::array({leaf})}};
}

/// One drawn box of a piece, placed in its parent's space.
Json drawnBox(const std::string& name, float x, float y, float z, Json size, const Json& mat) {
  return Json{{"name", name},
              {"transform", {{"position", vec(x, y, z)}}},
              {"components", Json::array({{{"type", "MeshRenderer"}, {"material", mat}, {"size", size}}})}};
}

/// What lies on a bed's frame of `height`, in the frame's space (its centre): mattress, pillow, head board
/// (at its back: the player slips under it from the front).
Json bedTop(float height) {
  const float top = height * 0.5f;
  return Json::array(
      {drawnBox("Mattress", 0, top + 0.06f, 0, vec(0.86f, 0.12f, 0.78f), material("#b9b8ae", "plaster")),
       drawnBox("Pillow", 0, top + 0.16f, -0.24f, vec(0.6f, 0.08f, 0.26f), material("#c9c8be", "plaster")),
       drawnBox("Head", 0, top + 0.2f, -0.41f, vec(0.9f, 0.4f, 0.04f), material("#7c7f80", "metal"))});
}

/// A bed's frame on its legs, with the mattress, pillow and head over it, in the space of the hideout's body
/// (its origin half `height` up).
Json bedFrame(float height, const Json& mat) {
  const float half = height * 0.5f;
  constexpr float kFrame = 0.1f, kLeg = 0.05f;
  auto box = [&](const std::string& name, float x, float y, float z, Json size) {
    return drawnBox(name, x, y, z, std::move(size), mat);
  };
  Json parts = bedTop(height);
  parts.push_back(box("Frame", 0, half - kFrame * 0.5f, 0, vec(0.9f, kFrame, 0.8f)));
  const float legHeight = height - kFrame;
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 ? 1.0f : -1.0f) * (0.45f - kLeg * 0.5f);
    const float z = (i / 2 ? 1.0f : -1.0f) * (0.4f - kLeg * 0.5f);
    parts.push_back(
        box("Leg" + std::to_string(i + 1), x, -half + legHeight * 0.5f, z, vec(kLeg, legHeight, kLeg)));
  }
  return parts;
}

/// A wardrobe or locker with a leaf, or a bed to lie under: its volume, its paths in and out and its
/// furniture.
Json hideout(const Building& b, const Hideout& h) {
  const Floor& f = b.floors[static_cast<size_t>(h.floor)];
  Point p = cellCentre(f, h.cell);
  // The hideout faces its first exit: local +z points out of it.
  Cell front = h.exits.front();
  const float yaw = front.row < h.cell.row   ? 180.0f
                    : front.row > h.cell.row ? 0.0f
                    : front.col > h.cell.col ? 90.0f
                                             : 270.0f;
  const float inside = h.withLeaves ? 1.5f : 0.35f;  // eye height when seated
  const std::string leafId = h.id + "_leaf";
  const std::string leaf = h.withLeaves ? leafId : std::string();
  Json routeIn = {{"name", "RouteIn"},
                  {"id", h.id + "_in"},
                  {"children", Json::array({waypoint("Front", 0, 1.6f, 1.0f, 0, 0.5f, leaf, true),
                                            waypoint("Inside", 0, inside, 0, 0, 0.8f),
                                            waypoint("Shut", 0, inside, 0, 0, 0.4f, leaf, false)})}};
  Json routeOut = {{"name", "RouteOut"},
                   {"id", h.id + "_out"},
                   {"children", Json::array({waypoint("Open", 0, inside, 0, 0, 0.4f, leaf, true),
                                             waypoint("Front", 0, 1.6f, 1.0f, 0, 0.8f),
                                             waypoint("Shut", 0, 1.6f, 1.1f, 0, 0.3f, leaf, false)})}};
  Json children = Json::array({routeIn, routeOut});
  Json script = {
      {"type", "HideoutScript"}, {"routeIn", "@" + h.id + "_in"}, {"routeOut", "@" + h.id + "_out"}};
  const float height = h.withLeaves ? 2.0f : 0.6f;
  if (h.exits.size() > 1) {
    // The second way out, turned into the hideout's own space: behind it (0, -1) or beside it (+-1, 0).
    const float rad = yaw * 3.14159265f / 180.0f;
    const float dx = static_cast<float>(h.exits[1].col - h.cell.col);
    const float dz = static_cast<float>(h.exits[1].row - h.cell.row);
    const float lx = std::round(dx * std::cos(rad) - dz * std::sin(rad));
    const float lz = std::round(dx * std::sin(rad) + dz * std::cos(rad));
    const float face = std::atan2(lx, lz) * 180.0f / 3.14159265f;
    // A wardrobe is left at the back through a second leaf of its own.
    const std::string backLeaf = h.withLeaves ? h.id + "_backleaf" : std::string();
    Json alt = Json::array({waypoint("Turn", 0, inside, 0, face, 0.4f, backLeaf, true),
                            waypoint("Out", lx, 1.6f, lz, face, 0.8f)});
    if (h.withLeaves) {
      alt.push_back(waypoint("Shut", lx * 1.1f, 1.6f, lz * 1.1f, face, 0.3f, backLeaf, false));
      children.push_back(hideoutLeaf("BackLeaf", backLeaf, face, 0.48f, height));
    }
    children.push_back({{"name", "RouteOutAlt"}, {"id", h.id + "_alt"}, {"children", alt}});
    script["routeOutAlt"] = "@" + h.id + "_alt";
  }
  if (h.nearestDoor >= 0) script["nearestDoor"] = "@" + b.doors[static_cast<size_t>(h.nearestDoor)].id;
  const Json mat = material(h.withLeaves ? "#4b3a2c" : "#6a6660", h.withLeaves ? "wood" : "metal");
  // The body blocks walking; the player passes into it only along the paths. A wardrobe is one closed box;
  // a bed stands on four legs, with the space under it open, where the player lies.
  Json body = Json::array({{{"type", "NavSurface"}, {"kind", "Blocker"}, {"size", vec(0.9f, height, 0.8f)}}});
  if (h.withLeaves)
    body.push_back({{"type", "MeshRenderer"}, {"material", mat}, {"size", vec(0.9f, height, 0.8f)}});
  children.push_back(
      {{"name", "Body"}, {"transform", {{"position", vec(0, height * 0.5f, -0.05f)}}}, {"components", body}});
  if (!h.withLeaves) children.back()["children"] = bedFrame(height, mat);
  if (h.withLeaves) children.push_back(hideoutLeaf("Leaf", leafId, 0, 0.38f, height));
  return {{"name", h.id},
          {"tag", "Hideout"},
          {"layer", kIgnoreRaycast},
          {"transform", {{"position", vec(p.x, f.elevation, p.z)}, {"rotation", vec(0, yaw, 0)}}},
          {"components", Json::array({script,
                                      {{"type", "BoxCollider"},
                                       {"isTrigger", true},
                                       {"center", vec(0, 1, 1.0f)},
                                       {"size", vec(1.2f, 2, 1.2f)}}})},
          {"children", children}};
}

/// The floor's plan as a picture, 8 pixels a cell, +x to the right and +z up, column 0 at the left edge.
/// Every floor's picture has the same size (`cols` x `rows` cells), so one full-map image shows any of them.
bool writeMap(const Floor& f, int cols, int rows, const std::string& path) {
  constexpr int kPx = 8;
  const int w = cols * kPx, h = rows * kPx;
  std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
  for (int r = 0; r < f.depth(); ++r)
    for (int c = 0; c < f.width(); ++c) {
      const char ch = f.at(c, r);
      unsigned char col[4] = {0, 0, 0, 0};
      if (isWall(ch))
        col[0] = col[1] = col[2] = 200, col[3] = 255;
      else if (isDoor(ch))
        col[0] = 170, col[1] = 120, col[2] = 60, col[3] = 255;
      else if (isStair(ch))
        col[0] = col[1] = col[2] = 120, col[3] = 255;
      else if (isWalkable(ch) || isHideout(ch) || isFurniture(ch))
        col[0] = col[1] = col[2] = 40, col[3] = 220;
      for (int y = 0; y < kPx; ++y)
        for (int x = 0; x < kPx; ++x) {
          // Picture rows run from +z at the top: row 0 of the plan is the picture's bottom, as the UI's y.
          const int py = (rows - 1 - r) * kPx + y;
          size_t i = static_cast<size_t>((py * w + c * kPx + x) * 4);
          for (int k = 0; k < 4; ++k) rgba[i + static_cast<size_t>(k)] = col[k];
        }
    }
  // The furniture as faint shapes on the floor, to the size of each piece.
  for (const PieceBox& p : furniturePieces(f)) {
    const auto px = [&](float metres) { return static_cast<int>(std::lround(metres * kPx)); };
    const int x0 = px(p.minX - static_cast<float>(f.originX)),
              x1 = px(p.maxX - static_cast<float>(f.originX));
    // Picture rows run from +z at the top.
    const int y0 = h - px(p.maxZ), y1 = h - px(p.minZ);
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
        unsigned char* c = &rgba[static_cast<size_t>((y * w + x) * 4)];
        c[0] = c[1] = 78, c[2] = 74, c[3] = 230;
      }
  }
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

Json scene(const Building& b, const MonsterCast& monsters, const std::string& textureDir,
           std::string& error) {
  Json objects = Json::array();
  objects.push_back({{"template", "level_hud"}});
  objects.push_back({{"name", "NavSettings"}, {"components", Json::array({{{"type", "NavSettings"}}})}});
  objects.push_back({{"name", "WorldManagers"},
                     {"components", Json::array({{{"type", "DoorsManager"},
                                                  {"door_open", "door_open"},
                                                  {"door_close", "door_close"},
                                                  {"locked_door", "locked_door"},
                                                  {"unlock_door", "unlock_door"},
                                                  {"floor2", "@floor2"},
                                                  {"floor1", "@floor1"},
                                                  {"floor0", "@floor0"}},
                                                 {{"type", "KeysManager"},
                                                  {"floor2", "@floor2"},
                                                  {"floor1", "@floor1"},
                                                  {"floor0", "@floor0"},
                                                  {"normalKeyModels", Json::array({"key_brass", "key_iron"})},
                                                  {"cardKeyModel", "key_card"}},
                                                 {{"type", "HideoutManager"},
                                                  {"floor2", "@hideouts2"},
                                                  {"floor1", "@hideouts1"},
                                                  {"floor0", "@hideouts0"}},
                                                 {{"type", "FloorsManager"}}})}});
  for (int fl = 2; fl >= 0; --fl) {
    const Floor& f = b.floors[static_cast<size_t>(fl)];
    Json children = geometry(f);
    for (Json& part : stairWell(b, fl)) children.push_back(part);
    children.push_back(furniture(f));
    Json plates;
    if (!signs(b, fl, textureDir, plates, error)) return nullptr;
    for (Json& plate : plates) children.push_back(plate);
    for (const Door& d : b.doors)
      if (d.floor == fl) children.push_back(door(b, d));
    for (const KeySpot& s : b.spots)
      if (s.floor == fl) children.push_back(keySpot(b, s));
    // The hideout manager counts every collider under its root as a hideout: they get a group of their own.
    Json hideouts = Json::array();
    for (const Hideout& h : b.hideouts)
      if (h.floor == fl) hideouts.push_back(hideout(b, h));
    children.push_back(
        {{"name", "Hideouts"}, {"id", "hideouts" + std::to_string(fl)}, {"children", hideouts}});
    for (const Exit& e : b.exits)
      if (e.floor == fl) children.push_back(exitVolume(b, e));
    for (int r = 0; r < f.depth(); ++r)
      for (int c = 0; c < f.width(); ++c)
        if (f.at(c, r) == 'L') {
          children.push_back(lamp(fl, f, {c, r}));
          // Every other lamp's room has a noise of its own.
          if ((c + r) % 2 == 0) children.push_back(ambience(f, {c, r}));
        } else if (f.at(c, r) == 'f') {
          children.push_back(fan(f, {c, r}));
        }
    // Both ends of each flight: the bottom tells of this floor, the top of the one above.
    for (int r = 0; r < f.depth(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const char ch = f.at(c, r);
        if (!isStair(ch)) continue;
        int dc = ch == '<' ? -1 : ch == '>' ? 1 : 0, dr = ch == '^' ? -1 : ch == 'v' ? 1 : 0;
        if (f.at(c - dc, r - dr) != ch) children.push_back(floorVolume(f, {c - dc, r - dr}, fl));
        if (f.at(c + dc, r + dr) != ch && fl < 2) {
          const Floor& up = b.floors[static_cast<size_t>(fl + 1)];
          children.push_back(floorVolume(up, {c + dc + f.originX - up.originX, r + dr}, fl + 1));
        }
      }
    objects.push_back({{"name", "floor" + std::to_string(fl)},
                       {"id", "floor" + std::to_string(fl)},
                       {"children", children}});
  }
  objects.push_back(monstersRoot(b, monsters));
  const Floor& sf = b.floors[static_cast<size_t>(b.startFloor)];
  Point p = cellCentre(sf, b.start);
  objects.push_back({{"template", "player"}, {"transform", {{"position", vec(p.x, p.y, p.z)}}}});
  return {{"objects", objects}};
}

}  // namespace
}  // namespace nw::building

int main(int argc, char** argv) {
  using namespace nw::building;
  std::string plans, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--plans")
      plans = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
  }
  if (plans.empty() || out.empty()) {
    std::cerr << "usage: nightward-building --plans DIR --out DIR\n";
    return 2;
  }
  Building b;
  std::string error;
  if (!loadBuilding(plans, b, error)) {
    std::cerr << "nightward-building: " << error << "\n";
    return 1;
  }
  MonsterCast monsters;
  if (!readMonsterCast(b, monsters, error)) {
    std::cerr << "nightward-building: " << error << "\n";
    return 1;
  }
  for (const KeySpot& s : b.spots)
    if (!s.reachable) {
      std::cerr << "nightward-building: key spot " << s.id << " cannot be reached from the start\n";
      return 1;
    }
  std::error_code ec;
  fs::create_directories(fs::path(out) / "scenes", ec);
  fs::create_directories(fs::path(out) / "maps", ec);
  fs::create_directories(fs::path(out) / "textures", ec);
  const std::string scenePath = (fs::path(out) / "scenes" / "building.json").string();
  Json built = scene(b, monsters, (fs::path(out) / "textures").string(), error);
  if (built.is_null()) {
    std::cerr << "nightward-building: " << error << "\n";
    return 1;
  }
  addVisibility(b, built);
  if (!addLighting(b, plans, built, error)) {
    std::cerr << "nightward-building: " << error << "\n";
    return 1;
  }
  {
    std::ofstream file(scenePath + ".tmp", std::ios::binary);
    file << built.dump(1) << "\n";
    if (!file) {
      std::cerr << "nightward-building: " << scenePath << ": cannot be written\n";
      return 1;
    }
  }
  fs::rename(scenePath + ".tmp", scenePath, ec);
  int cols = 0, rows = 0;
  for (const Floor& f : b.floors) cols = std::max(cols, f.width()), rows = std::max(rows, f.depth());
  for (int fl = 0; fl < 3; ++fl) {
    const std::string map = (fs::path(out) / "maps" / ("floor" + std::to_string(fl) + ".png")).string();
    if (!writeMap(b.floors[static_cast<size_t>(fl)], cols, rows, map)) {
      std::cerr << "nightward-building: " << map << ": cannot be written\n";
      return 1;
    }
  }
  std::cout << "building: " << b.doors.size() << " doors, " << b.spots.size() << " key spots, "
            << b.hideouts.size() << " hideouts, " << b.exits.size() << " exits\n";
  return 0;
}
