#pragma once
// A key spot. Its object carries the "Key" trigger volume; the key model placed at level start is a child.

#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "src/game/world/door_script.h"

namespace nw::game {

class KeyScript : public Behaviour {
 public:
  NW_COMPONENT(KeyScript)

  /// The doors passed on the way from the operating room to this spot, in walking order (the last one is the
  /// last door before the spot); may be empty.
  std::vector<Ref<DoorScript>> pathFromOperatingRoom;

  template <class V>
  void reflect(V& v) {
    v("pathFromOperatingRoom", pathFromOperatingRoom);
  }

  /// The key of this spot has been taken.
  bool isPickedUp() const { return isPickedUp_; }
  /// The player takes the key: its sound, the flag, and the spot (with its model) disappears.
  void PickUp();

 private:
  bool isPickedUp_ = false;
};

}  // namespace nw::game
