#pragma once
// Finding objects in a scene's JSON as the building tool writes it.

#include <nlohmann/json.hpp>
#include <string>

namespace nw::building {

/// The object whose "id" is `id`, depth-first through the objects and their children; null when none.
inline nlohmann::json* findObject(nlohmann::json& objects, const std::string& id) {
  for (nlohmann::json& o : objects) {
    if (o.value("id", std::string()) == id) return &o;
    if (o.contains("children"))
      if (nlohmann::json* found = findObject(o["children"], id)) return found;
  }
  return nullptr;
}

}  // namespace nw::building
