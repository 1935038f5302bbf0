#pragma once
// The roster: every floor's candidate monsters (greeting objects placed in the scene), and, when the manager
// wakes, one of them chosen per floor in play (floor 2 always, floor 1 from level 2 on, floor 0 at level 3).
// Only the chosen candidate answers its wake-up volume. A floor in play without candidates is skipped.

#include <vector>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class MonsterGreet;

class MonstersManager : public Behaviour {
 public:
  NW_COMPONENT(MonstersManager)
  static MonstersManager* Instance();

  /// Candidate monsters of floor 2, 1 and 0.
  std::vector<Ref<MonsterGreet>> floor2;
  std::vector<Ref<MonsterGreet>> floor1;
  std::vector<Ref<MonsterGreet>> floor0;

  template <class V>
  void reflect(V& v) {
    v("floor2", floor2);
    v("floor1", floor1);
    v("floor0", floor0);
  }

  /// Chooses the level's monsters; GameManager (wake order -1000) has read the level by then.
  void awake() override;

  /// The candidates of `floor` (2, 1 or 0); empty for any other number.
  const std::vector<Ref<MonsterGreet>>& candidates(int floor) const;
  /// Whether `floor` is in play at `level`.
  static bool floorInPlay(int floor, int level) {
    return floor == 2 || (floor == 1 && level > 1) || (floor == 0 && level >= 3);
  }

 private:
  void choose(std::vector<Ref<MonsterGreet>>& floor);
};

}  // namespace nw::game
