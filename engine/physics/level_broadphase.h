#pragma once
// The broadphase of the physics world. Bullet's tree broadphase meets each new or moved proxy with every
// proxy it overlaps, static ones included, and inserts leaves one by one into trees that boxes added in a
// row (or stacked in one place) turn into lists; and removing a proxy searches every pair of the world,
// twice. A level loads thousands of static colliders at once and never pairs two of them, so here:
// - proxies of the fixed group (static colliders) live in a tree of their own, are gathered while the
//   level loads (or when placed anew) and built into that tree in one balanced pass when the next step,
//   ray or box query comes (inserted one by one when only a few arrive), and are met only with the moving
//   proxies;
// - moving proxies are Bullet's as before, and are also met with the fixed tree when they move;
// - the pair cache counts each proxy's pairs, so that removing a proxy without pairs costs nothing, and a
//   fixed proxy's pairs (with moving proxies only) are found through the moving trees, not by searching.

#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <vector>

namespace nw {

/// Bullet's hashed pair cache, counting the pairs of each proxy.
class CountingPairCache final : public btHashedOverlappingPairCache {
 public:
  using DropPairs = void (*)(void* owner, btBroadphaseProxy* proxy, btDispatcher* dispatcher);

  /// Called before a proxy's pairs would be searched for among all pairs: it may remove them itself.
  void setDropPairs(DropPairs drop, void* owner) {
    drop_ = drop;
    owner_ = owner;
  }
  int pairsOf(const btBroadphaseProxy* proxy) const;
  /// Makes room for a new proxy's count now, so its first pair allocates nothing in a frame.
  void track(const btBroadphaseProxy* proxy) { pairs_.try_emplace(proxy, 0); }

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                              btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  /// True when the proxy has no pairs left, after the owner removed what it could.
  bool dropped(btBroadphaseProxy* proxy, btDispatcher* dispatcher);

  std::unordered_map<const btBroadphaseProxy*, int> pairs_;
  DropPairs drop_ = nullptr;
  void* owner_ = nullptr;
};

class LevelBroadphase final : public btDbvtBroadphase {
 public:
  /// `pairs` outlives the broadphase; proxies whose filter group is `fixedGroup` never move on their own
  /// and never pair with each other.
  LevelBroadphase(CountingPairCache* pairs, int fixedGroup);
  ~LevelBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

  /// Fixed proxies in the fixed tree, and waiting for it.
  int fixedCount() const { return fixed_.m_leaves + static_cast<int>(pending_.size()); }

 private:
  struct FixedProxy;
  bool isFixed(const btBroadphaseProxy* proxy) const { return proxy->m_collisionFilterGroup == fixedGroup_; }
  /// Builds the fixed proxies gathered since the last query into the fixed tree and pairs them.
  void flush();
  void rebuildFixedTree();
  /// Pairs `proxy` with what overlaps `volume` in `tree`.
  void pairWith(btDbvt& tree, btDbvtProxy* proxy, const btDbvtVolume& volume);
  static void dropFixedPairs(void* self, btBroadphaseProxy* proxy, btDispatcher* dispatcher);

  CountingPairCache* pairs_;
  int fixedGroup_;
  btDbvt fixed_;
  std::vector<FixedProxy*> pending_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace nw
