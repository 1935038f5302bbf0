#pragma once
// The pieces of scene data the building tool writes again and again: vectors, materials, solid boxes.

#include <nlohmann/json.hpp>
#include <string>

namespace nw::building {

using Json = nlohmann::json;

/// Thickness of a floor's slab, m: its top is the floor's walking surface, its underside the ceiling of the
/// floor below.
constexpr float kSlab = 0.2f;
/// The layer ray casts pass through: every trigger volume of the building is on it, so that the monsters'
/// sight stops only at walls, leaves and furniture.
constexpr int kIgnoreRaycast = 2;

inline Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

inline Json material(const char* color, const char* texture, const char* emission = nullptr) {
  Json m = {{"color", color}, {"texture", texture}};
  if (emission) m["emissionColor"] = emission;
  return m;
}

/// A solid box of the building: drawn, collided with, and a nav mesh surface of `kind` ("Walkable" or
/// "Blocker"). Centre and size in metres.
inline Json solidBox(const std::string& name, float cx, float cy, float cz, float sx, float sy, float sz,
                     const char* kind, const Json& mat) {
  return {
      {"name", name},
      {"transform", {{"position", vec(cx, cy, cz)}}},
      {"components", Json::array({{{"type", "MeshRenderer"}, {"material", mat}, {"size", vec(sx, sy, sz)}},
                                  {{"type", "BoxCollider"}, {"size", vec(sx, sy, sz)}},
                                  {{"type", "NavSurface"}, {"kind", kind}, {"size", vec(sx, sy, sz)}}})}};
}

}  // namespace nw::building
