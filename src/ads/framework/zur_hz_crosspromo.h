#pragma once
// The cross-promotion button: shows its icons in turn, each change starting a short white flash, on real
// time (so it runs on while the game is paused); a press spawns the cross-promotion splash.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"

namespace nw::game {

class ZURHZCrosspromo : public Behaviour {
 public:
  NW_COMPONENT(ZURHZCrosspromo)
  /// Real seconds between icon changes.
  float changeIconsTimer = 6;
  /// Real seconds the white flash takes to fade out.
  float faderTimer = 0.5f;
  /// The icons shown in turn (their pictures are copied onto the button's own image).
  std::vector<Ref<Image>> iconsGp;
  /// A caption, hidden when the button starts.
  Ref<SceneObject> text;
  /// The white flash over the button.
  Ref<Image> flashFx;
  /// What a press spawns.
  TemplateRef zurCrosspromoShowObject;
  /// Real seconds since the last icon change.
  float t = 0;
  /// The icon shown.
  int k = 0;
  /// Where the icon is shown: the object's own image.
  Ref<Image> img;

  template <class V>
  void reflect(V& v) {
    v("changeIconsTimer", changeIconsTimer);
    v("faderTimer", faderTimer);
    v("iconsGp", iconsGp);
    v("text", text);
    v("flashFx", flashFx);
    v("zurCrosspromoShowObject", zurCrosspromoShowObject);
  }

  void awake() override;
  void start() override;
  void update() override;
  /// The button's click: a copy of zurCrosspromoShowObject in the scene.
  void ShowCrosspromo();

 private:
  void showIcon(int index);
};

/// The spawned cross-promotion splash: removes its own object after `loadTimer` real seconds.
class ZURHZCrosspromoShow : public Behaviour {
 public:
  NW_COMPONENT(ZURHZCrosspromoShow)
  float loadTimer = 1;

  template <class V>
  void reflect(V& v) {
    v("loadTimer", loadTimer);
  }

  void update() override;
};

}  // namespace nw::game
