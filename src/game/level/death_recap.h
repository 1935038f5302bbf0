#pragma once
// How the monster found the player, told on the final game-over panel in a few lines built from the event
// log: what gave him away (a step heard, a sighting, the hideout searched) at what distance and on which
// floor, how long the chase ran and whether the doors on its way were open, or how long he had sat in the
// hideout and what chance the monster had there. In the player's language, switched as the setting changes.

#include <string>

#include "engine/scene/component_types.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {

/// The recap of the present level's death from the event log, lines separated by "\n"; empty when the log
/// holds no monster's kill in this level.
std::string deathRecap(ComfortLanguage language);

/// On a Text: shows deathRecap() in the chosen language while its object is shown.
class DeathRecap : public Behaviour {
 public:
  NW_COMPONENT(DeathRecap)

  template <class V>
  void reflect(V&) {}

  void onEnable() override;
  void update() override;

 private:
  ComfortLanguage shown_ = ComfortLanguage::English;
};

}  // namespace nw::game
