#pragma once
// Random pick by random keys: one uniform draw per element in list order, a stable ascending sort by the
// draws, and the first element that passes the filter. Every element gets its draw even when filtered out,
// so the sequence of draws does not depend on the filter.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>

#include "engine/core/random.h"

namespace nw::game {

/// Fills `order` with the list indices of `keys` in ascending key order, equal keys in list order (the
/// stable order, without a stable sort's scratch buffer).
inline void orderByKeys(const std::vector<float>& keys, std::vector<size_t>& order) {
  order.resize(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return keys[a] < keys[b] || (keys[a] == keys[b] && a < b); });
}

/// Index of the element with the lowest key that passes (equal keys keep list order), or nothing.
template <typename Filter>
std::optional<size_t> pickIndexByKeys(const std::vector<float>& keys, Filter&& accept) {
  std::vector<size_t> order;
  orderByKeys(keys, order);
  for (size_t i : order)
    if (accept(i)) return i;
  return std::nullopt;
}

/// The same choice without building a list: offer the candidates in list order; each draws its key (or
/// brings one), the lowest key wins and equal keys keep the earlier candidate. Allocates nothing.
template <typename T>
class RandomKeyPick {
 public:
  /// Draws the candidate's key and keeps it when it is the lowest so far.
  void offer(T candidate) { offer(candidate, Random::value()); }
  void offer(T candidate, float key) {
    if (!chosen_ || key < best_) {
      chosen_ = candidate;
      best_ = key;
    }
  }
  bool empty() const { return !chosen_.has_value(); }
  /// The winner; only when not empty().
  const T& chosen() const { return *chosen_; }

 private:
  std::optional<T> chosen_;
  float best_ = 0;
};

/// Index of the chosen element among `count`, or nothing when no element passes. The first element of the
/// key order that passes is the passing one with the lowest key (equal keys: the earlier), so it is found
/// without building the order: one pass, nothing allocated (a footstep picks its clip this way every stride).
template <typename Filter>
std::optional<size_t> pickIndexByRandomKeys(size_t count, Filter&& accept) {
  RandomKeyPick<size_t> pick;
  for (size_t i = 0; i < count; ++i) {
    const float key = Random::value();
    if (accept(i)) pick.offer(i, key);
  }
  if (pick.empty()) return std::nullopt;
  return pick.chosen();
}

inline std::optional<size_t> pickIndexByRandomKeys(size_t count) {
  return pickIndexByRandomKeys(count, [](size_t) { return true; });
}

/// The chosen element of `items`, or null.
template <typename T, typename Filter>
T* pickByRandomKeys(std::vector<T>& items, Filter&& accept) {
  auto i = pickIndexByRandomKeys(items.size(), [&](size_t k) { return accept(items[k]); });
  return i ? &items[*i] : nullptr;
}

template <typename T>
T* pickByRandomKeys(std::vector<T>& items) {
  return pickByRandomKeys(items, [](const T&) { return true; });
}

/// The same draws kept for a search: each of `count` candidates draws its key in list order and the
/// candidates are put in key order (equal keys keep list order), so that a caller can try them one after
/// another and take the first that suits it; the first of the order is the unfiltered choice. The buffers
/// keep their capacity between draws: a steady caller allocates nothing.
class RandomKeyOrder {
 public:
  void draw(size_t count) {
    keys_.resize(count);
    for (float& k : keys_) k = Random::value();
    orderByKeys(keys_, order_);
  }
  /// Room for `count` candidates without allocating.
  void reserve(size_t count) {
    keys_.reserve(count);
    order_.reserve(count);
  }
  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  /// List index of the candidate at place `rank` of the key order.
  size_t operator[](size_t rank) const { return order_[rank]; }

 private:
  std::vector<float> keys_;
  std::vector<size_t> order_;
};

}  // namespace nw::game
