#pragma once
// Something a scripted event sets off: doors, monster greetings.

#include "engine/scene/component.h"

namespace nw::game {

class Triggerable : public Behaviour {
 public:
  virtual void Trigger() = 0;

 protected:
  Triggerable() = default;
};

}  // namespace nw::game
