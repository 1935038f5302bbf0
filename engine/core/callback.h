#pragma once
// Multicast callbacks: an ordered list of targets, all called on invoke. Adding the same target twice calls
// it twice; removing a target removes its last addition, as a delegate would.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nw {

template <typename... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds a target; `key` identifies it for remove() (for example the subscribing object). Returns an id.
  uint64_t add(Fn fn, const void* key = nullptr) {
    entries_.push_back({++nextId_, key, std::move(fn)});
    return nextId_;
  }
  /// Removes the last target added with `key`. Returns whether one was removed.
  bool remove(const void* key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->key == key) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool removeId(uint64_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  /// Calls every target in the order added. Targets added during the call wait for the next one.
  void invoke(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot) e.fn(args...);
  }
  void operator()(Args... args) const { invoke(args...); }

 private:
  struct Entry {
    uint64_t id;
    const void* key;
    Fn fn;
  };
  std::vector<Entry> entries_;
  uint64_t nextId_ = 0;
};

}  // namespace nw
