/*
 * Keeps colliders and rigid bodies in slots and mirrors them in Bullet. A live collider owns a
 * collision object at its world box; a dynamic body also has a simulated compound built from its
 * solid colliders. A step syncs transforms into Bullet, simulates, writes the poses back, then
 * tests trigger overlaps itself and compares them with the sorted contacts of the step before.
 * Callbacks run last, since they may add or remove colliders, and handles left over from a removal
 * are recognised by their generation. Ray casts run the same sync, then test the stored boxes.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/level_broadphase.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_box.h"
#include "engine/scene/scene_object.h"

namespace nw {
namespace {

// Collision groups: static colliders never pair with each other.
constexpr int kGroupStatic = 1 << 6;
constexpr int kGroupMoving = 1 << 7;
// Marks the compound of a dynamic body. A solid collider on such a body is present twice: as its
// own object in the moving group, for trigger tests and rays, and as a part of the compound, for
// contacts.
constexpr int kGroupSim = 1 << 8;
constexpr int kMaskStatic = kGroupMoving | kGroupSim;
constexpr int kMaskMoving = kGroupStatic | kGroupMoving | kGroupSim;
constexpr int kMaskSim = kGroupStatic | kGroupMoving | kGroupSim;

// btCollisionObject user index 2: what the object stands for; user index 1: its slot.
constexpr int kKindCollider = 1;
constexpr int kKindSim = 2;

constexpr float kMinHalfExtent = 1e-4f;

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Bullet's matrix constructor takes rows, so the box axes are spread over them to end up as
// columns. Passing them axis by axis would give the inverse rotation.
btTransform boxTransform(const WorldBox& b) {
  btMatrix3x3 basis(b.axis[0].x, b.axis[1].x, b.axis[2].x, b.axis[0].y, b.axis[1].y, b.axis[2].y, b.axis[0].z,
                    b.axis[1].z, b.axis[2].z);
  return btTransform(basis, toBt(b.center));
}

// Full edge lengths. A box with no thickness on an axis still gets an edge of 0.0002 m in Bullet,
// while the stored world box used for trigger and ray tests keeps its own size.
btVector3 boxExtents(const WorldBox& b) {
  return {std::max(b.half.x, kMinHalfExtent) * 2, std::max(b.half.y, kMinHalfExtent) * 2,
          std::max(b.half.z, kMinHalfExtent) * 2};
}

// Sums the versions of the object and its ancestors, so a moved parent is noticed as well as a
// moved object. Comparing sums relies on versions that only grow; otherwise a fall in one could
// hide a rise in another.
uint64_t chainVersion(const Transform& t) {
  uint64_t v = 0;
  for (const SceneObject* o = &t.gameObject(); o; o = o->parent()) v += o->transform().version();
  return v;
}

// Orders handles by slot first and generation second: index 2 with generation 1 gives 0x200000001.
uint64_t keyOf(BodyId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderSlot {
    Collider* collider = nullptr;  // null while the slot is free
    uint32_t generation = 1;
    // Shape and object are held by pointer because Bullet keeps their raw addresses, which must
    // survive growth of the slot vector.
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // The box as last placed. Trigger and ray tests read this, not Bullet's shape, so it must be
    // refreshed before either.
    WorldBox box;
    Vec3 shapeExtents;
    BodyId body;           // attached rigid body, empty when static
    int movingIndex = -1;  // position in `moving`
    bool inWorld = false;
    bool placed = false;  // `box` holds where the collision object was last put
  };
  struct BodySlot {
    Rigidbody* body = nullptr;
    uint32_t generation = 1;
    std::vector<uint32_t> colliders;  // attached collider slots
    // Set when a collider is attached, detached or resized, which makes the next body update
    // rebuild the compound.
    bool shapeDirty = true;
    // The simulated body while the rigid body is dynamic.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btBoxShape>> parts;
    std::unique_ptr<btRigidBody> sim;
    // Gravity switch and mass as last given to the simulation; a difference from the component's
    // fields is how edits to them are noticed.
    bool simGravity = true;
    float simMass = 0;
    // Version sum of the transform chain after the last exchange of poses. Any other value later
    // means that something besides the simulation moved the object.
    uint64_t writtenVersion = 0;
  };
  // Keeping the smaller key first gives a pair one spelling, whichever order Bullet lists it in,
  // so contacts of two steps can be compared.
  struct Contact {
    BodyId a, b;  // a has the smaller key
    bool operator<(const Contact& o) const {
      return keyOf(a) != keyOf(o.a) ? keyOf(a) < keyOf(o.a) : keyOf(b) < keyOf(o.b);
    }
    bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
  };

  struct PairFilter : btOverlapFilterCallback {
    Impl* impl;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      // Each side must accept the other's group before the finer rules of the physics world are
      // asked.
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
      return impl->mayPair(*a, *b);
    }
  };

  // Only a simulated body against a solid collider (or another simulated body) needs Bullet's contacts;
  // trigger pairs are tested by the physics world itself.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex2() != kKindSim && b->getUserIndex2() != kKindSim) return;
    // Triggers carry the no-response flag, so a simulated body passes through them without Bullet
    // computing contacts.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  // The order of these members matters: the world takes references to the dispatcher, broadphase,
  // solver and configuration, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  CountingPairCache pairCache;
  LevelBroadphase broadphase{&pairCache, kGroupStatic};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<ColliderSlot> colliders =
      std::vector<ColliderSlot>(1);  // slot 0 unused, like the object handle table
  std::vector<uint32_t> freeColliders;
  std::vector<BodySlot> bodies = std::vector<BodySlot>(1);
  std::vector<uint32_t> freeBodies;
  std::vector<uint32_t> moving;      // collider slots attached to a rigid body
  std::vector<BodyId> pending;       // colliders to attach and place at the next step
  std::vector<uint32_t> liveBodies;  // body slots in use
  // The rigid bodies in the world by the object they are on, so that finding a collider's body walks its
  // ancestors only, not every component of each (an object may carry thousands of colliders).
  std::unordered_map<const SceneObject*, std::vector<BodyId>> bodiesOn;
  std::vector<Contact> contacts;  // sorted
  bool contactsStale = false;     // some may name removed colliders
  std::vector<Contact> scratch;
  std::vector<uint32_t> rayCandidates;
  std::vector<Ref<Behaviour>> deliveryTargets;
  int dynamicBodies = 0;

  Impl() {
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&nearCallback);
    // By default Bullet refreshes the bounds of every object on each step, sleeping ones too. Here
    // placing a box updates its bounds, so thousands of static colliders cost nothing.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(toBt(Physics::gravity));
  }

  // The slot vectors are declared after the world and therefore die before it, so their objects
  // have to be taken out of the world first.
  ~Impl() {
    for (auto& b : bodies)
      if (b.sim) world.removeRigidBody(b.sim.get());
    for (auto& c : colliders)
      if (c.inWorld) world.removeCollisionObject(c.object.get());
  }

  // Turns a handle into its slot, or null if it is stale. Index 0 catches the default handle, and
  // a reused slot has a different generation, so an old handle cannot reach the new owner.
  ColliderSlot* liveCollider(BodyId id) {
    if (id.index == 0 || id.index >= colliders.size()) return nullptr;
    ColliderSlot& s = colliders[id.index];
    return s.collider && s.generation == id.generation ? &s : nullptr;
  }
  BodySlot* liveBody(BodyId id) {
    if (id.index == 0 || id.index >= bodies.size()) return nullptr;
    BodySlot& s = bodies[id.index];
    return s.body && s.generation == id.generation ? &s : nullptr;
  }
  BodyId colliderId(uint32_t index) const { return {index, colliders[index].generation}; }

  bool isDynamic(const BodySlot& b) const { return b.sim != nullptr; }

  // Decides by what the two objects stand for. It runs when a pair is about to form, so a change
  // of attachment has to take the object out of the world and put it back for the rules to be
  // applied anew.
  bool mayPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const int ka = a.getUserIndex2(), kb = b.getUserIndex2();
    if (ka == kKindSim && kb == kKindSim) return true;
    if (ka == kKindCollider && kb == kKindCollider) {
      const ColliderSlot& ca = colliders[static_cast<size_t>(a.getUserIndex())];
      const ColliderSlot& cb = colliders[static_cast<size_t>(b.getUserIndex())];
      return !(ca.body && ca.body == cb.body);  // colliders of one body never meet
    }
    // One simulated body and one collider remain; they are sorted out first so that the rules
    // below need stating once.
    const btCollisionObject& sim = ka == kKindSim ? a : b;
    const btCollisionObject& col = ka == kKindSim ? b : a;
    const BodySlot& body = bodies[static_cast<size_t>(sim.getUserIndex())];
    const ColliderSlot& c = colliders[static_cast<size_t>(col.getUserIndex())];
    // A compound must not collide with the separate objects of its own colliders, which stand in
    // the same place.
    if (c.body == BodyId{static_cast<uint32_t>(sim.getUserIndex()), body.generation}) return false;
    if (c.body) {
      const BodySlot& other = bodies[c.body.index];
      if (other.sim) return false;  // a dynamic body meets another through its simulated body
    }
    return true;
  }

  // ---- colliders ---------------------------------------------------------------------------------------

  static bool sameBox(const WorldBox& a, const WorldBox& b) {
    return a.center == b.center && a.half == b.half && a.axis[0] == b.axis[0] && a.axis[1] == b.axis[1] &&
           a.axis[2] == b.axis[2];
  }

  // Brings one collider's Bullet object up to date with its transform, size and trigger switch. It
  // runs for moving colliders at each sync, so everything that is unchanged is skipped.
  void placeBox(ColliderSlot& s) {
    const WorldBox before = s.box;
    s.box = s.collider->worldBox();
    // The broadphase meets a box that moved with every box it now overlaps; one that stayed put (the most
    // of them, placed again after waking) is not moved at all.
    const bool moved = !s.placed || !sameBox(before, s.box);
    s.placed = true;
    btVector3 extents = boxExtents(s.box);
    Vec3 e = fromBt(extents);
    if (!(e == s.shapeExtents)) {
      s.shape->setLocalScaling(extents);
      s.shapeExtents = e;
      // The compound holds its own copy of the box at the old size, so a resize has to rebuild it.
      if (BodySlot* b = liveBody(s.body); b && b->sim) b->shapeDirty = true;
    }
    if (moved) s.object->setWorldTransform(boxTransform(s.box));
    const bool trigger = s.collider->isTrigger;
    const BodySlot* b = liveBody(s.body);
    // A solid collider of a dynamic body gives up its own response, since the compound answers for
    // it; otherwise other bodies would meet the same box twice. The trigger switch is read on each
    // placement, so toggling it takes effect here.
    const bool response = !trigger && !(b && b->sim);
    int flags = s.object->getCollisionFlags();
    const int wanted = response ? (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE)
                                : (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (wanted != flags) s.object->setCollisionFlags(wanted);
    // Before the object is in the world there are no bounds to update; adding it computes them
    // from the transform just set.
    if (s.inWorld && moved) world.updateSingleAabb(s.object.get());
  }

  void insertObject(ColliderSlot& s, uint32_t index) {
    const bool isMoving = static_cast<bool>(s.body);
    // Starts without response; placing the box below clears the flag for a solid collider that is
    // not part of a dynamic body.
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= isMoving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    s.object->setCollisionFlags(flags);
    // Bullet refreshes the bounds of active objects during a step. Static ones are put to sleep to
    // be left out, while moving ones must never fall asleep.
    s.object->forceActivationState(isMoving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.object->setUserIndex(static_cast<int>(index));
    s.object->setUserIndex2(kKindCollider);
    placeBox(s);
    // Group and mask are fixed at this point, which is why a collider that gains or loses its body
    // is removed and inserted again.
    world.addCollisionObject(s.object.get(), isMoving ? kGroupMoving : kGroupStatic,
                             isMoving ? kMaskMoving : kMaskStatic);
    s.inWorld = true;
  }

  void eraseObject(ColliderSlot& s) {
    if (!s.inWorld) return;
    world.removeCollisionObject(s.object.get());
    s.inWorld = false;
  }

  void setMoving(uint32_t index, bool isMoving) {
    ColliderSlot& s = colliders[index];
    if (isMoving && s.movingIndex < 0) {
      s.movingIndex = static_cast<int>(moving.size());
      moving.push_back(index);
    } else if (!isMoving && s.movingIndex >= 0) {
      // The last entry takes the freed place, so its slot must learn the new index. If this slot
      // is itself the last, the line below that merely rewrites its old index, and the reset to -1
      // has to follow.
      const uint32_t last = moving.back();
      moving[static_cast<size_t>(s.movingIndex)] = last;
      colliders[last].movingIndex = s.movingIndex;
      moving.pop_back();
      s.movingIndex = -1;
    }
  }

  /// Drops the contacts of removed colliders, without exit events.
  void dropStaleContacts() {
    if (!contactsStale) return;
    contactsStale = false;
    // Keeps the remaining contacts in order, which the comparison in the step depends on.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [&](const Contact& c) { return !liveCollider(c.a) || !liveCollider(c.b); }),
                   contacts.end());
  }

  // Forgets the contacts without exit events. If the collider still overlaps the same partner at
  // the next step, that contact counts as new and is reported as entered again.
  void dropContactsOf(BodyId id) {
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [&](const Contact& c) { return c.a == id || c.b == id; }),
                   contacts.end());
  }

  BodyId addCollider(Collider& c) {
    uint32_t index;
    if (!freeColliders.empty()) {
      index = freeColliders.back();
      freeColliders.pop_back();
    } else {
      index = static_cast<uint32_t>(colliders.size());
      colliders.emplace_back();
    }
    // Taken only after the vector may have grown, since growth would leave an earlier reference
    // dangling.
    ColliderSlot& s = colliders[index];
    s.collider = &c;
    // Half extents of 0.5 make a cube with edges of 1, so edge lengths can be used directly as
    // scaling: a box of 2 by 0.5 by 3 is scaled by (2, 0.5, 3).
    s.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    s.shapeExtents = {1, 1, 1};
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    // Found before inserting, because the body decides the collision group and the flags.
    s.body = findBody(c);
    if (BodySlot* b = liveBody(s.body)) {
      b->colliders.push_back(index);
      b->shapeDirty = true;
      setMoving(index, true);
    }
    insertObject(s, index);
    BodyId id = colliderId(index);
    pending.push_back(id);  // placed again at the next step: awake and start may still move it
    return id;
  }

  // A stale or empty handle is ignored, so removing the same collider twice does no harm.
  void removeCollider(BodyId id) {
    ColliderSlot* s = liveCollider(id);
    if (!s) return;
    // The object has to leave Bullet's world, along with its pairs, before it is freed further
    // down.
    eraseObject(*s);
    if (BodySlot* b = liveBody(s->body)) {
      b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), id.index), b->colliders.end());
      b->shapeDirty = true;
    }
    setMoving(id.index, false);
    contactsStale = true;  // its contacts go at the next step (a level unloading removes thousands)
    s->collider = nullptr;
    s->placed = false;
    s->object.reset();
    s->shape.reset();
    s->body = {};
    // Makes the handles given out so far stale. After 0xFFFFFFFF the count wraps to 0, which means
    // never assigned, so it skips to 1.
    if (++s->generation == 0) s->generation = 1;
    freeColliders.push_back(id.index);
  }

  /// The enabled rigid body on the collider's object or its nearest ancestor that has one in the world.
  BodyId findBody(const Collider& c) {
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
      if (auto it = bodiesOn.find(o); it != bodiesOn.end())
        for (BodyId id : it->second)
          if (liveBody(id)) return id;
    return {};
  }

  /// Re-attaches a collider to the rigid body it now belongs to and places it.
  void reattach(BodyId id) {
    // The handle may have waited in the list while its collider was removed. One listed twice is
    // simply placed again.
    ColliderSlot* s = liveCollider(id);
    if (!s) return;
    BodyId now = findBody(*s->collider);
    if (!(now == s->body) || (s->body && !liveBody(s->body))) {
      if (BodySlot* old = liveBody(s->body)) {
        old->colliders.erase(std::remove(old->colliders.begin(), old->colliders.end(), id.index),
                             old->colliders.end());
        old->shapeDirty = true;
      }
      // Runs before the new body is recorded, since inserting again picks the group from the
      // recorded body.
      eraseObject(*s);
      dropContactsOf(id);
      s->body = now;
      if (BodySlot* b = liveBody(now)) {
        b->colliders.push_back(id.index);
        b->shapeDirty = true;
      }
      setMoving(id.index, static_cast<bool>(now));
      insertObject(*s, id.index);
    } else {
      placeBox(*s);
    }
  }

  // ---- rigid bodies ------------------------------------------------------------------------------------

  BodyId addRigidbody(Rigidbody& rb) {
    uint32_t index;
    if (!freeBodies.empty()) {
      index = freeBodies.back();
      freeBodies.pop_back();
    } else {
      index = static_cast<uint32_t>(bodies.size());
      bodies.emplace_back();
    }
    BodySlot& b = bodies[index];
    b.body = &rb;
    b.shapeDirty = true;
    liveBodies.push_back(index);
    const BodyId id{index, b.generation};
    // An object may hold several bodies; the first live one in this list gets the colliders.
    bodiesOn[&rb.gameObject()].push_back(id);
    // Colliders below it may now move with it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
      if (c->bodyId()) pending.push_back(c->bodyId());
    return id;
  }

  void removeRigidbody(BodyId id) {
    BodySlot* b = liveBody(id);
    if (!b) return;
    // Comes first, because it still needs the list of attached colliders to give them back their
    // own response.
    destroySim(*b);
    if (auto it = bodiesOn.find(&b->body->gameObject()); it != bodiesOn.end()) {
      std::erase(it->second, id);
      if (it->second.empty()) bodiesOn.erase(it);
    }
    // These colliders keep the old body handle until the next sync attaches them anew. Meanwhile
    // the generation raised below makes lookups of that handle return null.
    for (uint32_t ci : b->colliders) pending.push_back(colliderId(ci));
    b->colliders.clear();
    b->body = nullptr;
    if (++b->generation == 0) b->generation = 1;
    liveBodies.erase(std::remove(liveBodies.begin(), liveBodies.end(), id.index), liveBodies.end());
    freeBodies.push_back(id.index);
  }

  void destroySim(BodySlot& b) {
    if (!b.sim) return;
    world.removeRigidBody(b.sim.get());
    // Taken down from user to used: the body points to the compound and the compound to its parts,
    // all by raw pointer.
    b.sim.reset();
    b.compound.reset();
    b.parts.clear();
    --dynamicBodies;
    // Its colliders are plain kinematic colliders again (flags only: this also runs while objects are
    // being torn down, when transforms are not to be read).
    for (uint32_t ci : b.colliders) {
      ColliderSlot& c = colliders[ci];
      int flags = c.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (c.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c.object->setCollisionFlags(flags);
    }
  }

  void buildSim(BodySlot& b, uint32_t index) {
    // A rebuild replaces the Bullet body, so its motion is carried over; otherwise a falling
    // object would stop dead when a collider is added to it.
    btVector3 velocity(0, 0, 0), angular(0, 0, 0);
    if (b.sim) {
      velocity = b.sim->getLinearVelocity();
      angular = b.sim->getAngularVelocity();
      world.removeRigidBody(b.sim.get());
      b.sim.reset();
      --dynamicBodies;
    }
    const Transform& t = b.body->transform();
    const Vec3 pos = t.position();
    const Quaternion rot = t.rotation();
    b.compound = std::make_unique<btCompoundShape>();
    b.parts.clear();
    for (uint32_t ci : b.colliders) {
      ColliderSlot& c = colliders[ci];
      if (c.collider->isTrigger) continue;
      auto part = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
      part->setLocalScaling(boxExtents(c.box));
      // Expresses the world box relative to the body's pose. Without rotation, a body at x = 5 and
      // a box at x = 7 give a part at x = 2. The object's scale is already in the box, so the body
      // pose carries none.
      const btTransform local = btTransform(toBt(rot), toBt(pos)).inverse() * boxTransform(c.box);
      b.compound->addChildShape(local, part.get());
      b.parts.push_back(std::move(part));
    }
    // Bullet treats a mass of 0 as an immovable body, so a dynamic one gets at least a tiny mass.
    const float mass = std::max(b.body->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // A body without colliders, or with triggers only, has an empty compound to compute from; its
    // inertia stays zero.
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    // No motion state is given: poses are copied by hand, in when a transform changes and out
    // after each simulation.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = btTransform(toBt(rot), toBt(pos));
    info.m_friction = 0.6f;
    info.m_restitution = 0.1f;
    info.m_linearDamping = 0.05f;
    info.m_angularDamping = 0.1f;
    b.sim = std::make_unique<btRigidBody>(info);
    b.sim->setUserIndex(static_cast<int>(index));
    b.sim->setUserIndex2(kKindSim);
    // Without this flag, Bullet would overwrite the gravity chosen below with the world's when the
    // body is added.
    b.sim->setFlags(b.sim->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.simGravity = b.body->useGravity;
    // Stores the mass as the component has it, not the clamped one. With a mass of 0 the clamped
    // value would differ on each check and the body would be rebuilt every step.
    b.simMass = b.body->mass;
    b.sim->setGravity(b.simGravity ? toBt(Physics::gravity) : btVector3(0, 0, 0));
    b.sim->setLinearVelocity(velocity);
    b.sim->setAngularVelocity(angular);
    world.addRigidBody(b.sim.get(), kGroupSim, kMaskSim);
    ++dynamicBodies;
    // The pose just taken from the transform counts as exchanged, so the next update does not
    // mistake it for a move by hand.
    b.writtenVersion = chainVersion(t);
    b.shapeDirty = false;
    for (uint32_t ci : b.colliders) placeBox(colliders[ci]);  // no contact response of their own now
  }

  /// Rebuilds bodies whose kind or colliders changed; places hand-moved dynamic bodies.
  void updateBodies() {
    for (uint32_t index : liveBodies) {
      BodySlot& b = bodies[index];
      const bool wantDynamic = !b.body->isKinematic;
      // A kinematic body needs no simulation, because its colliders follow their transforms by
      // themselves.
      if (!wantDynamic) {
        if (b.sim) destroySim(b);
        b.shapeDirty = false;
        continue;
      }
      if (!b.sim || b.shapeDirty || b.simMass != b.body->mass) {
        buildSim(b, index);
        continue;
      }
      if (b.simGravity != b.body->useGravity) {
        b.simGravity = b.body->useGravity;
        b.sim->setGravity(b.simGravity ? toBt(Physics::gravity) : btVector3(0, 0, 0));
        // A sleeping body is not integrated, so it has to be woken to feel the change.
        b.sim->activate(true);
      }
      const Transform& t = b.body->transform();
      if (chainVersion(t) != b.writtenVersion) {
        // Only the pose is replaced; a body moved by hand keeps its velocity.
        b.sim->setWorldTransform(btTransform(toBt(t.rotation()), toBt(t.position())));
        b.sim->activate(true);
        b.writtenVersion = chainVersion(t);
      }
    }
  }

  void writeBackBodies() {
    for (uint32_t index : liveBodies) {
      BodySlot& b = bodies[index];
      if (!b.sim) continue;
      const btTransform& w = b.sim->getWorldTransform();
      Transform& t = b.body->transform();
      t.setPosition(fromBt(w.getOrigin()));
      t.setRotation(fromBt(w.getRotation()));
      // Read after both writes, since they may raise the version themselves; an earlier value
      // would make the next update see a foreign move.
      b.writtenVersion = chainVersion(t);
    }
  }

  // ---- the step ----------------------------------------------------------------------------------------

  void resolvePending() {
    while (!pending.empty()) {
      // The list is emptied before the loop, so a handle queued meanwhile goes into a further
      // batch and does not disturb this one.
      auto batch = std::move(pending);
      pending.clear();
      for (BodyId id : batch) reattach(id);
    }
  }

  void syncMoving() {
    for (uint32_t index : moving) placeBox(colliders[index]);
  }

  // The order matters. Attaching settles which colliders are moving; placing those refreshes their
  // boxes and marks resized compounds; only then can the bodies be rebuilt from current boxes.
  void sync() {
    resolvePending();
    syncMoving();
    updateBodies();
  }

  // Fills the scratch list with the trigger overlaps of this moment, judged by the stored boxes.
  // The caller must have placed them beforehand.
  void findContacts() {
    broadphase.calculateOverlappingPairs(&dispatcher);
    scratch.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      // Compounds are for Bullet's contacts only; their colliders appear here as pairs of their
      // own.
      if (a->getUserIndex2() != kKindCollider || b->getUserIndex2() != kKindCollider) continue;
      const auto ia = static_cast<uint32_t>(a->getUserIndex()), ib = static_cast<uint32_t>(b->getUserIndex());
      const ColliderSlot& ca = colliders[ia];
      const ColliderSlot& cb = colliders[ib];
      if (!ca.collider->isTrigger && !cb.collider->isTrigger) continue;
      if (!ca.body && !cb.body) continue;
      // The broadphase pairs enlarged, axis-aligned bounds, so a pair may be near without
      // touching; this tests the oriented boxes.
      if (!overlaps(ca.box, cb.box)) continue;
      BodyId ka = colliderId(ia), kb = colliderId(ib);
      if (keyOf(kb) < keyOf(ka)) std::swap(ka, kb);
      scratch.push_back({ka, kb});
    }
    // The set differences in the step require both lists in the same order.
    std::sort(scratch.begin(), scratch.end());
  }

  struct Event {
    Contact contact;
    bool enter;
  };
  std::vector<Event> stepEvents;

  void deliver(const Event& e) {
    // An earlier callback of the same step may have removed one of the two, in which case neither
    // side hears of the contact.
    ColliderSlot* sa = liveCollider(e.contact.a);
    ColliderSlot* sb = liveCollider(e.contact.b);
    if (!sa || !sb) return;
    // The side that moves with a rigid body hears of the contact first.
    const bool swap = !sa->body && sb->body;
    // References and handles are copied here because callbacks may add colliders and so move the
    // slots in memory.
    Ref<Collider> a = swap ? sb->collider : sa->collider, b = swap ? sa->collider : sb->collider;
    const BodyId ia = e.contact.a, ib = e.contact.b;
    auto toObject = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
      // The list's storage is kept from delivery to delivery (taken out while in use, so a callback that
      // leads to another delivery gets a list of its own).
      std::vector<Ref<Behaviour>> targets;
      targets.swap(deliveryTargets);
      targets.clear();
      struct GiveBack {
        std::vector<Ref<Behaviour>>& list;
        std::vector<Ref<Behaviour>>& keep;
        ~GiveBack() {
          list.clear();
          // Keeps whichever storage is larger, so a nested delivery cannot leave a smaller list
          // behind.
          if (list.capacity() > keep.capacity()) keep.swap(list);
        }
      } giveBack{targets, deliveryTargets};
      // The receivers are listed before any callback runs, as a callback may change the object's
      // components and upset a direct walk over them.
      for (const auto& c : self->gameObject().components())
        if (auto* bh = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(bh);
      for (auto& target : targets) {
        // A callback may have removed either collider: what it removed reports nothing more.
        if (!liveCollider(ia) || !liveCollider(ib)) return;
        Behaviour* bh = target.get();
        if (!bh || !bh->isActiveAndEnabled()) continue;
        if (e.enter)
          bh->onTriggerEnter(*other);
        else
          bh->onTriggerExit(*other);
      }
    };
    toObject(a, b);
    toObject(b, a);
  }

  // One fixed step. A world without dynamic bodies skips Bullet's simulation and does only the
  // trigger tests.
  void step(float dt) {
    sync();
    if (dynamicBodies > 0) {
      world.setGravity(toBt(Physics::gravity));
      // With no substeps allowed, Bullet advances by exactly this time in one go, without saving
      // up or interpolating time of its own.
      world.stepSimulation(dt, 0, dt);
      writeBackBodies();
      // The simulation has moved these objects, so their colliders are placed again; otherwise
      // triggers would be tested where the bodies stood before the step.
      for (uint32_t index : liveBodies) {
        BodySlot& b = bodies[index];
        if (b.sim)
          for (uint32_t ci : b.colliders) placeBox(colliders[ci]);
      }
    }
    findContacts();
    // Removed colliders must be gone before the comparison, or they would show up as exits.
    dropStaleContacts();
    // The events' storage is kept from step to step, as the contact lists are.
    std::vector<Event> events;
    events.swap(stepEvents);
    events.clear();
    // What was there and is no longer becomes an exit, and the second call finds the enters. With
    // contacts {1-2, 1-3} before and {1-3, 1-4} now, 1-2 exits, 1-4 enters and 1-3 stays silent.
    // Exits are delivered first.
    std::set_difference(contacts.begin(), contacts.end(), scratch.begin(), scratch.end(),
                        EventInserter{&events, false});
    std::set_difference(scratch.begin(), scratch.end(), contacts.begin(), contacts.end(),
                        EventInserter{&events, true});
    // The new contacts take over before any callback runs, so a callback that removes a collider
    // or asks for the contact count works on the current list.
    contacts.swap(scratch);
    for (const Event& e : events) deliver(e);
    events.clear();
    if (events.capacity() > stepEvents.capacity()) stepEvents.swap(events);
  }

  // An output iterator for the set differences that wraps each contact in an event with a fixed
  // enter or exit mark. Assignment does the appending; dereferencing and stepping merely return
  // the iterator.
  struct EventInserter {
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;
    std::vector<Event>* out;
    bool enter;
    EventInserter& operator=(const Contact& c) {
      out->push_back({c, enter});
      return *this;
    }
    EventInserter& operator*() { return *this; }
    EventInserter& operator++() { return *this; }
    EventInserter operator++(int) { return *this; }
  };

  // ---- queries -----------------------------------------------------------------------------------------

  struct RayCandidates : btBroadphaseRayCallback {
    std::vector<uint32_t>* out;
    // Collects candidates in tree order, which is not order of distance, so it always asks for
    // more; the nearest is picked afterwards. Compounds are left out, as their colliders are in
    // the trees themselves.
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex2() == kKindCollider) out->push_back(static_cast<uint32_t>(o->getUserIndex()));
      return true;
    }
  };

  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    uint32_t layerMask) {
    const Vec3 dir = direction.normalized();
    // A direction without length gives no ray. The negated comparison also turns away a maximum
    // distance that is not a number.
    if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    // Lets the ray see moving colliders where their transforms are now, even between steps.
    sync();
    // A ray of unlimited length ends just past the far side of everything in the world.
    btVector3 wmin, wmax;
    broadphase.getBroadphaseAabb(wmin, wmax);
    const Vec3 mid = fromBt((wmin + wmax) * 0.5f);
    // Distance to the middle of the world's bounds, plus half their diagonal, plus a metre to
    // spare. For bounds from (0, 0, 0) to (6, 8, 0) and an origin at (3, 4, -20) that is 20 + 5 +
    // 1 = 26. An infinite maximum would otherwise give Bullet an endpoint that is not finite.
    const float reach = distance(origin, mid) + fromBt(wmax - wmin).magnitude() * 0.5f + 1.0f;
    const float length = std::min(maxDistance, reach);
    std::vector<uint32_t>& candidates = rayCandidates;
    candidates.clear();
    // Room for every collider at once: no ray allocates once the world has stopped growing.
    candidates.reserve(colliders.size());
    RayCandidates cb;
    cb.out = &candidates;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    const btVector3 d = toBt(dir);
    // An axis the ray does not move along gets a huge inverse instead of a division by zero.
    cb.m_rayDirectionInverse.setValue(d.x() == 0 ? BT_LARGE_FLOAT : 1 / d.x(),
                                      d.y() == 0 ? BT_LARGE_FLOAT : 1 / d.y(),
                                      d.z() == 0 ? BT_LARGE_FLOAT : 1 / d.z());
    cb.m_signs[0] = cb.m_rayDirectionInverse.x() < 0;
    cb.m_signs[1] = cb.m_rayDirectionInverse.y() < 0;
    cb.m_signs[2] = cb.m_rayDirectionInverse.z() < 0;
    // The direction has unit length, so the limit along the ray is in metres.
    cb.m_lambda_max = length;
    broadphase.rayTest(from, to, cb);
    std::optional<RaycastHit> best;
    for (uint32_t index : candidates) {
      const ColliderSlot& s = colliders[index];
      if (!s.collider) continue;
      if (s.collider->isTrigger && !Physics::queriesHitTriggers) continue;
      // A layer outside 0 to 31 has no bit and is therefore not hit with any mask.
      if (!(Physics::layerBit(s.collider->gameObject().layer()) & layerMask)) continue;
      // The best distance so far becomes the limit, so farther boxes drop out early. At equal
      // distance the collider found first is kept.
      auto hit = rayEnter(s.box, origin, dir, best ? best->distance : maxDistance);
      if (!hit || (best && hit->distance >= best->distance)) continue;
      best = RaycastHit{s.collider, origin + dir * hit->distance, hit->normal, hit->distance};
    }
    return best;
  }

  // Places all live colliders, static ones included, which the ordinary sync leaves alone. Slot 0
  // never holds a collider, so the loop starts at 1.
  void syncAll() {
    resolvePending();
    updateBodies();
    for (size_t i = 1; i < colliders.size(); ++i)
      if (colliders[i].collider) placeBox(colliders[i]);
  }
};

PhysicsWorld& PhysicsWorld::get() {
  // Lives for the whole run, like the world whose frame loop drives it.
  static PhysicsWorld* physics = [] {
    auto* p = new PhysicsWorld();
    // Done inside the one-time initialisation, so the world is given this system only once.
    World::get().addSystem(p);
    return p;
  }();
  return *physics;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() { World::get().removeSystem(this); }

BodyId PhysicsWorld::addCollider(Collider& collider) { return impl_->addCollider(collider); }
void PhysicsWorld::removeCollider(BodyId id) { impl_->removeCollider(id); }
BodyId PhysicsWorld::addRigidbody(Rigidbody& body) { return impl_->addRigidbody(body); }
void PhysicsWorld::removeRigidbody(BodyId id) { impl_->removeRigidbody(id); }

Collider* PhysicsWorld::collider(BodyId id) const {
  auto* s = impl_->liveCollider(id);
  return s ? s->collider : nullptr;
}

Rigidbody* PhysicsWorld::rigidbody(BodyId id) const {
  auto* s = impl_->liveBody(id);
  return s ? s->body : nullptr;
}

// Goes through two handle checks, so a collider whose body was removed since the last sync reports
// none instead of a dangling pointer.
Rigidbody* PhysicsWorld::attachedRigidbody(BodyId colliderId) const {
  auto* s = impl_->liveCollider(colliderId);
  return s ? rigidbody(s->body) : nullptr;
}

Vec3 PhysicsWorld::velocity(BodyId rigidbody) const {
  auto* b = impl_->liveBody(rigidbody);
  // Kinematic bodies have no simulation and report zero, however their transform moves.
  return b && b->sim ? fromBt(b->sim->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId rigidbody, const Vec3& v) {
  auto* b = impl_->liveBody(rigidbody);
  // Only a body that has its simulation can take a velocity; for others the call has no effect.
  if (!b || !b->sim) return;
  b->sim->setLinearVelocity(toBt(v));
  // Wakes a sleeping body, which would otherwise stay put in spite of its new velocity.
  b->sim->activate(true);
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::syncTransforms() { impl_->syncAll(); }

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask) {
  return impl_->raycast(origin, direction, maxDistance, layerMask);
}

size_t PhysicsWorld::contactCount() const {
  // Removals only mark the list as stale, so it is tidied before counting.
  impl_->dropStaleContacts();
  return impl_->contacts.size();
}

size_t PhysicsWorld::colliderCount() const {
  // Leaves out the unused slot 0 and the free ones: 5 slots with 1 free hold 5 - 1 - 1 = 3
  // colliders.
  return impl_->colliders.size() - 1 - impl_->freeColliders.size();
}

void PhysicsWorld::fixedStep() { impl_->step(Time::fixedDeltaTime); }

}  // namespace nw
