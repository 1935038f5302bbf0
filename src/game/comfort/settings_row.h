#pragma once
// One line of the settings screen: the option it sets and the text that shows its value. Its two buttons
// call "Step" with "-1" or "1": a range moves by its step and stops at its ends, a choice goes round. The
// value text follows the stored value every frame, so a change made anywhere shows at once.

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {

class SettingsRow : public Behaviour {
 public:
  NW_COMPONENT(SettingsRow)
  ComfortOption option = ComfortOption::MasterVolume;
  Ref<Text> value;

  template <class V>
  void reflect(V& v) {
    v("option", option);
    v("value", value);
  }

  void awake() override;
  void onEnable() override { update(); }
  void update() override;

  void Step(int direction);
};

}  // namespace nw::game
