/*
 * Moves the player's body between tagged trigger volumes and checks what comes into reach, which
 * HUD buttons and tutorial prompts appear, and how doors, keys, level exits and hideouts respond.
 * A test builds its volumes, calls wake(), then uses standAt(), whose single frame lets the sensor
 * notice what it entered or left. The buttons act on whatever the sensor last took into reach,
 * either directly through PlayerTriggers or through the UIManager. Prompts freeze the game, so a
 * test that needs time to run on hides them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_wake_up.h"
#include "src/game/world/door_script.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

// The player starts at the origin, far from the volumes, which stand along +x.
class PlayerTriggersTest : public test::PlayerTest {
 protected:
  UIManager* ui = nullptr;
  TutorialManager* tutorial = nullptr;

  // The base SetUp builds the world and must come first. The managers are wired here, before a
  // test calls wake().
  void SetUp() override {
    PlayerTest::SetUp();
    SceneObject* hud = make("HUD");
    ui = hud->addComponent<UIManager>();
    ui->doorBtn = button("DoorBtn", hud);
    ui->hideBtn = button("HideBtn", hud);
    ui->pickBtn = button("PickBtn", hud);
    ui->revealBtn = button("RevealBtn", hud);
    SceneObject* prompts = make("Tutorial");
    tutorial = prompts->addComponent<TutorialManager>();
    tutorial->TFoundKey = button("TFoundKey", prompts);
    tutorial->TFoundHideout = button("TFoundHideout", prompts);
  }

  // Starts switched off, so a later active state means that the code under test turned it on.
  // Tutorial prompts are made the same way.
  SceneObject* button(const char* name, SceneObject* parent) {
    SceneObject* o = make(name, parent);
    o->setActive(false);
    return o;
  }

  /// A trigger volume of 2 m on each side centred at (x, 1, 0).
  SceneObject* volume(const std::string& tag, float x, SceneObject* parent = nullptr) {
    SceneObject* o = make(tag + "Volume", parent);
    o->setTag(tag);
    o->transform().setPosition({x, 1, 0});
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    return o;
  }

  // Sets the position directly, so the player jumps and touches nothing in between. The sensor is
  // 0.5 m wide and a volume 2 m, so they overlap while their centres are less than 1.25 m apart.
  void standAt(float x) {
    body->transform().setPosition({x, 0, 0});
    tick();
  }

  bool shown(const Ref<SceneObject>& o) const { return o->activeSelf(); }
};

TEST_F(PlayerTriggersTest, EnteringAVolumeOffersWhatItsTagPromises) {
  struct Case {
    const char* tag;
    bool doorMoving;
    bool hiding;
    bool doorBtn, hideBtn, pickBtn;
    const char* prompt;  // tutorial prompt shown, or ""
  };
  const Case cases[] = {
      {"Door", false, false, true, false, false, ""},
      {"Door", true, false, false, false, false, ""},  // a moving door offers nothing until re-entered
      {"Hideout", false, false, false, true, false, "TFoundHideout"},
      {"Hideout", false, true, false, false, false, ""},
      {"Key", false, false, false, false, true, ""},
      {"Key", false, true, false, false, false, ""},
      {"Untagged", false, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.doorMoving ? " moving" : "") + (c.hiding ? " while hiding" : ""));
    // Each case gets its own world, so no volume, prompt or button state carries over from the
    // previous one.
    SetUp();
    SceneObject* v = volume(c.tag, 10);
    if (std::string(c.tag) == "Door") v->addComponent<DoorScript>()->inProcess = c.doorMoving;
    if (std::string(c.tag) == "Key") v->addComponent<KeyScript>();
    wake();
    // Set before the body enters, because the offer is decided on entry.
    triggers->isHiding = c.hiding;
    standAt(10);
    EXPECT_EQ(shown(ui->doorBtn), c.doorBtn);
    EXPECT_EQ(shown(ui->hideBtn), c.hideBtn);
    EXPECT_EQ(shown(ui->pickBtn), c.pickBtn);
    EXPECT_EQ(triggers->door() != nullptr, c.doorBtn);
    EXPECT_EQ(triggers->hideoutVolume() != nullptr, c.hideBtn);
    EXPECT_EQ(triggers->key() != nullptr, c.pickBtn);
    SceneObject* prompt = tutorial->isShown();
    // No prompt counts as an empty name, which lets one comparison cover both outcomes.
    EXPECT_EQ(prompt ? prompt->name() : "", c.prompt);
    if (prompt) tutorial->Hide();  // prompts freeze the game

    // Ten metres away nothing overlaps, so whatever was offered has to be withdrawn, and cases
    // that offered nothing must not gain a button by leaving.
    standAt(0);
    EXPECT_FALSE(shown(ui->doorBtn));
    EXPECT_FALSE(shown(ui->hideBtn));
    EXPECT_FALSE(shown(ui->pickBtn));
    TearDown();
  }
}

TEST_F(PlayerTriggersTest, LeavingOneOfTwoOverlappingDoorVolumesKeepsTheOtherInReach) {
  SceneObject* first = volume("Door", 10);
  first->addComponent<DoorScript>();
  SceneObject* second = volume("Door", 11.5f);  // overlaps the first over x 10.5..11
  second->addComponent<DoorScript>();
  wake();
  // The sensor covers 9.55 to 10.05 here and touches only the first volume, which spans 9 to 11.
  // At 10.8 it covers 10.55 to 11.05 and touches both, and the one entered last wins.
  standAt(9.8f);
  EXPECT_EQ(&triggers->door()->gameObject(), first);
  standAt(10.8f);
  EXPECT_EQ(&triggers->door()->gameObject(), second);
  standAt(12);  // out of the first only
  // Leaving the first volume must not clear the door taken from the second; clearing on any exit
  // would lose it here.
  EXPECT_EQ(&triggers->door()->gameObject(), second);
  EXPECT_TRUE(shown(ui->doorBtn));
  standAt(14);
  EXPECT_EQ(triggers->door(), nullptr);
  EXPECT_FALSE(shown(ui->doorBtn));
}

TEST_F(PlayerTriggersTest, ButtonsActOnTheVolumeInReachAndDoNothingWithoutOne) {
  DoorScript* door = volume("Door", 10)->addComponent<DoorScript>();
  SceneObject* keySpot = volume("Key", 20);
  KeyScript* key = keySpot->addComponent<KeyScript>();
  wake();

  // With nothing in reach these calls must change nothing, neither the door and key standing
  // further off nor the player's own hiding state.
  triggers->DoorInteract();
  triggers->PickUpKey();
  triggers->StartHiding();
  EXPECT_FALSE(door->isOpened);
  EXPECT_FALSE(key->isPickedUp());
  EXPECT_FALSE(triggers->isHiding);

  standAt(10);
  triggers->DoorInteract();
  EXPECT_TRUE(door->isOpened);
  // The door counts as opened as soon as it starts to move, while inProcess tells that it is still
  // moving.
  EXPECT_TRUE(door->inProcess);

  // One jump leaves the door and reaches the key in the same frame.
  standAt(20);
  ui->PickUpKey();
  EXPECT_FALSE(shown(ui->pickBtn));
  EXPECT_TRUE(key->isPickedUp());
  EXPECT_FALSE(keySpot->activeSelf());
  ASSERT_NE(tutorial->isShown(), nullptr);
  EXPECT_EQ(tutorial->isShown()->name(), "TFoundKey");
}

TEST_F(PlayerTriggersTest, WakeUpVolumesFireOnceAndExitsCompleteOnlyTheirOwnLevel) {
  SceneObject* wakeUp = volume("MonsterWakeUp", 10);
  // This door has no volume, so it can only be opened by the wake-up, not by the player's button.
  auto* greeted = make("ScriptedDoor")->addComponent<DoorScript>();
  wakeUp->addComponent<MonsterWakeUp>()->correspondents = {greeted};
  volume("Level2Complete", 20);
  volume("Level1Complete", 30);
  auto* gm = make("Game")->addComponent<GameManager>();
  wake();
  tick();  // the level flow's start step opens no intro prompt at level 0
  // Raised only after the first frame, so the level flow has already started at level 0.
  gm->gameLevel = 1;

  standAt(10);
  EXPECT_TRUE(greeted->isOpened);
  EXPECT_FALSE(wakeUp->activeSelf());

  standAt(20);
  // The exit of level 2 is ignored while level 1 is played: time runs on and no progress is
  // stored. The matching exit stops time and stores 2 as the highest level.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Settings::getInt("MaxLevel", 1), 1);
  standAt(30);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Settings::getInt("MaxLevel", 1), 2);
}

TEST_F(PlayerTriggersTest, HidingTimeRunsOnGameTimeWhileTheTriggerObjectIsOff) {
  SceneObject* cam = make("Camera", &head->gameObject());
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  SceneObject* hideoutObj = volume("Hideout", 10);
  auto* hideout = hideoutObj->addComponent<HideoutScript>();
  // A route is a parent object whose HideoutPoint children are its stops; one point each way is
  // enough here.
  SceneObject* in = make("In", hideoutObj);
  make("Seat", in)->addComponent<HideoutPoint>();
  SceneObject* out = make("Out", hideoutObj);
  make("Exit", out)->addComponent<HideoutPoint>();
  hideout->routeIn = &in->transform();
  hideout->routeOut = &out->transform();
  wake();

  standAt(10);
  tutorial->Hide();  // the hideout prompt froze the game
  ui->StartHiding();
  ASSERT_TRUE(triggers->isHiding);
  EXPECT_EQ(triggers->placeOfHiding.get(), hideout);
  // The sensor object carries PlayerTriggers and is switched off while hiding, so the hiding time
  // cannot depend on that object being active.
  EXPECT_FALSE(sensor->activeInHierarchy());
  EXPECT_FALSE(movement->enabled());
  EXPECT_FALSE(agent->enabled());

  tick(160);  // 10 s
  // 160 frames of 1/16 s make 10 s; one frame of slack leaves open whether the frame of entry
  // counts.
  EXPECT_NEAR(triggers->timeOfHiding, 10.0f, kTick + 1e-4f);
  const float before = triggers->timeOfHiding;
  Time::setTimeScale(0);  // paused
  tick(32);
  EXPECT_EQ(triggers->timeOfHiding, before);
  Time::setTimeScale(1);

  ui->StartRevealing();
  EXPECT_FALSE(triggers->isHiding);
  EXPECT_EQ(triggers->placeOfHiding.get(), nullptr);
  EXPECT_EQ(triggers->timeOfHiding, 0.0f);
  // A further second shows that counting has stopped and was not merely set back to zero.
  tick(16);
  EXPECT_EQ(triggers->timeOfHiding, 0.0f);
}

}  // namespace
}  // namespace nw::game
