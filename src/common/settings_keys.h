#pragma once
// Every key the game keeps in the settings store, with the default a read falls back to.

#include <string>
#include <string_view>

namespace nw::game::keys {

inline constexpr const char* kGold = "Gold";                // int, default 0: gold balance
inline constexpr const char* kLevel = "Level";              // int: level the building scene sets up
inline constexpr const char* kMaxLevel = "MaxLevel";        // int, default 1: highest level reached, 1..4
inline constexpr const char* kMenuWindowN = "MenuWindowN";  // int, default 0: menu screen to open
inline constexpr const char* kSpeedUp = "speedUp";          // int 0/1: boosters owned
inline constexpr const char* kInvisible = "invisible";
inline constexpr const char* kSilent = "silent";
inline constexpr const char* kInvincible = "invincible";
inline constexpr const char* kTStartGame = "TStartGame";  // int: tutorial prompts seen
inline constexpr const char* kTMonsterInfo = "TMonsterInfo";
inline constexpr const char* kTDoorLocked = "TDoorLocked";
inline constexpr const char* kTFoundKey = "TFoundKey";
inline constexpr const char* kTFoundHideout = "TFoundHideout";
inline constexpr const char* kTimerFromLastShow = "timerFromLastShow";  // float, default 99999 s
inline constexpr float kTimerFromLastShowDefault = 99999.0f;
inline constexpr const char* kHasBeenShowChestPanel = "HasBeenShowChestPanel";  // int, default 0

/// Booster keys in booster index order (0 speed-up .. 3 invincible).
inline constexpr const char* kBoosters[4] = {kSpeedUp, kInvisible, kSilent, kInvincible};

/// How often an ad trigger fired: "Ads" followed by the trigger name ("Adswin").
inline std::string adsCounterKey(std::string_view trigger) { return "Ads" + std::string(trigger); }

}  // namespace nw::game::keys
