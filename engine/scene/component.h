#pragma once
// Components live on scene objects. Behaviours are components with an enabled flag and lifecycle hooks; the
// world calls the hooks in the order written down in world.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/object.h"

namespace nw {

class SceneObject;
class Transform;
class Collider;
class Routine;
class Object;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  /// Registered type name (as written in scene files); empty for unregistered test types.
  virtual std::string_view typeName() const { return {}; }
  /// Components with a lower wake order wake first when objects become active together (default 0).
  virtual int wakeOrder() const { return 0; }

  template <typename T>
  T* getComponent() const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  bool awoken_ = false;
};

/// Which hooks a behaviour type overrides; the world only schedules what is there.
enum HookFlags : uint32_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookFixedUpdate = 4,
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// Enabling runs onEnable (and awake/start when due); disabling runs onDisable. Routines keep running.
  void setEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  /// Starts a routine owned by this behaviour: it runs at once up to its first wait.
  void startRoutine(Routine routine);
  /// Stops every routine this behaviour owns.
  void stopAllRoutines();

  /// Registers an entry point reachable by name (World::sendMessage and the platform's messages).
  void registerMessage(std::string method, std::function<void(const std::string&)> handler);
  /// Calls a registered entry point; false when this behaviour has none of that name.
  bool receiveMessage(const std::string& method, const std::string& text);

  uint32_t hookFlags() const { return hooks_; }
  void setHookFlags(uint32_t flags) { hooks_ = flags; }

  /// Hook flags a type implies, from which of update/lateUpdate/fixedUpdate it overrides.
  template <typename T>
  static constexpr uint32_t hooksOf() {
    uint32_t f = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Behaviour::update)>) f |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Behaviour::lateUpdate)>)
      f |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Behaviour::fixedUpdate)>)
      f |= kHookFixedUpdate;
    return f;
  }

 private:
  friend class World;
  friend class SceneObject;
  friend std::unique_ptr<SceneObject> cloneTree(const SceneObject&,
                                                std::unordered_map<const Object*, Object*>&, std::string&);
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  bool onEnableCalled_ = false;  // between onEnable and onDisable
  uint32_t hooks_ = kHookUpdate | kHookLateUpdate | kHookFixedUpdate;
  int32_t listIndex_[3] = {-1, -1, -1};
  struct Entry {
    std::string method;
    std::function<void(const std::string&)> handler;
  };
  std::vector<Entry> messages_;
};

}  // namespace nw
