#pragma once
// The world: the loaded scene, the persistent objects, the lifecycle and the frame loop.
//
// Lifecycle, as the world enforces it:
// - When objects become active in the hierarchy (a scene finishes loading, setActive(true), a component added
//   to an active object, an instantiated copy), their components are collected depth-first, ordered stably by
//   wakeOrder(), and each gets awake() once, followed at once by onEnable() when it is an enabled behaviour.
// - start() runs once per behaviour, before its first update, fixedUpdate or lateUpdate.
// - Deactivating an object runs onDisable() on its enabled behaviours and stops the routines they own;
//   activating it again runs onEnable() again (awake and start do not repeat).
// - Destroy is deferred to the end of the frame: onDisable (when enabled), then onDestroy (when awoken).
//
// One frame: messages due → systems' beginFrame → pending starts → fixed steps (fixedUpdate, then the
// systems' fixed step: physics and trigger contacts), none at time scale 0 → pending starts → systems'
// preUpdate → update → routines whose waits are over → lateUpdate → systems' lateStep and render → end of
// frame (destroys, then the requested scene load).

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace nw {

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// True once the scene has woken; objects of a scene still loading are not active in the hierarchy.
  bool awake() const { return awake_; }

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  bool awake_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// Engine services driven by the frame loop (physics, navigation, audio, input, web requests, drawing).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}
  virtual void fixedStep() {}
  virtual void preUpdate() {}
  virtual void lateStep() {}
  virtual void render() {}
  /// Called just before a component is destroyed (its object may be going too).
  virtual void componentDestroyed(Component&) {}
  /// Called when a scene has been unloaded, before the next one is built.
  virtual void sceneUnloaded() {}
  /// Called when a scene has been built, before it wakes.
  virtual void sceneBuilt(Scene&) {}
};

class World {
 public:
  /// The one world.
  static World& get();
  /// Destroys everything (without callbacks into behaviours) and starts afresh; for start-up and tests.
  static void reset();

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  /// A new, active object at the root of the active scene, or under `parent`.
  SceneObject* createObject(std::string name, Transform* parent = nullptr);
  /// Deep copy of `original` and its subtree with every component's field values (references inside the
  /// subtree point into the copy). Placed under `parent` (null: scene root) keeping the original's local
  /// placement as values relative to the parent. Returns null when a component type cannot be copied.
  SceneObject* instantiate(const SceneObject& original, Transform* parent = nullptr);
  /// Deferred to the end of the frame. Works on scene objects and components.
  void destroy(Object* target);
  /// Moves a root object to the persistent scene, which survives scene loads.
  void dontDestroyOnLoad(SceneObject* object);

  // Scenes.
  using SceneBuilder = std::function<bool(int index, Scene& into, std::string& error)>;
  void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  void setSceneCount(int count) { sceneCount_ = count; }
  int sceneCount() const { return sceneCount_; }
  /// Requests a scene load by index; it happens at the end of the frame.
  void loadScene(int index) { pendingLoad_ = index; }
  /// Unloads the active scene and loads `index` now (start-up); false with `error` set on failure.
  bool loadSceneNow(int index, std::string* error = nullptr);
  /// Begins a scene built in code: objects created until wakeActiveScene() do not wake yet.
  Scene& beginScene(std::string name = "Test", int buildIndex = -1);
  /// Wakes the active scene's objects (awake/onEnable in wake order).
  void wakeActiveScene();
  /// Unloads everything, as quitting does: destroys asked for this frame, then the active scene and the
  /// persistent objects, each component with onDisable (when enabled) and onDestroy (when awoken). Objects
  /// that those hooks create go too. A scene load asked for is dropped.
  void unloadAll();

  // The frame loop.
  void frame(float realDelta);
  /// Runs frames of `delta` seconds until `seconds` of real time have passed.
  void runFor(float seconds, float delta = 1.0f / 60.0f);

  // Finding.
  template <typename T>
  T* findObjectOfType() const;
  template <typename T>
  std::vector<T*> findObjectsOfType() const;
  /// The same into `out` (emptied first), which keeps its storage: nothing is allocated once it is large
  /// enough.
  template <typename T>
  void findObjectsOfType(std::vector<T*>& out) const;
  /// First active object with the tag, depth-first over the active scene, then the persistent one.
  SceneObject* findWithTag(std::string_view tag) const;
  /// First active object of that name, or the object at that '/'-separated path from a root.
  SceneObject* find(std::string_view nameOrPath) const;
  /// Every root of the active and the persistent scene, in that order.
  std::vector<SceneObject*> allRoots() const;

  // Messages by name, delivered at the start of the next frame on the game thread.
  void sendMessage(std::string objectName, std::string method, std::string text);
  /// Delivers a message now: the first active object of that name, its first behaviour with the entry point.
  bool deliverMessage(const std::string& objectName, const std::string& method, const std::string& text);

  /// Systems may be added or removed while the world calls its systems (a service made on first use): a new
  /// system joins the pass under way, a removed one is not called again.
  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);

  // Used by SceneObject, Behaviour and Transform.
  void componentAdded(Component& c);
  void objectActivationChanged(SceneObject& o);
  void behaviourEnabledChanged(Behaviour& b);
  void adoptRoot(std::unique_ptr<SceneObject> o, Scene& scene);
  std::unique_ptr<SceneObject> detach(SceneObject& o);
  void startRoutine(Behaviour& owner, Routine routine);
  void stopRoutines(const Behaviour& owner);
  size_t routineCount() const { return routines_.size(); }

  // Lists of running behaviours, for tests and the benchmark.
  size_t updateCount() const { return lists_[0].size(); }

 private:
  World();
  void activate(const std::vector<SceneObject*>& roots);
  void collectActivating(SceneObject& o, bool parentActive, std::vector<Component*>& out);
  void deactivate(SceneObject& o);
  void enableBehaviour(Behaviour& b);
  void disableBehaviour(Behaviour& b);
  void addToLists(Behaviour& b);
  void removeFromLists(Behaviour& b);
  void flushStarts();
  void runList(int which);
  void compact(int which);
  void runRoutines();
  void endOfFrame();
  void destroyNow(Object* target);
  void destroyObjectTree(SceneObject& o);
  void destroyComponent(Component& c);
  void flushDestroys();
  void unloadRoots(Scene& scene);
  void unloadActiveScene();
  void sweepRoutines();
  void deliverMessages();

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> lists_[3];
  bool dirty_[3] = {false, false, false};
  std::vector<Ref<Behaviour>> pendingStarts_;
  /// The storage of the last batch of starts, kept for the next one.
  std::vector<Ref<Behaviour>> startBatch_;
  std::vector<Ref<Object>> pendingDestroy_;
  struct RoutineRecord {
    Routine::Handle handle;
    Ref<Behaviour> owner;
    const Behaviour* ownerRaw;
    bool dead = false;
  };
  std::vector<RoutineRecord> routines_;
  bool inRoutinePass_ = false;
  std::vector<EngineSystem*> systems_;
  int systemPasses_ = 0;
  template <typename F>
  void forEachSystem(F&& call) {
    ++systemPasses_;
    for (size_t i = 0; i < systems_.size(); ++i)
      if (EngineSystem* s = systems_[i]) call(*s);
    if (--systemPasses_ == 0)
      systems_.erase(std::remove(systems_.begin(), systems_.end(), static_cast<EngineSystem*>(nullptr)),
                     systems_.end());
  }
  SceneBuilder builder_;
  int sceneCount_ = 0;
  int pendingLoad_ = -1;
  double fixedAccumulator_ = 0;
};

namespace detail {
template <typename T>
void findAll(const SceneObject& o, std::vector<T*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  for (const auto& ch : o.children()) {
    findAll<T>(*ch, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace detail

template <typename T>
T* World::findObjectOfType() const {
  std::vector<T*> out;
  for (SceneObject* r : allRoots()) {
    detail::findAll<T>(*r, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

template <typename T>
std::vector<T*> World::findObjectsOfType() const {
  std::vector<T*> out;
  findObjectsOfType(out);
  return out;
}

template <typename T>
void World::findObjectsOfType(std::vector<T*>& out) const {
  out.clear();
  for (const auto& r : active_->roots_) detail::findAll<T>(*r, out, false);
  for (const auto& r : persistent_->roots_) detail::findAll<T>(*r, out, false);
}

}  // namespace nw
