/*
 * Counts down in scaled time after Trigger, then plays the sound and slams the doors once.
 * Triggering during the countdown restarts it.
 */
#include "src/game/monster/girl_greet_special.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::game {

void GirlGreetSpecial::update() {
  if (waitForIt_ <= 0) return;
  waitForIt_ -= Time::deltaTime();
  // Passes only on the frame that uses up the delay; afterwards the first test returns early.
  if (waitForIt_ > 0) return;
  if (AudioSource* sound = getComponent<AudioSource>()) sound->play();
  slamEveryDoor();
}

void GirlGreetSpecial::slamEveryDoor() {
  const DoorsManager* doors = DoorsManager::Instance();
  if (!doors) return;
  // Remembers handled doors, since one may be listed on several floors.
  std::vector<const DoorScript*> done;
  for (const auto* floor : {&doors->doors0, &doors->doors1, &doors->doors2})
    for (const Ref<DoorScript>& ref : *floor) {
      DoorScript* door = ref.get();
      if (!door || std::find(done.begin(), done.end(), door) != done.end()) continue;
      done.push_back(door);
      door->BotTrigger(false);
    }
}

}  // namespace nw::game
