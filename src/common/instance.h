#pragma once
// Manager access. `Singleton<T>::get()` returns the cached component while it lives, else the first active T
// in the loaded scenes (cached from then on), else null. A few managers claim the slot when they wake and
// remove later duplicates; a few make their own object when none is found.
//
//   class GameManager : public Behaviour {
//    public:
//     static GameManager* Instance() { return Singleton<GameManager>::get(); }
//   };

#include <string>

#include "engine/scene/world.h"

namespace nw::game {

/// What a later duplicate of a self-registering manager loses.
enum class Duplicate { DestroyObject, DestroyComponent };

template <typename T>
class Singleton {
 public:
  static T* get() {
    if (T* t = cache_.get(); t && !t->destroyRequested()) return t;
    T* found = World::get().findObjectOfType<T>();
    cache_ = found;
    return found;
  }

  /// Called from `self`'s awake: takes the slot when it is free (or its holder is gone) and returns true;
  /// otherwise removes `self` as `policy` says and returns false.
  static bool claim(T* self, Duplicate policy) {
    T* current = cache_.get();
    if (!current || current == self || current->destroyRequested()) {
      cache_ = self;
      return true;
    }
    if (policy == Duplicate::DestroyObject) {
      World::get().destroy(&self->gameObject());
    } else {
      World::get().destroy(self);
    }
    return false;
  }

  /// get(), or a new object named `objectName` carrying a fresh T when there is none.
  static T* getOrCreate(const std::string& objectName) {
    if (T* t = get()) return t;
    T* made = World::get().createObject(objectName)->template addComponent<T>();
    cache_ = made;
    return made;
  }

  /// Forgets the cached component (tests).
  static void clear() { cache_.reset(); }

 private:
  static inline Ref<T> cache_;
};

}  // namespace nw::game
