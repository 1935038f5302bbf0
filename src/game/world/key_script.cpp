/*
 * Taking a key works without a PlayerAudio; deactivating the spot's own object takes the child key
 * model with it.
 */
#include "src/game/world/key_script.h"

#include "src/game/player/player_audio.h"

namespace nw::game {

void KeyScript::PickUp() {
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->PlayKeyPickUp();
  isPickedUp_ = true;
  gameObject().setActive(false);
}

}  // namespace nw::game
