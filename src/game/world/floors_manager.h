#pragma once
// Requests for the floors the player needs. All floors stay active for the whole level, so a request
// switches nothing.

#include "engine/scene/component_types.h"

namespace nw::game {

class FloorsManager : public Behaviour {
 public:
  NW_COMPONENT(FloorsManager)
  static FloorsManager* Instance();

  /// Stored flags; nothing reads or writes them, as every floor stays on.
  bool f0active = false;
  bool f1active = false;
  bool f2active = false;

  template <class V>
  void reflect(V&) {}

  /// Accepts the request; every floor stays as it is.
  void NeedFloor(bool floor0, bool floor1, bool floor2);
};

}  // namespace nw::game
