#pragma once
// Every scene object and component is an Object with a slot in one handle table. References that may outlive
// their target are Ref<T>: a slot index with the generation it was taken at, so a handle to something
// destroyed reads as empty instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

namespace nw {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t handleIndex() const { return index_; }
  uint32_t handleGeneration() const { return generation_; }
  /// True once destruction was requested; the object still exists until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  void markDestroyRequested() { destroyRequested_ = true; }

 private:
  friend class World;
  uint32_t index_;
  uint32_t generation_;
  bool destroyRequested_ = false;
};

namespace detail {
/// Looks up a live object by slot and generation; null when that object is gone.
Object* resolveHandle(uint32_t index, uint32_t generation);
}  // namespace detail

/// Weak handle. Reads empty once its target has been destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit from a pointer, like assigning a reference in a scene
    if (target) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(detail::resolveHandle(index_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { index_ = generation_ = 0; }
  /// True when the handle was set at some point (even if its target is gone now).
  bool wasAssigned() const { return generation_ != 0; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 = never assigned; live generations start at 1
};

}  // namespace nw
