/*
 * Copies optional per-floor light settings from plan side files into an already built scene, then
 * hangs a spot light on the entrance doors. Each floor's JSON is read and checked field by field,
 * and a field is written only after its own check passes. Targets are found by id prefix and
 * component type, so the scene's objects must exist with their ids before addLighting runs.
 */
#include "tools/building/lighting.h"

#include <fstream>
#include <sstream>

#include "tools/building/scene_json.h"

namespace nw::building {
namespace {

using Json = nlohmann::json;

bool isColour(const Json& v) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if (s.size() != 7 || s[0] != '#') return false;
  // The cast matters because isxdigit is undefined for negative char values, which non-ASCII bytes
  // can give.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

/// Calls `f` with every component of `type` on an object whose id starts with `prefix`.
template <class F>
void eachComponent(Json& objects, const std::string& prefix, const char* type, F&& f) {
  for (Json& o : objects) {
    if (startsWith(o.value("id", std::string()), prefix) && o.contains("components"))
      for (Json& c : o["components"])
        if (c.value("type", std::string()) == type) f(c);
    // Descends whether or not the parent's id matched, so a lamp nested under an unrelated group
    // is still reached.
    if (o.contains("children")) eachComponent(o["children"], prefix, type, f);
  }
}

}  // namespace

// On false, `error` names the file and field, but the scene keeps whatever earlier fields and
// floors already wrote.
bool addLighting(const Building& b, const std::string& plansDir, Json& scene, std::string& error) {
  Json& objects = scene["objects"];
  for (size_t fl = 0; fl < b.floors.size(); ++fl) {
    const std::string path = plansDir + "/floor" + std::to_string(fl) + ".json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a missing, empty or malformed file yields a discarded value, which is
    // not an object, so the floor keeps its lighting.
    const Json side = Json::parse(text.str(), nullptr, false);
    if (!side.is_object() || !side.contains("light")) continue;
    const Json& light = side["light"];
    auto bad = [&](const char* field, const char* what) {
      error = path + ": light." + field + ": " + what;
      return false;
    };
    if (!light.is_object()) return bad("", "not an object");
    if (light.contains("ambient")) {
      if (!isColour(light["ambient"])) return bad("ambient", "not a colour \"#rrggbb\"");
      eachComponent(objects, "cell" + std::to_string(fl) + "_", "VisCell", [&](Json& c) {
        c["ownAmbient"] = true;
        c["ambient"] = light["ambient"];
      });
    }
    // The closing underscore keeps floors apart: "lamp1_" does not match an id starting "lamp10_".
    const std::string lamps = "lamp" + std::to_string(fl) + "_";
    if (light.contains("lampIntensity")) {
      const Json& v = light["lampIntensity"];
      // The type test comes first because get<double> throws on a string; 0 and 8 themselves pass.
      if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 8)
        return bad("lampIntensity", "not 0..8");
      eachComponent(objects, lamps, "Light", [&](Json& c) { c["intensity"] = v; });
    }
    if (light.contains("lampColor")) {
      if (!isColour(light["lampColor"])) return bad("lampColor", "not a colour \"#rrggbb\"");
      eachComponent(objects, lamps, "Light", [&](Json& c) { c["color"] = light["lampColor"]; });
    }
  }
  // The main entrance: a cold light from outside, as if over the doors, falling into the building. The
  // door's local +z points to its corridor side, the room side being the way out.
  for (const Door& d : b.doors) {
    if (!d.props.gameDoor) continue;
    Json* door = findObject(objects, d.id);
    if (!door) continue;
    // The light's position is local to the door: a floor height of 3.0 puts it 2.6 up.
    const Floor& f = b.floors[static_cast<size_t>(d.floor)];
    (*door)["children"].push_back(
        {{"name", "EntranceLight"},
         {"transform",
          {{"position", Json::array({0.0f, f.height - 0.4f, 0.6f})}, {"rotation", Json::array({40, 0, 0})}}},
         {"components", Json::array({{{"type", "Light"},
                                      {"lightType", "Spot"},
                                      {"color", "#9fb2d8"},
                                      {"intensity", 1.4f},
                                      {"range", 9},
                                      {"spotAngle", 100}}})}});
  }
  return true;
}

}  // namespace nw::building
