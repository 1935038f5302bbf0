#pragma once
// Scene-file registration of the doors and keys components.

namespace nw::game {

/// Registers DoorScript, DoorsManager, KeyScript and KeysManager; call once at start-up.
void registerDoorAndKeyComponents();

}  // namespace nw::game
