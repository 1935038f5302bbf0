/*
 * Loads a single JSON scene holding the floors, minimap, full map, lamp, radio and fan, then
 * checks that the fields arrived and the components act on each other. SetUp registers the
 * component types and supplies the audio clip before any scene text is read, because the text
 * refers to both by name. After wake() and one step() the test reads the results from the scene
 * objects, found by root and child name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/register_audio.h"
#include "engine/content/scene_file.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/register_render.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "src/game/world/floor_trigger.h"
#include "src/game/world/lamp_light.h"
#include "src/game/world/minimap_manager.h"
#include "src/game/world/random_sound.h"
#include "src/game/world/register_map.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// The floors, minimap, full map and ambience as a scene file gives them.
class MapSceneDataTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The scene text names its components by type, so these registrations have to come before
    // loadSceneText().
    registerUiComponents();
    registerAudioComponents("");
    registerRenderComponents();
    registerPhysicsComponents();
    registerMapAndAmbienceComponents();
    // Clearing must come before adding; the other way round would drop the clip again.
    Assets::clearCache();
    // A silent clip of a hundred zero samples. The name "hum" is the one the Radio's sounds list
    // asks for.
    Assets::add(AudioClip::kAssetKind, AudioClip::create("hum", std::vector<float>(100, 0.0f), 1, 1000));
  }
  /// The object at `root/child/...`, active or not.
  SceneObject* at(std::string_view root, std::string_view child = {}) {
    // Walks the roots itself so that inactive ones such as MapView are found too. The first root
    // with a matching name decides, and an unknown root gives null.
    for (SceneObject* r : world().allRoots())
      if (r->name() == root) return child.empty() ? r : r->findChild(child);
    return nullptr;
  }
};

TEST_F(MapSceneDataTest, ComponentsReadTheirFieldsAndWorkTogether) {
  std::string error;
  // References are written as object paths, and the type of the field decides which component is
  // taken: "Lamp" serves both as the targetLight and as the lampRenderer. The position, centre and
  // scale repeat the numbers of the minimap tests, so the expected places can be worked out the
  // same way.
  ASSERT_TRUE(SceneFiles::loadSceneText(R"({"objects": [
    {"name": "Player", "tag": "Player", "transform": {"position": [12, 7, -4], "rotation": [0, 90, 0]}},
    {"name": "Floors", "components": [{"type": "FloorsManager"}]},
    {"name": "Stairs", "tag": "Floor", "components": [
       {"type": "BoxCollider", "isTrigger": true}, {"type": "FloorTrigger", "floor1": true, "floor2": true}]},
    {"name": "Minimap", "components": [{"type": "MinimapManager", "mmFloor2": "Minimap/Floor2",
       "mmFloor1": "Minimap/Floor1", "mmFloor0": "Minimap/Floor0", "topYFloor1": 6.5, "bottomYFloor1": 3.25}],
     "children": [
       {"name": "Floor0", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "plan0"},
          {"type": "MinimapScript", "pxForMeter": -10, "mapCenterX": 2, "mapCenterZ": 1}]},
       {"name": "Floor1", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "plan1"},
          {"type": "MinimapScript", "pxForMeter": -10, "mapCenterX": 2, "mapCenterZ": 1}]},
       {"name": "Floor2", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "plan2"},
          {"type": "MinimapScript", "pxForMeter": -10, "mapCenterX": 2, "mapCenterZ": 1}]},
       {"name": "Arrow", "components": [{"type": "RectTransform"}, {"type": "RotateAsPlayer2D"}]}]},
    {"name": "MapView", "active": false, "components": [{"type": "MapManager", "mapImage": "MapView/Plan",
       "mapPlayer": "MapView/Marker", "mmManager": "Minimap"}],
     "children": [
       {"name": "Plan", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "Marker", "components": [{"type": "RectTransform"}]}]},
    {"name": "Lamp", "components": [{"type": "Light"}, {"type": "MeshRenderer"},
       {"type": "LampLight", "targetLight": "Lamp", "lampRenderer": "Lamp",
        "lampOn": {"emissionColor": "#ffe699ff"}, "lampOff": {"color": "#404040ff"}}]},
    {"name": "Radio", "components": [{"type": "AudioSource"}, {"type": "RandomSound", "snd": "Radio",
       "sounds": ["hum"]}]},
    {"name": "Fan", "components": [{"type": "SlowRotation"}]}
  ]})",
                                        "building.json", world().activeScene(), error))
      << error;
  wake();
  step();

  EXPECT_TRUE(at("Stairs")->getComponent<FloorTrigger>()->floor2);
  // The player's height of 7 is above topYFloor1 (6.5), so only the plan for floor 2 may stay
  // active.
  EXPECT_FALSE(at("Minimap", "Floor1")->activeSelf());
  ASSERT_TRUE(at("Minimap", "Floor2")->activeSelf());
  // Player x is 12: (12 - 2) * -10 = -100.
  EXPECT_EQ(MinimapManager::Instance()->GetFloor()->anchoredPosition.x, -100);
  // The player's rotation about y is 90, which the arrow shows about z; whole turns are folded
  // away before comparing.
  EXPECT_NEAR(std::remainder(at("Minimap", "Arrow")->transform().localEulerAngles().z - 90, 360.0f), 0, 1e-3);

  // Activating the object is enough to fill the map; there is no UIManager in this scene.
  at("MapView")->setActive(true);
  EXPECT_EQ(at("MapView", "Plan")->getComponent<Image>()->sprite, "plan2");
  EXPECT_EQ(at("MapView", "Marker")->getComponent<RectTransform>()->anchoredPosition.x, 100);
  // The plan's y is (-4 - 1) * -10 = 50, and the marker takes the opposite sign.
  EXPECT_EQ(at("MapView", "Marker")->getComponent<RectTransform>()->anchoredPosition.y, -50);

  SceneObject* lampObj = at("Lamp");
  const LampLight* lamp = lampObj->getComponent<LampLight>();
  // The lamp is dark at this point, so its light is disabled and the renderer carries the lampOff
  // material.
  EXPECT_FALSE(lampObj->getComponent<Light>()->enabled());
  EXPECT_EQ(lampObj->getComponent<MeshRenderer>()->material, lamp->lampOff);
  // Green is the second byte pair of "#ffe699ff": 0xe6 is 230, and 230 / 255 is about 0.902.
  EXPECT_NEAR(lamp->lampOn.emissionColor.g, 0xe6 / 255.0f, 1e-6);

  const RandomSound* radio = at("Radio")->getComponent<RandomSound>();
  ASSERT_EQ(radio->sounds.size(), 1u);
  // With a single sound in the list the random choice has one possible outcome, so it can be
  // compared directly.
  EXPECT_EQ(radio->snd->clip, radio->sounds[0]);
  // One step is enough for the fan to have turned about y from its starting angle of 0.
  EXPECT_NE(at("Fan")->transform().localEulerAngles().y, 0);
}

}  // namespace
}  // namespace nw::game
