#pragma once
// A scene object: name, tag, layer, active flag, a transform, children and components. It is active in the
// hierarchy when it and all its ancestors are active.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace nw {

class Scene;
using CloneMap = std::unordered_map<const Object*, Object*>;
std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, CloneMap& map, std::string& error);

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs awake/onEnable on what becomes active; deactivating runs onDisable and stops routines.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  Scene* scene() const { return scene_; }

  /// Adds a component of type T (woken at once when the object is active in a running scene).
  template <typename T, typename... Args>
  T* addComponent(Args&&... args);
  /// Adds an already constructed component (used by the scene loader and cloning).
  Component* addComponentInstance(std::unique_ptr<Component> component, uint32_t hookFlags);

  /// First component of type T (or derived from it) on this object.
  template <typename T>
  T* getComponent() const {
    if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or any descendant, depth-first; inactive objects only when asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    getComponentsInChildren(out, includeInactive);
    return out;
  }
  /// First T on this object or its nearest ancestor that has one.
  template <typename T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adopts a detached object tree as the last child (scene loading and templates build trees this way).
  SceneObject* adoptChild(std::unique_ptr<SceneObject> child);

  /// Child by name, or by a path of names separated by '/'; inactive children count.
  SceneObject* findChild(std::string_view path) const;
  /// The first child tagged `tag`, active or not; null if none.
  SceneObject* findChildWithTag(std::string_view tag) const;
  /// The first object named `name` in this object's subtree (itself excluded), depth first, active or not.
  SceneObject* findDescendant(std::string_view name) const;
  /// Path of names from the scene root, separated by '/'.
  std::string path() const;

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend std::unique_ptr<SceneObject> cloneTree(const SceneObject&, CloneMap&, std::string&);
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (const auto& c : children_)
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
}

template <typename T, typename... Args>
T* SceneObject::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  uint32_t flags = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) flags = Behaviour::hooksOf<T>();
  addComponentInstance(std::move(c), flags);
  return raw;
}

}  // namespace nw
