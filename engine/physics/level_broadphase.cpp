/*
 * Adds a separate tree for fixed proxies to Bullet's two moving trees. A fixed proxy first waits
 * in a list; the flush at the head of each pair calculation, ray and box query moves the list into
 * the tree and pairs it with the moving proxies. A moving proxy meets the fixed tree when it is
 * created and when its leaf volume changes. The pair cache counts pairs per proxy and calls back
 * into the broadphase on removal, so that pairs are looked up through the trees before Bullet's
 * full search is needed.
 */
#include "engine/physics/level_broadphase.h"

#include <algorithm>
#include <cstring>

namespace nw {
namespace {

// A batch of fixed proxies at least this large (and a quarter of the tree) rebuilds the tree in one pass;
// smaller ones are inserted one by one.
constexpr size_t kRebuildBatch = 64;

/// Calls a function for each proxy under the leaves a query meets.
template <class F>
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(F f) : f(std::move(f)) {}
  void Process(const btDbvtNode* leaf) override { f(static_cast<btDbvtProxy*>(leaf->data)); }
  F f;
};
template <class F>
LeafVisitor<F> visitLeaves(F f) {
  return LeafVisitor<F>(std::move(f));
}

// Uses Bullet's aligned allocator because the tree frees its nodes with the matching call. Zeroed
// memory leaves the parent and child pointers null, and a null second child is what marks a node
// as a leaf.
btDbvtNode* newNode() {
  auto* node = static_cast<btDbvtNode*>(btAlignedAlloc(sizeof(btDbvtNode), 16));
  std::memset(static_cast<void*>(node), 0, sizeof(btDbvtNode));
  return node;
}

/// A balanced tree over `leaves`, split at the median of their centres along the widest spread.
btDbvtNode* buildTree(btDbvtNode** leaves, size_t count) {
  // Ends the recursion; the count must be at least 1, since the first leaf is read without a
  // check.
  if (count == 1) return leaves[0];
  btVector3 lo = leaves[0]->volume.Center(), hi = lo;
  for (size_t i = 1; i < count; ++i) {
    lo.setMin(leaves[i]->volume.Center());
    hi.setMax(leaves[i]->volume.Center());
  }
  const int axis = (hi - lo).maxAxis();
  // Splitting by count, not by position, keeps both halves non-empty even when all centres
  // coincide. Five leaves become 2 and 3, and the 3 become 1 and 2, so the depth grows with the
  // logarithm of the count.
  const size_t half = count / 2;
  // Only the two sides of the median matter, so this partitions the caller's array in place
  // without sorting it fully.
  std::nth_element(leaves, leaves + half, leaves + count, [axis](const btDbvtNode* a, const btDbvtNode* b) {
    return a->volume.Center()[axis] < b->volume.Center()[axis];
  });
  btDbvtNode* node = newNode();
  node->childs[0] = buildTree(leaves, half);
  node->childs[1] = buildTree(leaves + half, count - half);
  node->childs[0]->parent = node;
  node->childs[1]->parent = node;
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

}  // namespace

// ---- the pair cache ------------------------------------------------------------------------------------

int CountingPairCache::pairsOf(const btBroadphaseProxy* proxy) const {
  auto it = pairs_.find(proxy);
  return it == pairs_.end() ? 0 : it->second;
}

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                        btBroadphaseProxy* proxy1) {
  // The returned pair does not tell whether it is new: Bullet also returns one that already
  // existed, and null when the filter refuses. Only a growing total means both proxies gained a
  // pair.
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    ++pairs_[proxy0];
    ++pairs_[proxy1];
  }
  return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                               btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* user = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before)
    for (const btBroadphaseProxy* p : {proxy0, proxy1})
      // A count that falls to zero stays: a volume entered again and again would otherwise cost an
      // allocation each time.
      if (auto it = pairs_.find(p); it != pairs_.end() && it->second > 0) --it->second;
  return user;
}

// The count is read again after the callback because the callback may do nothing, as for a moving
// proxy, or miss a partner that has since moved away. Whatever remains is left to Bullet's search.
bool CountingPairCache::dropped(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (pairsOf(proxy) == 0) return true;
  if (drop_) drop_(owner_, proxy, dispatcher);
  return pairsOf(proxy) == 0;
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!dropped(proxy, dispatcher)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                              btDispatcher* dispatcher) {
  if (!dropped(proxy, dispatcher))
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  // The proxy is about to be freed and its address may be given to a new one, which must start
  // from zero. The plain clean-up above keeps the entry, since its proxy lives on.
  pairs_.erase(proxy);
}

// ---- the broadphase ------------------------------------------------------------------------------------

struct LevelBroadphase::FixedProxy : btDbvtProxy {
  FixedProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
      : btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask) {}
  int pending = -1;  // place in `pending_` while it waits for the fixed tree
};

LevelBroadphase::LevelBroadphase(CountingPairCache* pairs, int fixedGroup)
    : btDbvtBroadphase(pairs), pairs_(pairs), fixedGroup_(fixedGroup) {
  pairs_->setDropPairs(&LevelBroadphase::dropFixedPairs, this);
}

LevelBroadphase::~LevelBroadphase() {
  // The cache outlives this object, so it must not keep a pointer to it.
  pairs_->setDropPairs(nullptr, nullptr);
  for (FixedProxy* p : pending_) btAlignedFree(p);
}

btBroadphaseProxy* LevelBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
  if (collisionFilterGroup != fixedGroup_) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    auto* p = static_cast<btDbvtProxy*>(proxy);
    pairs_->track(p);
    // Bullet has paired the proxy within its own trees only. Fixed proxies still waiting are not
    // met here; the flush pairs them with this one later.
    pairWith(fixed_, p, p->leaf->volume);
    return proxy;
  }
  auto* p = new (btAlignedAlloc(sizeof(FixedProxy), 16))
      FixedProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // Shares Bullet's counter, because the pair cache orders and hashes pairs by this id and two
  // proxies with the same id would be confused.
  p->m_uniqueId = ++m_gid;
  p->stage = -1;  // in none of the moving stages
  p->leaf = nullptr;
  p->pending = static_cast<int>(pending_.size());
  pending_.push_back(p);
  pairs_->track(p);
  return p;
}

void LevelBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!isFixed(proxy)) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  auto* p = static_cast<FixedProxy*>(proxy);
  // Must come before the leaf is removed: the callback finds the partners of a fixed proxy by
  // querying with its leaf volume.
  pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
  if (p->pending >= 0) {
    // Fills the gap with the last entry, so nothing is shifted. With A, B, C waiting, removing A
    // puts C in place 0 and updates its stored index.
    FixedProxy* last = pending_.back();
    pending_[static_cast<size_t>(p->pending)] = last;
    last->pending = p->pending;
    pending_.pop_back();
  } else {
    fixed_.remove(p->leaf);
  }
  p->~FixedProxy();
  btAlignedFree(p);
  m_needcleanup = true;
}

void LevelBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (!isFixed(proxy)) {
    // Bullet moves the leaf only when the box leaves its margin; then it meets the fixed tree too.
    const btDbvtVolume before = p->leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (NotEqual(before, p->leaf->volume)) pairWith(fixed_, p, p->leaf->volume);
    return;
  }
  // Stored even while the proxy waits, since the flush builds the leaf from these bounds. Several
  // moves before a query thus cost a single insertion.
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  auto* fixed = static_cast<FixedProxy*>(p);
  if (fixed->pending >= 0) return;
  // Out of the tree until the next query, with the others moved meanwhile: many moved at once are built in
  // one pass, as a level's are.
  fixed_.remove(fixed->leaf);
  fixed->leaf = nullptr;
  fixed->pending = static_cast<int>(pending_.size());
  pending_.push_back(fixed);
  m_needcleanup = true;  // the pairs it left are removed by Bullet's clean-up, after the next query
}

// Offers candidates only: the cache's filter decides whether a pair forms, and an existing pair is
// not doubled, so calling this again after each move is harmless.
void LevelBroadphase::pairWith(btDbvt& tree, btDbvtProxy* proxy, const btDbvtVolume& volume) {
  if (tree.empty()) return;
  auto visit = visitLeaves([&](btDbvtProxy* other) {
    if (other != proxy) pairs_->addOverlappingPair(proxy, other);
  });
  tree.collideTV(tree.m_root, volume, visit);
}

void LevelBroadphase::dropFixedPairs(void* self, btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* broadphase = static_cast<LevelBroadphase*>(self);
  if (!broadphase->isFixed(proxy)) return;
  auto* p = static_cast<FixedProxy*>(proxy);
  // A waiting proxy has no leaf to query with; any pairs left from its old place fall to Bullet's
  // search.
  if (p->pending >= 0) return;
  // A fixed proxy pairs only with moving ones, which are found through their own trees.
  std::vector<btBroadphaseProxy*> partners;
  auto visit = visitLeaves([&](btDbvtProxy* other) { partners.push_back(other); });
  // Bullet keeps moving proxies in two trees, one for recently moved leaves and one for settled
  // ones, and a partner may be in either.
  for (btDbvt& tree : broadphase->m_sets)
    if (!tree.empty()) tree.collideTV(tree.m_root, p->leaf->volume, visit);
  // Some of these only overlap and were never paired; removing an absent pair changes neither the
  // cache nor the counts.
  for (btBroadphaseProxy* other : partners) broadphase->pairs_->removeOverlappingPair(p, other, dispatcher);
}

void LevelBroadphase::flush() {
  if (pending_.empty()) return;
  std::vector<FixedProxy*> batch;
  batch.swap(pending_);
  // Cleared before anything else, because destroying, moving and dropping pairs all read this
  // index to tell a listed proxy from one in the tree.
  for (FixedProxy* p : batch) p->pending = -1;
  // Both limits must hold. A batch of 64 rebuilds a tree of up to 256 leaves (64 * 4 = 256); at
  // 257 leaves, or with a batch of 63, the proxies are inserted singly.
  if (batch.size() >= kRebuildBatch && batch.size() * 4 >= static_cast<size_t>(fixed_.m_leaves)) {
    for (FixedProxy* p : batch) {
      btDbvtNode* leaf = newNode();
      leaf->volume = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
      leaf->data = p;
      p->leaf = leaf;
    }
    std::vector<btDbvtNode*> leaves;
    leaves.reserve(static_cast<size_t>(fixed_.m_leaves) + batch.size());
    for (FixedProxy* p : batch) leaves.push_back(p->leaf);
    // The tree's own leaves join them; its inner nodes are freed.
    std::vector<btDbvtNode*> open;
    if (fixed_.m_root) open.push_back(fixed_.m_root);
    // Walks the old tree with an explicit stack. Leaves are reused as they are, because their
    // proxies point to them; an inner node is freed once its children are on the stack.
    while (!open.empty()) {
      btDbvtNode* n = open.back();
      open.pop_back();
      if (n->isleaf()) {
        leaves.push_back(n);
        continue;
      }
      open.push_back(n->childs[0]);
      open.push_back(n->childs[1]);
      btAlignedFree(n);
    }
    fixed_.m_root = buildTree(leaves.data(), leaves.size());
    fixed_.m_root->parent = nullptr;
    fixed_.m_leaves = static_cast<int>(leaves.size());
    fixed_.m_opath = 0;
  } else {
    for (FixedProxy* p : batch) p->leaf = fixed_.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
  }
  // Only the moving trees are asked, so fixed proxies are never offered to each other.
  for (FixedProxy* p : batch) {
    pairWith(m_sets[0], p, p->leaf->volume);
    pairWith(m_sets[1], p, p->leaf->volume);
  }
}

void LevelBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet's clean-up reads the leaf of both proxies in a pair, and a waiting fixed proxy has
  // none, so the list must be emptied first.
  flush();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void LevelBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  flush();
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  if (fixed_.empty()) return;
  auto visit = visitLeaves([&](btDbvtProxy* p) { rayCallback.process(p); });
  // Uses the inverse direction, signs and length the caller put into the callback, so these must
  // be filled in before the test. The node stack is a member, so its storage serves ray after ray.
  fixed_.rayTestInternal(fixed_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                         rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, visit);
}

void LevelBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  flush();
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  if (fixed_.empty()) return;
  auto visit = visitLeaves([&](btDbvtProxy* p) { callback.process(p); });
  fixed_.collideTV(fixed_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), visit);
}

// Being const, this cannot flush, so the boxes of waiting proxies are merged in directly;
// otherwise a freshly loaded level would seem empty.
void LevelBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume bounds;
  const auto add = [&](const btDbvtVolume& v) {
    if (any) {
      Merge(bounds, v, bounds);
    } else {
      bounds = v;
      any = true;
    }
  };
  for (const btDbvt& tree : m_sets)
    if (!tree.empty()) add(tree.m_root->volume);
  if (!fixed_.empty()) add(fixed_.m_root->volume);
  for (const FixedProxy* p : pending_) add(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax));
  // An empty world reports a single point at the origin instead of uninitialised bounds.
  if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace nw
