#pragma once
// The monster's small building with what a greeting needs around it: the roster (empty), the level flow, the
// HUD's two panels, the tutorial with its monster prompt, the player's camera tagged "MainCamera" on his
// head, and greeting candidates (a monster body each, with an animator whose turns last `kTurnLength` and
// fall back to "idle", a disabled brain and a close-up camera whose object starts inactive).

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "src/common/settings_keys.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_greet.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/monster/monsters_manager.h"
#include "tests/src/game/monster/monster_fixture.h"

namespace nw::game::test {

class GreetTest : public MonsterTest {
 protected:
  static constexpr float kTurnLength = 0.5f;  // s
  static constexpr float kCloseUpFov = 60;    // degrees

  MonstersManager* roster = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  TutorialManager* tutorial = nullptr;
  SceneObject* inGameUI = nullptr;
  SceneObject* mobileControl = nullptr;
  SceneObject* monsterPrompt = nullptr;
  Camera* playerCam = nullptr;

  void SetUp() override {
    MonsterTest::SetUp();
    // The roster comes before the level flow in scene order: only the level flow's wake order lets the
    // roster read the level.
    roster = make("Roster")->addComponent<MonstersManager>();
    SceneObject* game = make("Game");
    gm = game->addComponent<GameManager>();
    ui = game->addComponent<UIManager>();
    tutorial = game->addComponent<TutorialManager>();
    inGameUI = make("InGameUI", game);
    mobileControl = make("MobileControl", game);
    ui->inGameUI = inGameUI;
    ui->mobileControl = mobileControl;
    monsterPrompt = make("TMonsterInfo", game);
    monsterPrompt->setActive(false);
    tutorial->TMonsterInfo = monsterPrompt;
    SceneObject* cam = make("Camera", &head->gameObject());
    cam->setTag(tags::kMainCamera);
    playerCam = cam->addComponent<Camera>();
  }

  static std::shared_ptr<AnimatorController> greetController(bool withIdle = true) {
    const std::string idle = withIdle ? "idle" : "stand";
    const std::string length = std::to_string(kTurnLength);
    const std::string text = R"({"parameters": {"Walking": false}, "defaultState": ")" + idle +
                             R"(", "states": [{"name": ")" + idle + R"(", "length": 2, "loop": true},
       {"name": "left_turn_2", "length": )" +
                             length + R"(}, {"name": "right_turn_2", "length": )" + length +
                             R"(}], "transitions": [{"from": "left_turn_2", "to": ")" + idle +
                             R"(", "exitTime": 1}, {"from": "right_turn_2", "to": ")" + idle +
                             R"(", "exitTime": 1}]})";
    std::string error;
    auto c = AnimatorController::parse(text, "greet", error);
    EXPECT_TRUE(c) << error;
    return c;
  }

  /// A candidate monster at `at`, hidden, with its greeting (disabled), brain (disabled) and close-up camera.
  MonsterGreet* candidate(const std::string& name, const Vec3& at, bool activateBody = false,
                          bool withAnimator = true, bool withIdle = true) {
    SceneObject* o = make(name);
    o->transform().setPosition(at);
    o->addComponent<NavAgent>();
    if (withAnimator) o->addComponent<Animator>()->setController(greetController(withIdle));
    auto* brain = o->addComponent<MonsterMind>();
    brain->setEnabled(false);
    auto* greet = o->addComponent<MonsterGreet>();
    greet->setEnabled(false);
    greet->brain = brain;
    greet->shouldActivateBody = activateBody;
    SceneObject* zoom = make("Zoomer", o);
    zoom->transform().setLocalPosition({0, 1.6f, 3});
    greet->zoomerCam = zoom->addComponent<Camera>();
    greet->zoomerCam->fieldOfView = kCloseUpFov;
    zoom->setActive(false);
    // Every candidate's body starts hidden: the roster shows the chosen one when it need not wait.
    o->setActive(false);
    return greet;
  }

  /// Wakes the scene at `level` and closes the level's intro, as a player does.
  void startLevel(int level) {
    Settings::setInt(keys::kLevel, level);
    wake();
    tick();
    tutorial->Hide();
  }
};

}  // namespace nw::game::test
