#pragma once
// A key spot. Its object carries the "Key" trigger volume; the key model placed at level start is a child.

#include "engine/scene/component_types.h"

namespace nw::game {

class KeyScript : public Behaviour {
 public:
  NW_COMPONENT(KeyScript)

  template <class V>
  void reflect(V&) {}

  /// The key of this spot has been taken.
  bool isPickedUp() const { return isPickedUp_; }
  /// The player takes the key: its sound, the flag, and the spot (with its model) disappears.
  void PickUp();

 private:
  bool isPickedUp_ = false;
};

}  // namespace nw::game
