/*
 * Owns the scene objects through two scenes, wakes them, drives the frame and tears them down.
 * Creating, cloning and reparenting end in objectActivationChanged, which fires awake and onEnable
 * through activate, or onDisable through deactivate. Newly enabled behaviours wait in
 * pendingStarts_ until flushStarts calls start and enters them in the running lists. Those lists
 * hold raw pointers, and a behaviour's listIndex_ names its slot, so the two must change together.
 * Destroy and loadScene requests are queued for endOfFrame, after the frame's passes, so hooks can
 * make them while a list is being walked.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/scene/component_types.h"

namespace nw {
namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World& World::get() {
  static World* world = new World();  // lives for the whole run; reset() clears it
  return *world;
}

// Both scenes begin awake, so objects created before the first load wake at once.
World::World() {
  active_ = std::make_unique<Scene>("Empty", -1);
  active_->awake_ = true;
  persistent_ = std::make_unique<Scene>("Persistent", -1);
  persistent_->awake_ = true;
}

void World::reset() {
  World& w = get();
  // Routines go first: a coroutine's frame is freed by destroying its handle, so clearing the
  // vector alone would leak it. Systems, the scene builder and the scene count survive a reset.
  for (auto& r : w.routines_)
    if (r.handle) r.handle.destroy();
  w.routines_.clear();
  for (auto& l : w.lists_) l.clear();
  w.pendingStarts_.clear();
  w.startBatch_.clear();
  w.pendingDestroy_.clear();
  w.active_ = std::make_unique<Scene>("Empty", -1);
  w.active_->awake_ = true;
  w.persistent_ = std::make_unique<Scene>("Persistent", -1);
  w.persistent_->awake_ = true;
  w.pendingLoad_ = -1;
  w.fixedAccumulator_ = 0;
  w.forEachSystem([&](EngineSystem& s) { s.sceneUnloaded(); });
  Messages::clear();
  Time::reset();
}

// Active scene before persistent: this order decides which of two equal matches find and
// findWithTag return.
std::vector<SceneObject*> World::allRoots() const {
  std::vector<SceneObject*> out;
  out.reserve(active_->roots_.size() + persistent_->roots_.size());
  for (const auto& r : active_->roots_) out.push_back(r.get());
  for (const auto& r : persistent_->roots_) out.push_back(r.get());
  return out;
}

SceneObject* World::createObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    SceneObject& p = parent->gameObject();
    raw->parent_ = &p;
    raw->scene_ = p.scene_;
    p.children_.push_back(std::move(obj));
  } else {
    adoptRoot(std::move(obj), *active_);
  }
  // Comes last because it reads the parent and scene set above. Under an inactive parent, or in a
  // scene not yet awake, no hook fires.
  objectActivationChanged(*raw);
  return raw;
}

// Gives the whole subtree its new scene, not just the root. It wakes nothing; createObject,
// instantiate and setParent check activation themselves afterwards.
void World::adoptRoot(std::unique_ptr<SceneObject> o, Scene& scene) {
  o->parent_ = nullptr;
  std::vector<SceneObject*> stack{o.get()};
  while (!stack.empty()) {
    SceneObject* cur = stack.back();
    stack.pop_back();
    cur->scene_ = &scene;
    for (auto& c : cur->children_) stack.push_back(c.get());
  }
  scene.roots_.push_back(std::move(o));
}

// Moves the owning pointer out of the parent's children or the scene's roots. The caller must
// store it, or the object is freed with it. Returns null when the object is in neither list, and
// leaves scene_ unchanged.
std::unique_ptr<SceneObject> World::detach(SceneObject& o) {
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) -> std::unique_ptr<SceneObject> {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == &o) {
        auto owned = std::move(*it);
        v.erase(it);
        return owned;
      }
    return nullptr;
  };
  std::unique_ptr<SceneObject> owned;
  if (o.parent_) {
    owned = take(o.parent_->children_);
  } else if (o.scene_) {
    owned = take(o.scene_->roots_);
  }
  o.parent_ = nullptr;
  return owned;
}

void World::dontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // Climbs to the top first, so passing a child moves its ancestors and their whole tree as well.
  SceneObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  auto owned = detach(*root);
  if (owned) adoptRoot(std::move(owned), *persistent_);
}

// ---- activation ------------------------------------------------------------------------------------------

void World::collectActivating(SceneObject& o, bool parentActive, std::vector<Component*>& out) {
  bool nowActive = parentActive && o.activeSelf_;
  if (!nowActive || o.activeInHierarchy_) {
    // Already active subtrees stay as they are; inactive ones do not wake.
    if (nowActive)
      for (auto& c : o.children_) collectActivating(*c, true, out);
    return;
  }
  // The flags of the whole subtree are set before any hook runs, so an awake() already sees the
  // objects woken with it as active.
  o.activeInHierarchy_ = true;
  for (auto& c : o.components_) out.push_back(c.get());
  for (auto& c : o.children_) collectActivating(*c, true, out);
}

void World::activate(const std::vector<SceneObject*>& roots) {
  std::vector<Component*> comps;
  for (SceneObject* r : roots) {
    bool parentActive = r->parent_ ? r->parent_->activeInHierarchy_ : (r->scene_ && r->scene_->awake_);
    collectActivating(*r, parentActive, comps);
  }
  std::stable_sort(comps.begin(), comps.end(),
                   [](const Component* a, const Component* b) { return a->wakeOrder() < b->wakeOrder(); });
  // Weak refs, because hooks run between the entries and a component may be gone by its turn.
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& ref : refs) {
    Component* c = ref.get();
    // An earlier hook may have switched this object off. A component skipped here keeps awoken_
    // false, so its awake() comes with a later activation.
    if (!c || !c->owner_->activeInHierarchy_) continue;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!c->awoken_) {
      // Set before the call, so that toggling the object from inside awake() does not run it a
      // second time.
      c->awoken_ = true;
      if (b) b->awake();
    }
    if (b && b->enabled_ && !b->onEnableCalled_ && b->owner_->activeInHierarchy_) enableBehaviour(*b);
  }
}

// An inactive object has no active descendants, so the walk can stop there. The loops go by index
// because onDisable() may add components or children and make the vectors reallocate.
void World::deactivate(SceneObject& o) {
  if (!o.activeInHierarchy_) return;
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) {
      if (b->onEnableCalled_) disableBehaviour(*b);
      stopRoutines(*b);
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) deactivate(*o.children_[i]);
}

// Compares what the state should be with what it is and acts on a difference, so callers may call
// it after any change. An active object moved under an inactive parent gets shouldBe false and is
// deactivated; one that was already inactive there is left alone.
void World::objectActivationChanged(SceneObject& o) {
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->awake_);
  bool shouldBe = parentActive && o.activeSelf_;
  if (shouldBe && !o.activeInHierarchy_) {
    activate({&o});
  } else if (!shouldBe && o.activeInHierarchy_) {
    deactivate(o);
  }
}

void World::componentAdded(Component& c) {
  // On an inactive object awake() is put off: awoken_ stays false and activate runs it later.
  if (!c.owner_->activeInHierarchy_) return;
  c.awoken_ = true;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->awake();
  if (b->enabled_ && !b->onEnableCalled_ && b->owner_->activeInHierarchy_) enableBehaviour(*b);
}

void World::behaviourEnabledChanged(Behaviour& b) {
  if (!b.owner_ || !b.owner_->activeInHierarchy_) return;  // not on an object yet, or not running
  if (b.enabled_) {
    // One behaviour's awake() can enable another that activate has not reached yet. That one is
    // awoken here, and activate then finds both flags set and passes over it.
    if (!b.awoken_) {
      b.awoken_ = true;
      b.awake();
    }
    if (b.enabled_ && !b.onEnableCalled_) enableBehaviour(b);
  } else if (b.onEnableCalled_) {
    disableBehaviour(b);
  }
}

void World::enableBehaviour(Behaviour& b) {
  // Set before onEnable(), so that disabling from inside it takes the normal path through
  // disableBehaviour.
  b.onEnableCalled_ = true;
  b.onEnable();
  if (!b.onEnableCalled_) return;  // disabled again from inside onEnable
  if (b.started_) {
    addToLists(b);
  } else if (!b.startQueued_) {
    // startQueued_ keeps a behaviour switched off and on again before the next flush from being
    // queued twice.
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
  }
}

// The flag and the list entries go before the hook, so onDisable() runs on a behaviour that is
// already off and disabling it again there does nothing.
void World::disableBehaviour(Behaviour& b) {
  b.onEnableCalled_ = false;
  removeFromLists(b);
  b.onDisable();
}

// ---- running lists ---------------------------------------------------------------------------------------

void World::addToLists(Behaviour& b) {
  // The position in this array is the list number that runList takes: 0 fixed, 1 update, 2 late. A
  // listIndex_ of -1 means not listed, and the check against it prevents double entries.
  static constexpr uint32_t kFlags[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
  for (int i = 0; i < 3; ++i) {
    if (!(b.hooks_ & kFlags[i]) || b.listIndex_[i] >= 0) continue;
    b.listIndex_[i] = static_cast<int32_t>(lists_[i].size());
    lists_[i].push_back(&b);
  }
}

void World::removeFromLists(Behaviour& b) {
  for (int i = 0; i < 3; ++i) {
    if (b.listIndex_[i] < 0) continue;
    // The slot is emptied, not erased: runList may be walking this list, and erasing would shift a
    // behaviour past its index and skip it.
    lists_[i][static_cast<size_t>(b.listIndex_[i])] = nullptr;
    b.listIndex_[i] = -1;
    dirty_[i] = true;
  }
}

// Closes the gaps in order and renumbers the entries. From [A, null, C], A keeps 0, C moves from 2
// to 1 and the size becomes 2.
void World::compact(int which) {
  if (!dirty_[which]) return;
  auto& l = lists_[which];
  size_t out = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (!l[i]) continue;
    l[i]->listIndex_[which] = static_cast<int32_t>(out);
    l[out++] = l[i];
  }
  l.resize(out);
  dirty_[which] = false;
}

// Walks by index, since a hook may add to the list and move its storage. Slots are read at their
// turn, so a behaviour removed earlier in the pass is stepped over. Gaps are closed after the
// pass.
void World::runList(int which) {
  auto& l = lists_[which];
  const size_t n = l.size();  // behaviours added during the pass run from the next one
  switch (which) {
    case 0:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = l[i]) b->fixedUpdate();
      break;
    case 1:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = l[i]) b->update();
      break;
    default:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = l[i]) b->lateUpdate();
      break;
  }
  compact(which);
}

void World::flushStarts() {
  if (pendingStarts_.empty()) return;
  // The two lists trade storage, so that a steady frame allocates nothing; a start that flushes again from
  // inside finds no spare list and merely allocates one.
  std::vector<Ref<Behaviour>> batch = std::move(startBatch_);
  // Loops because a start() may enable further behaviours; they are started in the same flush,
  // before the next list runs.
  while (!pendingStarts_.empty()) {
    batch.clear();
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->onEnableCalled_) continue;  // disabled before it could start: waits for onEnable
      b->started_ = true;
      b->start();
      // start() may have disabled its own behaviour. As started_ is set by then, enabling it later
      // lists it directly without another start().
      if (b->onEnableCalled_) addToLists(*b);
    }
  }
  batch.clear();
  startBatch_ = std::move(batch);
}

// ---- routines --------------------------------------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.owner_->activeInHierarchy_) {
    h.destroy();  // an inactive object cannot run routines
    return;
  }
  // Recorded before the first resume, so that stopRoutines can find it while it runs. The routine
  // runs up to its first wait right here, inside the call.
  routines_.push_back({h, Ref<Behaviour>(&owner), &owner});
  size_t index = routines_.size() - 1;
  h.resume();
  // Looked up after resume(), because the routine may have started others and made the vector
  // reallocate.
  RoutineRecord& rec = routines_[index];
  if (rec.handle.done() || rec.dead) {
    if (!inRoutinePass_) {
      rec.handle.destroy();
      routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      // runRoutines is walking by index, so the record is marked and left for the clean-up at the
      // end of its pass.
      rec.dead = true;
    }
  }
}

// Marks the records without freeing them: a routine may be stopping its own owner, and its frame
// must not be destroyed while it is executing.
void World::stopRoutines(const Behaviour& owner) {
  for (auto& r : routines_)
    if (r.ownerRaw == &owner) r.dead = true;
}

void World::runRoutines() {
  inRoutinePass_ = true;
  // Routines started during the pass have already run their first stretch, so they are left out
  // until the next pass.
  const size_t n = routines_.size();
  const int frame = Time::frameCount();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    Behaviour* owner = routines_[i].owner.get();
    if (!owner || !owner->owner_->activeInHierarchy_) {
      routines_[i].dead = true;
      continue;
    }
    // The wait lives in the coroutine's own frame, so this reference holds even if a predicate
    // starts a routine and the vector grows.
    RoutineWait& w = routines_[i].handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::NextFrame:
        // All the waits need a later frame than the one they began in. One recorded in frame 10 is
        // not ready before frame 11, even for zero seconds.
        ready = frame > w.frame;
        break;
      case WaitKind::GameSeconds:
        ready = frame > w.frame && Time::time() >= w.until - 1e-6;
        break;
      case WaitKind::RealSeconds:
        ready = frame > w.frame && Time::realtimeSinceStartup() >= w.until - 1e-6;
        break;
      case WaitKind::Until:
        ready = frame > w.frame && (!w.predicate || w.predicate());
        break;
    }
    if (!ready) continue;
    Routine::Handle h = routines_[i].handle;  // the vector may grow while it runs
    h.resume();
    if (h.done()) routines_[i].dead = true;
  }
  inRoutinePass_ = false;
  // Frees dead routines and closes the list up in order, including those that were added and ended
  // during the pass.
  size_t out = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].dead) {
      routines_[i].handle.destroy();
      continue;
    }
    routines_[out++] = routines_[i];
  }
  routines_.resize(out);
}

// ---- destruction -----------------------------------------------------------------------------------------

void World::destroy(Object* target) {
  // The flag keeps repeated requests to one queue entry, so the destroy hooks do not run twice for
  // it.
  if (!target || target->destroyRequested_) return;
  target->destroyRequested_ = true;
  pendingDestroy_.emplace_back(target);
}

void World::destroyComponent(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->onEnableCalled_) disableBehaviour(*b);
    if (b->awoken_) b->onDestroy();
    // Repeated after the hooks, as onDestroy() may have enabled the behaviour again. An entry left
    // behind would dangle once the component is freed.
    removeFromLists(*b);
    stopRoutines(*b);
  }
  forEachSystem([&](EngineSystem& s) { s.componentDestroyed(c); });
}

void World::destroyObjectTree(SceneObject& o) {
  // The whole tree gets onDisable() before the first onDestroy(). The walk below comes after it,
  // so objects those hooks add to the tree are included. Parents come before their children.
  deactivate(o);
  std::vector<SceneObject*> stack{&o};
  std::vector<SceneObject*> order;
  while (!stack.empty()) {
    SceneObject* cur = stack.back();
    stack.pop_back();
    order.push_back(cur);
    for (auto& ch : cur->children_) stack.push_back(ch.get());
  }
  for (SceneObject* cur : order)
    for (auto& c : cur->components_) destroyComponent(*c);
  destroyComponent(o.transform_);
}

void World::destroyNow(Object* target) {
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    // The hooks run while the object is still in its parent or scene; ownership is taken and the
    // memory freed afterwards.
    destroyObjectTree(*o);
    auto owned = detach(*o);  // freed here
    owned.reset();
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) return;  // a transform goes with its object only
    destroyComponent(*c);
    auto& v = c->owner_->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == c) {
        v.erase(it);
        break;
      }
  }
}

void World::flushDestroys() {
  while (!pendingDestroy_.empty()) {
    // Taken out of the member first, because hooks may queue more destroys; the outer loop picks
    // those up. A child freed along with its parent earlier in the batch yields null and is
    // skipped.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : batch)
      if (Object* o = ref.get()) destroyNow(o);
  }
}

void World::endOfFrame() {
  flushDestroys();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before loading, so that a load requested by a hook of the new scene is kept for the
    // next frame's end.
    pendingLoad_ = -1;
    std::string error;
    if (!loadSceneNow(index, &error)) Log::error(error);
  }
}

void World::unloadRoots(Scene& scene) {
  // Moved out, so that an object a hook creates at the root goes into the scene's own list and
  // does not disturb this loop.
  auto roots = std::move(scene.roots_);
  scene.roots_.clear();
  for (auto& r : roots) {
    r->scene_ = &scene;
    destroyObjectTree(*r);
  }
  roots.clear();
  for (auto& l : lists_) l.erase(std::remove(l.begin(), l.end(), nullptr), l.end());
  for (int i = 0; i < 3; ++i) {
    // The erase above shifted entries without updating their listIndex_. Forcing dirty_ makes
    // compact renumber them all; otherwise a later removal would empty the wrong slot.
    dirty_[i] = true;
    compact(i);
  }
}

void World::unloadActiveScene() {
  unloadRoots(*active_);
  forEachSystem([&](EngineSystem& s) { s.sceneUnloaded(); });
}

void World::sweepRoutines() {
  // runRoutines relies on its indices and frees the dead records itself when its pass ends.
  if (inRoutinePass_) return;
  std::erase_if(routines_, [](RoutineRecord& r) {
    if (!r.dead) return false;
    r.handle.destroy();
    return true;
  });
}

void World::unloadAll() {
  pendingLoad_ = -1;
  flushDestroys();
  // A hook may make an object (a manager that creates itself when missing): it goes in the next pass. The
  // passes are bounded, so hooks that keep making objects cannot hold the quit up.
  constexpr int kMaxPasses = 4;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (active_->roots_.empty() && persistent_->roots_.empty()) break;
    unloadRoots(*active_);
    unloadRoots(*persistent_);
    flushDestroys();
  }
  pendingDestroy_.clear();
  forEachSystem([&](EngineSystem& s) { s.sceneUnloaded(); });
  sweepRoutines();
}

bool World::loadSceneNow(int index, std::string* error) {
  // Checked before anything is unloaded, so a bad index leaves the current scene running. With a
  // scene count of 3, index 2 passes and 3 fails; a count of 0 sets no upper limit.
  if (!builder_ || index < 0 || (sceneCount_ > 0 && index >= sceneCount_)) {
    if (error) *error = "Scene " + std::to_string(index) + " is not in the build list";
    return false;
  }
  unloadActiveScene();
  auto scene = std::make_unique<Scene>("Scene" + std::to_string(index), index);
  // Installed before the builder runs, and still not awake, so objects made at its root wait for
  // wakeActiveScene.
  active_ = std::move(scene);
  std::string err;
  if (!builder_(index, *active_, err)) {
    if (error) *error = err;
    // The old scene is already gone, so an awake empty one replaces the half-built scene and the
    // world stays usable.
    active_ = std::make_unique<Scene>("Empty", -1);
    active_->awake_ = true;
    return false;
  }
  forEachSystem([&](EngineSystem& s) { s.sceneBuilt(*active_); });
  wakeActiveScene();
  return true;
}

Scene& World::beginScene(std::string name, int buildIndex) {
  unloadActiveScene();
  active_ = std::make_unique<Scene>(std::move(name), buildIndex);
  return *active_;
}

void World::wakeActiveScene() {
  if (active_->awake_) return;
  active_->awake_ = true;
  // Copied to a separate list, since hooks may add roots while it is being walked.
  std::vector<SceneObject*> roots;
  for (auto& r : active_->roots_) roots.push_back(r.get());
  activate(roots);
}

// ---- instantiate -----------------------------------------------------------------------------------------

SceneObject* World::instantiate(const SceneObject& original, Transform* parent) {
  CloneMap map;
  std::string error;
  std::unique_ptr<SceneObject> copy = cloneTree(original, map, error);
  if (!copy) {
    Log::error(error);
    return nullptr;
  }
  // Must come before the copy wakes, or its awake() would see references into the original's
  // subtree.
  remapClonedReferences(*copy, map);
  SceneObject* raw = copy.get();
  if (parent) {
    SceneObject& p = parent->gameObject();
    raw->parent_ = &p;
    // The copy may have children of its own, and all of them need the new parent's scene.
    std::vector<SceneObject*> stack{raw};
    while (!stack.empty()) {
      SceneObject* cur = stack.back();
      stack.pop_back();
      cur->scene_ = p.scene_;
      for (auto& c : cur->children_) stack.push_back(c.get());
    }
    p.children_.push_back(std::move(copy));
  } else {
    adoptRoot(std::move(copy), *active_);
  }
  objectActivationChanged(*raw);
  return raw;
}

// ---- finding and messages --------------------------------------------------------------------------------

namespace {
SceneObject* findTagged(SceneObject& o, std::string_view tag) {
  // An inactive object hides its whole subtree, so the search stops here.
  if (!o.activeInHierarchy()) return nullptr;
  if (o.tag() == tag) return &o;
  for (const auto& c : o.children())
    if (SceneObject* f = findTagged(*c, tag)) return f;
  return nullptr;
}
SceneObject* findNamed(SceneObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& c : o.children())
    if (SceneObject* f = findNamed(*c, name)) return f;
  return nullptr;
}
}  // namespace

SceneObject* World::findWithTag(std::string_view tag) const {
  for (SceneObject* r : allRoots())
    if (SceneObject* f = findTagged(*r, tag)) return f;
  return nullptr;
}

SceneObject* World::find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (SceneObject* r : allRoots())
      if (SceneObject* f = findNamed(*r, nameOrPath)) return f;
    return nullptr;
  }
  // For "UI/Panel/Ok" the slash is at 2: roots named "UI" are tried in turn with the rest,
  // "Panel/Ok". If one lacks that path or the object there is inactive, the next root of the same
  // name is tried.
  std::string_view first = nameOrPath.substr(0, slash);
  for (SceneObject* r : allRoots()) {
    if (r->name() != first) continue;
    SceneObject* f = r->findChild(nameOrPath.substr(slash + 1));
    if (f && f->activeInHierarchy()) return f;
  }
  return nullptr;
}

void World::sendMessage(std::string objectName, std::string method, std::string text) {
  Messages::post(std::move(objectName), std::move(method), std::move(text), 0);
}

bool World::deliverMessage(const std::string& objectName, const std::string& method,
                           const std::string& text) {
  // Just the first object of that name is asked. If none of its behaviours accepts the message the
  // result is false, even if another object shares the name.
  SceneObject* o = find(objectName);
  if (!o) return false;
  for (const auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (b->receiveMessage(method, text)) return true;
  return false;
}

void World::deliverMessages() {
  for (const QueuedMessage& m : Messages::takeDue(Time::realtimeSinceStartup())) {
    if (!deliverMessage(m.objectName, m.method, m.text))
      Log::error("Message " + m.method + " for " + m.objectName + " found no receiver");
  }
}

void World::addSystem(EngineSystem* system) {
  // Adding a system twice has no effect, so it is not called twice in a pass.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(EngineSystem* system) {
  if (systemPasses_ > 0) {
    // A pass is under way: leave a gap it steps over; the list closes up when the pass ends.
    std::replace(systems_.begin(), systems_.end(), system, static_cast<EngineSystem*>(nullptr));
    return;
  }
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- the frame -------------------------------------------------------------------------------------------

void World::frame(float realDelta) {
  Time::beginFrame(realDelta);
  deliverMessages();
  forEachSystem([&](EngineSystem& s) { s.beginFrame(); });
  flushStarts();
  fixedAccumulator_ += Time::deltaTime();
  int steps = 0;
  constexpr double kStep = Time::fixedDeltaTime;
  // The small slack lets a sum that rounding left just short of a full step still count as one.
  while (fixedAccumulator_ >= kStep - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    Time::setInFixedStep(true);
    runList(0);
    forEachSystem([&](EngineSystem& s) { s.fixedStep(); });
    Time::setInFixedStep(false);
    fixedAccumulator_ -= kStep;
    ++steps;
    // Behaviours enabled during this step are started now, so they can take part in the next fixed
    // step of the same frame.
    flushStarts();
  }
  // With 10.5 steps due, 8 run and the remaining 2.5 are dropped. With 8.5 due, the half step left
  // over is kept for the next frame.
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kStep) fixedAccumulator_ = 0;  // do not spiral
  flushStarts();
  forEachSystem([&](EngineSystem& s) { s.preUpdate(); });
  runList(1);
  runRoutines();
  runList(2);
  forEachSystem([&](EngineSystem& s) { s.lateStep(); });
  forEachSystem([&](EngineSystem& s) { s.render(); });
  endOfFrame();
}

void World::runFor(float seconds, float delta) {
  // The margin keeps rounding from adding a frame when the clock lands just short of the end.
  const float end = Time::realtimeSinceStartup() + seconds;
  while (Time::realtimeSinceStartup() < end - 1e-5f) frame(delta);
}

}  // namespace nw
