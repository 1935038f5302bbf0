#pragma once
// The HUD's booster buttons: one per owned or running booster, its fill draining while it runs, and the
// shared effect overlay while any booster runs.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"

namespace nw::game {

class UIBoosters : public Behaviour {
 public:
  NW_COMPONENT(UIBoosters)
  /// Logs "UIBoosters == NULL" when the scene has none.
  static UIBoosters* Instance();

  /// Overlay shown while any booster runs.
  Ref<SceneObject> boosterEffect;
  /// Button images; the fill shows the time left.
  Ref<Image> speedUp;
  Ref<Image> invisible;
  Ref<Image> silent;
  Ref<Image> invincible;

  template <class V>
  void reflect(V& v) {
    v("boosterEffect", boosterEffect);
    v("speedUp", speedUp);
    v("invisible", invisible);
    v("silent", silent);
    v("invincible", invincible);
  }

  void awake() override;
  void onEnable() override;
  void update() override;

  void OnSpeedUp();
  void OnInvisible();
  void OnSilent();
  void OnInvincible();
  /// Shows the buttons of owned and running boosters, hides the others.
  void RefreshView();

 private:
  Image* image(int index) const;
};

}  // namespace nw::game
