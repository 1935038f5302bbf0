#pragma once
// A callback bound to a weak handle of its owner: once the owner is destroyed (or its destruction was asked
// for), calling it does nothing.
//
//   ZURCloud::FetchBook(id, weakCallback(this, &ZURHZinit::MainParamsLoaded));

#include <functional>

#include "engine/scene/object.h"

namespace nw {

template <class T, class... Args>
std::function<void(Args...)> weakCallback(T* owner, void (T::*method)(Args...)) {
  Ref<T> ref(owner);
  return [ref, method](Args... args) {
    T* target = ref.get();
    if (target != nullptr && !target->destroyRequested()) (target->*method)(args...);
  };
}

}  // namespace nw
