#pragma once
// Swings a figure's limbs about their local x axis while the animator's bool `parameter` ("Walking" unless
// scene data names another) reads `swingWhile` (true unless set otherwise), in step with
// the animator's state (one full swing per playing of the walk, so the footfall events land at the ends of
// the swing); while it is false the limbs stand at rest.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class LimbSwing : public Behaviour {
 public:
  NW_COMPONENT(LimbSwing)

  /// The animator whose "Walking" drives the swing.
  Ref<Animator> animator;
  /// Limbs that swing forward first (a leg and the opposite arm).
  std::vector<Ref<Transform>> forward;
  /// Limbs that swing backward first.
  std::vector<Ref<Transform>> backward;
  /// Largest swing, degrees.
  float amplitude = 25;
  /// The animator's bool that tells walking, and the value it has while the figure walks.
  std::string parameter = "Walking";
  bool swingWhile = true;

  template <class V>
  void reflect(V& v) {
    v("animator", animator);
    v("forward", forward);
    v("backward", backward);
    v("amplitude", amplitude);
    v("parameter", parameter);
    v("swingWhile", swingWhile);
  }

  void awake() override;
  void lateUpdate() override;

 private:
  void pose(float angle);

  std::vector<Quaternion> restForward_;
  std::vector<Quaternion> restBackward_;
};

}  // namespace nw::game
