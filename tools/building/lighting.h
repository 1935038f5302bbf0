#pragma once
// The building's light as the sidecars set it: each floor's ambient (the light that reaches every surface
// of its rooms, so that none is black without the torch) and its lamps' brightness and colour, and a cold
// light falling in through the main entrance.

#include <nlohmann/json.hpp>
#include <string>

#include "tools/building/building.h"

namespace nw::building {

/// Reads the optional "light" object of each floor's sidecar in `plansDir`:
///   {"ambient": "#rrggbb", "lampIntensity": 0.8, "lampColor": "#rrggbb"}
/// and applies it to the floor's cells (after addVisibility) and lamps; lights every game door from its
/// outer side. False with `error` naming the file and field when a value cannot be read.
bool addLighting(const Building& b, const std::string& plansDir, nlohmann::json& scene, std::string& error);

}  // namespace nw::building
