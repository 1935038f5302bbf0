/*
 * Keeps the registry of component types by name and uses it to copy object trees. Copying takes
 * two passes that share one map from originals to copies: cloneTree fills it, then
 * remapClonedReferences redirects fields through it. The second pass needs the finished map,
 * because a field may point at an object that is copied later.
 */
#include "engine/scene/component_types.h"

#include <map>

namespace nw {
namespace {
std::map<std::string, ComponentType, std::less<>>& types() {
  // Built on first use, so types can be registered during static initialization.
  static std::map<std::string, ComponentType, std::less<>> t;
  return t;
}
}  // namespace

namespace ComponentTypes {
void add(ComponentType type) {
  std::string name = type.name;
  // A repeated name overwrites the entry in place, so a pointer from find stays valid and then
  // shows the new type.
  types()[name] = std::move(type);
}
const ComponentType* find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : &it->second;
}
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [n, t] : types()) out.push_back(n);
  return out;
}
}  // namespace ComponentTypes

std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, CloneMap& map, std::string& error) {
  auto copy = std::make_unique<SceneObject>(original.name_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.setLocalPosition(original.transform_.localPosition());
  copy->transform_.setLocalRotation(original.transform_.localRotation());
  copy->transform_.setLocalScale(original.transform_.localScale());
  map[&original] = copy.get();
  // The transform is an Object with its own address, so references to it need their own entry.
  map[&original.transform_] = &copy->transform_;
  for (const auto& c : original.components_) {
    const ComponentType* type = ComponentTypes::find(c->typeName());
    if (!type) {
      error = "Cannot copy " + original.path() + ": its component type is not registered";
      // The partial copy is destroyed on return, but the map still points into it and must not be
      // used after a failure.
      return nullptr;
    }
    std::unique_ptr<Component> cc = type->create();
    type->copyFields(*c, *cc);
    if (auto* src = dynamic_cast<const Behaviour*>(c.get())) {
      auto* dst = static_cast<Behaviour*>(cc.get());
      // Written directly, since setEnabled would notify the world about a component that has no
      // owner yet.
      dst->enabled_ = src->enabled();
    }
    map[c.get()] = cc.get();
    copy->addComponentInstance(std::move(cc), type->hooks);
  }
  for (const auto& ch : original.children_) {
    auto cc = cloneTree(*ch, map, error);
    if (!cc) return nullptr;
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

void remapClonedReferences(SceneObject& root, const CloneMap& map) {
  for (const auto& c : root.components()) {
    const ComponentType* type = ComponentTypes::find(c->typeName());
    if (type && type->remapFields) type->remapFields(*c, map);
  }
  for (const auto& ch : root.children()) remapClonedReferences(*ch, map);
}

}  // namespace nw
