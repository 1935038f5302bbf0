#pragma once
// Multicast callbacks: an ordered list of targets, all called on invoke. Adding the same target twice calls
// it twice; removing a target removes its last addition, as a delegate would.
//
// Invoking copies nothing and allocates nothing: the targets are called in place. Targets added during a
// call wait for the next one; a target removed during a call is not called after its removal (it leaves
// the list once the outermost call is over).

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace nw {

template <typename... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds a target; `key` identifies it for remove() (for example the subscribing object). Returns an id.
  uint64_t add(Fn fn, const void* key = nullptr) {
    entries_.push_back({++nextId_, key, std::move(fn), false});
    return nextId_;
  }
  /// Removes the last target added with `key`. Returns whether one was removed.
  bool remove(const void* key) {
    for (size_t i = entries_.size(); i-- > 0;)
      if (!entries_[i].removed && entries_[i].key == key) return drop(i);
    return false;
  }
  bool removeId(uint64_t id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].removed && entries_[i].id == id) return drop(i);
    return false;
  }
  void clear() {
    for (size_t i = entries_.size(); i-- > 0;) drop(i);
  }
  bool empty() const { return size() == 0; }
  size_t size() const { return entries_.size() - removedCount_; }
  /// Calls every target in the order added.
  void invoke(Args... args) const {
    const size_t count = entries_.size();
    ++depth_;
    // A deque keeps its elements in place while targets are added during the call.
    for (size_t i = 0; i < count && i < entries_.size(); ++i)
      if (!entries_[i].removed) entries_[i].fn(args...);
    if (--depth_ == 0 && removedCount_ > 0) purge();
  }
  void operator()(Args... args) const { invoke(args...); }

 private:
  struct Entry {
    uint64_t id;
    const void* key;
    Fn fn;
    bool removed;
  };
  bool drop(size_t i) {
    if (depth_ > 0) {
      entries_[i].removed = true;
      ++removedCount_;
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }
  void purge() const {
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].removed) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    removedCount_ = 0;
  }
  mutable std::deque<Entry> entries_;
  mutable size_t removedCount_ = 0;
  mutable int depth_ = 0;
  uint64_t nextId_ = 0;
};

}  // namespace nw
