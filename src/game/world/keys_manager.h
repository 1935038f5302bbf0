#pragma once
// Key spots per floor, and the placement at level start: on every floor in play a card key behind the
// floor's inner door and a normal key that opens it, the floor's exit door locked with the card key, every
// other spot of that floor hidden. Level 1 plays floor 2; level 2 floors 2 and 1; any other level all three.
//
// The per-floor arrays are collected once, when the manager wakes, from each floor root's subtree (the root
// included, active objects only, depth-first scene order); spots hidden by the placement stay in them.
//
// A floor whose level data cannot be placed as designed (no spot with a long enough path, no spot outside
// the inner door, no exit or special door, no key model) is left as the scene has it, unlocked, with one
// error line naming the floor and what is missing; the other floors are placed as usual. Floor 1's special
// door (the first with gameDoor) is sealed for good at level 2 only; at the levels that play floor 0 it is
// locked with floor 0's card key, or left open with the rest of floor 0 when that floor cannot be placed.

#include <string>
#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {

class DoorScript;
class KeyScript;

class KeysManager : public Behaviour {
 public:
  NW_COMPONENT(KeysManager)
  static KeysManager* Instance();

  /// Roots of the floors' subtrees holding the key spots.
  Ref<Transform> floor2;
  Ref<Transform> floor1;
  Ref<Transform> floor0;
  /// Models of normal keys, one chosen at random per floor.
  std::vector<TemplateRef> normalKeyModels;
  /// Model of the card keys.
  TemplateRef cardKeyModel;

  /// Every key spot of floor 2, 1 and 0.
  std::vector<Ref<KeyScript>> keys2;
  std::vector<Ref<KeyScript>> keys1;
  std::vector<Ref<KeyScript>> keys0;

  template <class V>
  void reflect(V& v) {
    v("floor2", floor2);
    v("floor1", floor1);
    v("floor0", floor0);
    v("normalKeyModels", normalKeyModels);
    v("cardKeyModel", cardKeyModel);
  }

  void awake() override;
  /// Places the keys for GameManager's level, once every component of the scene has woken.
  void start() override;

  /// The spots the placement may choose for the card key of `floor` (2, 1 or 0), in array order: on floors
  /// 2 and 1 every spot whose path holds more than 1 or more than 3 doors, on floor 0 the one spot with the
  /// longest path.
  std::vector<KeyScript*> cardSpotChoices(int floor);
  /// The spots it may choose for the normal key of `floor` once `card` holds the card key: every spot whose
  /// path leaves out the card spot's inner door (the last door of its path). Empty when that door is gone.
  std::vector<KeyScript*> normalSpotChoices(int floor, const KeyScript& card);
  /// Locks the doors of `floor` for a card and a normal spot as the level start does: the card spot's inner
  /// door with the normal key; the floor's exit door with the card key (on floor 0 the special door of floor
  /// 1, which is then no longer locked for good); on floor 1 at level 2 the special door for good. Shows no
  /// keys. False, with the error logged and nothing locked, when a door it needs is missing.
  bool lockFloor(int level, int floor, KeyScript& card, KeyScript& normal);

 private:
  /// The spots chosen on one floor.
  struct FloorKeys {
    KeyScript* card = nullptr;
    DoorScript* innerDoor = nullptr;
    KeyScript* normal = nullptr;
  };

  void positionKeysAndLockDoors(int level);
  /// Picks the spots of `floor` and, when its level data holds, locks its doors and shows its keys.
  void placeFloor(int level, int floor);
  std::vector<Ref<KeyScript>>& keysOf(int floor);
  /// The card spot's inner door, the last of its path; false (logged) when it is gone.
  static bool findInnerDoor(int floor, FloorKeys& chosen);
  /// Picks the normal spot for `keys` once the card spot is known, and checks the models; false (logged)
  /// when the floor cannot be placed.
  bool chooseNormalSpot(int floor, std::vector<Ref<KeyScript>>& keys, FloorKeys& chosen);
  bool lockFloor(int level, int floor, const FloorKeys& chosen);
  /// Locks the inner door with the normal key.
  static void lockInnerDoor(const FloorKeys& chosen);
  /// Shows exactly the two chosen spots of `keys` and puts a model under each.
  void showKeys(std::vector<Ref<KeyScript>>& keys, const FloorKeys& chosen);
  static void fail(int floor, const std::string& missing);
};

}  // namespace nw::game
