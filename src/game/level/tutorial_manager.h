#pragma once
// Modal prompts over the game: each level's intro at every start, and four hints shown once per store.
// A prompt freezes the game until the player closes it.

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"

namespace nw::game {

class TutorialManager : public Behaviour {
 public:
  NW_COMPONENT(TutorialManager)
  static TutorialManager* Instance();

  Ref<SceneObject> TStartGame;
  Ref<SceneObject> TLevel2;
  Ref<SceneObject> TLevel3;
  Ref<SceneObject> TMonsterInfo;
  Ref<SceneObject> TDoorLocked;
  Ref<SceneObject> TFoundKey;
  Ref<SceneObject> TFoundHideout;

  template <class V>
  void reflect(V& v) {
    v("TStartGame", TStartGame);
    v("TLevel2", TLevel2);
    v("TLevel3", TLevel3);
    v("TMonsterInfo", TMonsterInfo);
    v("TDoorLocked", TDoorLocked);
    v("TFoundKey", TFoundKey);
    v("TFoundHideout", TFoundHideout);
  }

  void awake() override;

  void ShowStartGame();
  void ShowMonsterInfo();
  void ShowDoorLocked();
  void ShowFoundKey();
  void ShowFoundHideout();
  void Hide();

  /// The prompt shown last (tests).
  SceneObject* isShown() const { return isShown_.get(); }

 private:
  void show(const Ref<SceneObject>& prompt);
  void showOnce(const Ref<SceneObject>& prompt, const char* key);
  Ref<SceneObject> isShown_;
};

}  // namespace nw::game
