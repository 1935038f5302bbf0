#pragma once
// One scene or template file of the game through the loader, as a scene load or a template field reads it.
// The engine's component types must be registered first (runner::startEngine()).

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/scene/world.h"

namespace nw::fuzz {

/// Loads `text` as a scene into a fresh scene, then as a template; the loaded objects are discarded.
/// Returns how many of the two loads succeeded; `errors` (when given) receives each failed load's message.
inline int runSceneFile(std::string_view text, std::vector<std::string>* errors = nullptr) {
  const std::string file(text);
  int loaded = 0;
  World::reset();
  std::string error;
  if (SceneFiles::loadSceneText(file, "fuzz.json", World::get().beginScene("Fuzz"), error))
    ++loaded;
  else if (errors)
    errors->push_back(error);
  World::reset();
  error.clear();
  if (SceneFiles::loadTemplateText(file, "fuzz.json", error))
    ++loaded;
  else if (errors)
    errors->push_back(error);
  return loaded;
}

}  // namespace nw::fuzz
