#pragma once
// The panels of the building scene's HUD: the play HUD, touch controls, context buttons, map, pause, the
// dying overlay, the final game-over panel, the end panels and the loading overlay.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"

namespace nw::game {

class UIManager : public Behaviour {
 public:
  NW_COMPONENT(UIManager)
  static UIManager* Instance();

  Ref<SceneObject> mobileControl;
  Ref<SceneObject> inGameUI;
  Ref<SceneObject> doorBtn;
  Ref<SceneObject> hideBtn;
  Ref<SceneObject> revealBtn;
  Ref<SceneObject> pickBtn;
  Ref<SceneObject> mapView;
  Ref<SceneObject> initGameOver;
  Ref<Text> causeOfDeath;
  Ref<SceneObject> trueGameOver;
  std::vector<Ref<SceneObject>> levelsEnd;
  Ref<SceneObject> pause;
  Ref<SceneObject> loading;

  template <class V>
  void reflect(V& v) {
    v("mobileControl", mobileControl);
    v("inGameUI", inGameUI);
    v("doorBtn", doorBtn);
    v("hideBtn", hideBtn);
    v("revealBtn", revealBtn);
    v("pickBtn", pickBtn);
    v("mapView", mapView);
    v("initGameOver", initGameOver);
    v("causeOfDeath", causeOfDeath);
    v("trueGameOver", trueGameOver);
    v("levelsEnd", levelsEnd);
    v("pause", pause);
    v("loading", loading);
  }

  void awake() override;

  void SetActiveAll(bool state);
  void DoorInteract();
  void StartHiding();
  void StartRevealing();
  void PickUpKey();
  void ShowMap();
  void HideMap();
  void PauseOn();
  void PauseOff();
  void InitGameOver();
  void CauseOfDeath(const std::string& cause);
  void TrueGameOver();
  void EndLevel();
  void Loading();
};

}  // namespace nw::game
