#pragma once
// Scene and template files: JSON text under content/. A scene file holds {"objects": [...]}, a template file
// {"root": {...}}. An object:
//
//   { "name": "Door", "id": "door1", "tag": "Door", "layer": 0, "active": true,
//     "transform": { "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "DoorScript", "enabled": true, "openAngle": 90, "leaf": "Door/Leaf" } ],
//     "children": [ ... ] }
//
// or an instance of a template with a few changes:
//
//   { "template": "key", "name": "Key2", "transform": {...}, "overrides": { "KeyItem": { "index": 2 },
//     "Glow:LampLight": { "lampOn": false } } }
//
// Component fields are those the type declares in reflect(). References name an object by its path from the
// file's roots ("Building/Floor1/Door") or by id ("@door1"); a component reference takes the first component
// of the field's type on that object. Asset fields (templates included) name the asset. Loading is strict:
// anything unknown, mistyped or dangling is an error naming the file, the object path and the field.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/world.h"

namespace nw::SceneFiles {

/// Absolute path of a file under the content folder (ContentRoot::path(); absolute paths are kept).
std::string resolve(const std::string& file);

/// Builds the objects of a scene file as roots of `into` (not yet woken). False with `error` set.
bool loadScene(const std::string& file, Scene& into, std::string& error);
/// Same, from JSON text (`label` names it in errors).
bool loadSceneText(const std::string& text, const std::string& label, Scene& into, std::string& error);
/// A detached object tree from a template file.
std::unique_ptr<SceneObject> loadTemplate(const std::string& file, std::string& error);
std::unique_ptr<SceneObject> loadTemplateText(const std::string& text, const std::string& label,
                                              std::string& error);

/// Registers the "Template" asset loader: a template named "monster" is "templates/monster.json".
void registerTemplateAssets();
/// Makes `files` the build list (index 0 first) and the world's scene builder.
void useBuildList(std::vector<std::string> files);
const std::vector<std::string>& buildList();

}  // namespace nw::SceneFiles
