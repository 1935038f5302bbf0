/*
 * Loads a player, boosters and HUD from scene text and checks that the fields arrive, that object
 * paths become references, and that button clicks reach component methods by name. Component types
 * and the named clips have to be registered before loading, because the text refers to them only
 * by name. After loading, wake() and one frame start the components, and the clicks then go
 * through the UI as a player's would.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/register_audio.h"
#include "engine/content/scene_file.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui.h"
#include "src/game/player/register_player.h"
#include "src/game/player/ui_boosters.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

// The player's components as a scene file gives them, and the HUD buttons that reach them by name.
class PlayerSceneDataTest : public nw::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    registerUiComponents();
    registerAudioComponents("");
    registerPhysicsComponents();
    registerNavComponents();
    registerPlayerComponents();
    // Cleared before the clips are added, so that the scene's names resolve to these silent ones.
    Assets::clearCache();
    for (const char* name : {"stepA", "stepB"})
      Assets::add(AudioClip::kAssetKind, test::silentClip(name, 0.1f));
  }
};

TEST_F(PlayerSceneDataTest, ComponentsReadTheirFieldsAndButtonsCallThemByName) {
  // Stored before the scene wakes, so the boosters find a speed-up in stock; speedUp_available
  // below depends on it.
  Settings::setInt("speedUp", 1);
  std::string error;
  // Components name children that are declared further down, such as "Player/Head", so a reference
  // can only be resolved once its target exists. The button argument "true" is text and has to
  // become a bool for SetOn.
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [
    {"name": "Player", "tag": "Player", "components": [
       {"type": "NavAgent"},
       {"type": "PlayerMovement", "head": "Player/Head"},
       {"type": "MouseLook", "sensitivityX": 30, "trX": "Player", "trY": "Player/Head"},
       {"type": "PlayerAudio", "footLeft": "Player/FootLeft", "footRight": "Player/FootRight",
        "footstepsNormal": ["stepA", "stepB"]}],
     "children": [
       {"name": "Head", "transform": {"position": [0, 1.6, 0]},
        "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
       {"name": "FootLeft", "components": [{"type": "AudioSource"}]},
       {"name": "FootRight", "components": [{"type": "AudioSource"}]},
       {"name": "Triggers", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "PlayerTriggers"}]}]},
    {"name": "Boosters", "components": [{"type": "PlayerBoosters", "speedUp_timer_max": 12.5}]},
    {"name": "HUD", "components": [{"type": "UIBoosters", "speedUp": "HUD/SpeedUp"}],
     "children": [
       {"name": "SpeedUp", "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "HUD", "method": "OnSpeedUp"}]}]},
       {"name": "LookArea", "components": [
          {"type": "Button", "onClick": [{"target": "Player", "method": "SetOn", "argument": "true"}]}]}]}
  ]})",
                                        "building.json", world().activeScene(), error))
      << error;
  wake();
  step();

  auto* player = world().find("Player");
  auto* look = player->getComponent<MouseLook>();
  EXPECT_EQ(look->sensitivityX, 30.0f);
  // The look and the movement name the same path and must end up with the very same transform.
  EXPECT_EQ(look->trY.get(), &world().find("Player/Head")->transform());
  EXPECT_EQ(player->getComponent<PlayerMovement>()->head.get(), look->trY.get());
  EXPECT_EQ(player->getComponent<PlayerAudio>()->footstepsNormal.size(), 2u);
  auto* boosters = PlayerBoosters::Instance();
  ASSERT_NE(boosters, nullptr);
  EXPECT_TRUE(boosters->speedUp_available);

  ASSERT_TRUE(UI::clickButtonOn("SpeedUp"));
  EXPECT_TRUE(boosters->speedUp_on);
  // No frame runs between the click and this check, so the timer still holds the full 12.5 s given
  // in the scene.
  EXPECT_EQ(boosters->speedUp_timer, 12.5f);
  ASSERT_TRUE(UI::clickButtonOn("LookArea"));
  EXPECT_TRUE(look->isOn);
}

}  // namespace
}  // namespace nw::game
