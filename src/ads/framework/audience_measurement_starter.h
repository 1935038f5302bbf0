#pragma once
// The starter of the audience-measurement service: holds the service's app key and, when it starts, looks up
// the service's scene object. It starts nothing: audience measurement is switched off in this game.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"

namespace nw::game {

class AudienceMeasurementStarter : public Behaviour {
 public:
  NW_COMPONENT(AudienceMeasurementStarter)
  /// The service's app key; a placeholder unless the scene sets one.
  std::string appKey = "YOUR_APP_KEY";

  template <class V>
  void reflect(V& v) {
    v("appKey", appKey);
  }

  /// Name of the service's scene object.
  static constexpr const char* kServiceObject = "AudienceMeasurement";

  void start() override;
  /// The service's object found when the starter started; empty when the scene has none.
  SceneObject* service() const { return service_.get(); }

 private:
  Ref<SceneObject> service_;
};

}  // namespace nw::game
