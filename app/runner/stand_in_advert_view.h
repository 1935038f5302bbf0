#pragma once
// Shows the desktop activity's stand-in adverts as UI over the game: a covering one fills the window with its
// caption, a countdown and a close button; a native one or a banner is a small panel at the top edge, clear
// of the game's controls, with a close button of its own. The panels live on a canvas above every other in
// the persistent objects, so they take the touches that land on them as a real advert would. Headless runs
// build them too (nothing is drawn there); they go when the activity closes them.

#include <map>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace nw {
class Text;
}

namespace nw::runner {

class StandInAdvertView : public EngineSystem {
 public:
  /// Sort order of the adverts' canvas: above the game's own.
  static constexpr int kSortOrder = 1000;

  void beginFrame() override;

 private:
  struct Shown {
    Ref<SceneObject> panel;
    Ref<Text> countdown;
  };
  SceneObject* canvas();
  SceneObject* build(int id, bool covers, const std::string& caption, Ref<Text>& countdown);

  Ref<SceneObject> canvas_;
  std::map<int, Shown> shown_;
};

}  // namespace nw::runner
