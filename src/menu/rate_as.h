#pragma once
// The rate-us panel: five stars, and the feedback address of the studio the game was published under.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class RateAs : public Behaviour {
 public:
  NW_COMPONENT(RateAs)
  Ref<SceneObject> closeWindow;
  std::vector<Ref<SceneObject>> starsOn;
  std::vector<Ref<SceneObject>> starsOff;

  template <class V>
  void reflect(V& v) {
    v("closeWindow", closeWindow);
    v("starsOn", starsOn);
    v("starsOff", starsOff);
  }

  void awake() override;
  /// Every star unlit for the next opening.
  void onDisable() override;

  /// Bound to the star buttons; it does nothing.
  void RateAsButton(int) {}
  /// The feedback address resolved when the panel woke.
  const std::string& feedbackEmail() const { return email_; }

 private:
  std::string email_;
};

}  // namespace nw::game
