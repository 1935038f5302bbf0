#pragma once
// The analytics hook. Analytics is switched off: every operation accepts its arguments and drops them, so
// the game's call sites stay in place.

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class ZURFlurry : public Behaviour {
 public:
  NW_COMPONENT(ZURFlurry)
  template <class V>
  void reflect(V&) {}

  /// The live hook; made on a new object named "ZURFlurry" when the scene has none.
  static ZURFlurry* Instance();

  void pSetEventNameKeyVal(std::string_view, std::string_view, std::string_view) {}
  void pSetEventKeyVal(std::string_view, std::string_view) {}
  void pSetEventStr(std::string_view) {}
  void pBeginTimedEvent(std::string_view) {}
  void pEndTimedEvent(std::string_view) {}
  void Assert(bool, std::string_view, const SceneObject*) {}
  void AssertNotNull(const Object*, std::string_view, const SceneObject*) {}
};

}  // namespace nw::game
