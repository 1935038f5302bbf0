/*
 * Holds the tag strings as compile-time constants shared by the code that includes the header,
 * each constant spelled as its value after the k.
 */
#pragma once
// Scene tags the game dispatches triggers by and searches for.

namespace nw::game::tags {

// These are plain char pointers, so == between two of them compares addresses; go through
// std::string or std::string_view to compare the text.
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerHead = "PlayerHead";
inline constexpr const char* kDoor = "Door";
inline constexpr const char* kDoorIn = "DoorIn";
inline constexpr const char* kDoorOut = "DoorOut";
inline constexpr const char* kHideout = "Hideout";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kFloor = "Floor";
inline constexpr const char* kMonsterWakeUp = "MonsterWakeUp";
inline constexpr const char* kLevel1Complete = "Level1Complete";
inline constexpr const char* kLevel2Complete = "Level2Complete";
inline constexpr const char* kLevel3Complete = "Level3Complete";
inline constexpr const char* kCustomCanvas = "CustomCanvas";
inline constexpr const char* kMainCamera = "MainCamera";

}  // namespace nw::game::tags
