#pragma once
// The registry of component types and the one field table each type declares beside its class:
//
//   class LampLight : public Behaviour {
//    public:
//     NW_COMPONENT(LampLight)
//     template <class V> void reflect(V& v) { v("targetLight", targetLight); v("lampOn", lampOn); }
//   };
//
// The same table serves copying (instantiate), reference remapping and the scene loader.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_object.h"

#define NW_COMPONENT(Name) \
  std::string_view typeName() const override { return #Name; }

namespace nw {

/// Original object or component -> its copy, while cloning a subtree.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// A named template (a detached object tree) that can be instantiated; scene fields name them by path.
class Template : public Asset {
 public:
  static constexpr const char* kAssetKind = "Template";
  std::unique_ptr<SceneObject> root;
};
using TemplateRef = std::shared_ptr<Template>;

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  uint32_t hooks = 0;
  void (*copyFields)(const Component& from, Component& to) = nullptr;
  void (*remapFields)(Component& c, const CloneMap& map) = nullptr;
  void (*readFields)(Component& c, FieldReader& in) = nullptr;
};

namespace ComponentTypes {
void add(ComponentType type);
const ComponentType* find(std::string_view name);
std::vector<std::string> names();
}  // namespace ComponentTypes

namespace detail {
struct CollectVisitor {
  std::vector<void*> fields;
  template <typename F>
  void operator()(const char*, F& f) {
    fields.push_back(&f);
  }
};
struct CopyVisitor {
  const std::vector<void*>* to;
  size_t i = 0;
  template <typename F>
  void operator()(const char*, F& f) {
    *static_cast<F*>((*to)[i++]) = f;
  }
};
struct RemapVisitor {
  const CloneMap* map;
  template <typename T>
  void remapOne(Ref<T>& r) {
    T* t = r.get();
    if (!t) return;
    auto it = map->find(static_cast<const Object*>(t));
    if (it != map->end()) r = Ref<T>(static_cast<T*>(it->second));
  }
  template <typename F>
  void operator()(const char*, F& f) {
    if constexpr (IsRef<F>::value) {
      remapOne(f);
    } else if constexpr (IsVector<F>::value) {
      for (auto& e : f) (*this)("", e);
    } else if constexpr (requires { f.reflect(*this); }) {
      f.reflect(*this);
    }
  }
};
}  // namespace detail

/// Registers T under `name` for scene files and copying. T must declare reflect(V&).
template <typename T>
void registerComponentType(const std::string& name) {
  ComponentType t;
  t.name = name;
  t.create = [] { return std::make_unique<T>(); };
  if constexpr (std::is_base_of_v<Behaviour, T>) t.hooks = Behaviour::hooksOf<T>();
  t.copyFields = [](const Component& from, Component& to) {
    detail::CollectVisitor collect;
    static_cast<T&>(to).reflect(collect);
    detail::CopyVisitor copy{&collect.fields};
    const_cast<T&>(static_cast<const T&>(from)).reflect(copy);
  };
  t.remapFields = [](Component& c, const CloneMap& map) {
    detail::RemapVisitor v{&map};
    static_cast<T&>(c).reflect(v);
  };
  t.readFields = [](Component& c, FieldReader& in) {
    ReadVisitor v{in};
    static_cast<T&>(c).reflect(v);
  };
  ComponentTypes::add(std::move(t));
}

template <typename T>
void ReadVisitor::readRefField(Ref<T>& ref) {
  RefSlot slot;
  if constexpr (std::is_same_v<T, SceneObject>) {
    slot.targetKind = "object";
    slot.assign = [&ref](SceneObject* o) {
      ref = o;
      return true;
    };
  } else if constexpr (std::is_same_v<T, Transform>) {
    slot.targetKind = "transform";
    slot.assign = [&ref](SceneObject* o) {
      ref = &o->transform();
      return true;
    };
  } else {
    slot.targetKind = "component";
    slot.assign = [&ref](SceneObject* o) {
      T* c = o->getComponent<T>();
      ref = c;
      return c != nullptr;
    };
  }
  in.readRef(std::move(slot));
}

/// Copies a subtree (not yet in any scene). Null with `error` when a component type is not registered.
std::unique_ptr<SceneObject> cloneTree(const SceneObject& original, CloneMap& map, std::string& error);
/// Points references inside a cloned subtree at the copies.
void remapClonedReferences(SceneObject& root, const CloneMap& map);

}  // namespace nw
