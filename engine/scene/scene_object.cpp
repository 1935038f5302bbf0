/*
 * Builds, changes and searches the object tree, in which each object owns its children and
 * components. Activation changes, new components and adopted children are stored first and then
 * reported to the world, so it sees the tree as it now stands.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/world.h"

namespace nw {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) { transform_.owner_ = this; }

SceneObject::~SceneObject() {
  // Children and components go before the transform they hang on.
  children_.clear();
  // Members are destroyed in reverse order of declaration, which would take components before
  // children; clearing by hand puts children first.
  components_.clear();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::get().objectActivationChanged(*this);
}

Component* SceneObject::addComponentInstance(std::unique_ptr<Component> component, uint32_t hookFlags) {
  Component* raw = component.get();
  raw->owner_ = this;
  // Set before componentAdded, because a behaviour starts out with all hook flags on.
  if (auto* b = dynamic_cast<Behaviour*>(raw)) b->setHookFlags(hookFlags);
  components_.push_back(std::move(component));
  World::get().componentAdded(*raw);
  return raw;
}

SceneObject* SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  raw->parent_ = this;
  std::vector<SceneObject*> stack{raw};
  while (!stack.empty()) {
    SceneObject* cur = stack.back();
    stack.pop_back();
    // The whole subtree gets this object's scene before the world is told.
    cur->scene_ = scene_;
    for (auto& c : cur->children_) stack.push_back(c.get());
  }
  children_.push_back(std::move(child));
  World::get().objectActivationChanged(*raw);
  return raw;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    // A child's subtree is searched before its next sibling.
    if (SceneObject* found = c->findDescendant(name)) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::findChildWithTag(std::string_view tag) const {
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // For "door/handle" the slash is at 4: "door" is matched first, then "handle" remains. Only
    // the first child of a given name is followed, and an empty path returns this object.
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

}  // namespace nw
