/*
 * Builds a small world in code, moves a player around in it and checks what the minimap and full
 * map show. A floor is chosen from the player's height, its plan slides against the player's x and
 * z, and the arrow turns with the yaw. Tests set the player up, call wake() and step(), then read
 * back the active plan, its position or the arrow's angle. The full map is opened through the HUD
 * and takes its picture and marker position from the minimap at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/common/scene_tags.h"
#include "src/game/level/ui_manager.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/floor_trigger.h"
#include "src/game/world/floors_manager.h"
#include "src/game/world/map_manager.h"
#include "src/game/world/minimap_manager.h"
#include "src/game/world/minimap_script.h"
#include "src/game/world/rotate_as_player_2d.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

constexpr float kTop = 6.5f;      // floor 2 above this height
constexpr float kBottom = 3.25f;  // floor 1 above this, up to kTop
constexpr float kPx = -10.0f;     // UI units per metre, the plan moving against the player
constexpr Vec2 kCenter{2, 1};     // world x, z at the plan's zero position

// A player, the three minimap floor plans (each moved by a MinimapScript), a direction arrow and the hidden
// full-map view with its plan and marker, shown and hidden through the HUD as the map button does.
class MinimapTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    player = make("Player");
    // The minimap finds its player by this tag; with "Untagged" in its place, GetFloor() stays
    // null, as a later test checks.
    player->setTag(tags::kPlayer);

    SceneObject* minimapObj = make("Minimap");
    minimap = minimapObj->addComponent<MinimapManager>();
    minimap->topYFloor1 = kTop;
    minimap->bottomYFloor1 = kBottom;
    // Index f names the same floor in floors, rects and the sprite name, so a test can tell from
    // any of the three which plan was used.
    for (int f = 0; f < 3; ++f) {
      SceneObject* plan = make("Floor" + std::to_string(f), minimapObj);
      rects[f] = plan->addComponent<RectTransform>();
      plan->addComponent<Image>()->sprite = "minimap_floor" + std::to_string(f);
      auto* mover = plan->addComponent<MinimapScript>();
      // With these settings a player at x = 12 puts the plan at (12 - 2) * -10 = -100.
      mover->pxForMeter = kPx;
      mover->mapCenterX = kCenter.x;
      mover->mapCenterZ = kCenter.y;
      floors[f] = plan;
    }
    minimap->mmFloor0 = floors[0];
    minimap->mmFloor1 = floors[1];
    minimap->mmFloor2 = floors[2];
    SceneObject* arrowObj = make("Arrow", minimapObj);
    arrow = arrowObj->addComponent<RectTransform>();
    arrowObj->addComponent<RotateAsPlayer2D>();

    mapView = make("MapView");
    SceneObject* planObj = make("Plan", mapView);
    planObj->addComponent<RectTransform>();
    mapImage = planObj->addComponent<Image>();
    SceneObject* markerObj = make("Marker", mapView);
    marker = markerObj->addComponent<RectTransform>();
    auto* map = mapView->addComponent<MapManager>();
    map->mapImage = mapImage;
    map->mapPlayer = marker;
    map->mmManager = minimap;
    // Hidden before any test calls wake(), so the first time the map opens is through ShowMap().
    mapView->setActive(false);

    ui = make("UI")->addComponent<UIManager>();
    ui->mapView = mapView;
  }

  void placePlayer(Vec3 at, float yaw = 0) {
    player->transform().setPosition(at);
    player->transform().setEulerAngles({0, yaw, 0});
  }
  /// The floor whose plan is shown; -1 unless exactly one is.
  int shownFloor() const {
    int shown = -1;
    for (int f = 0; f < 3; ++f) {
      if (!floors[f]->activeSelf()) continue;
      // A second active plan ends the scan with -1, so leaving the old plan visible after a floor
      // change fails the same comparison as showing none.
      if (shown != -1) return -1;
      shown = f;
    }
    return shown;
  }
  // World z becomes UI y, which is why kCenter.y is subtracted from at.z. For {12, 7, -4} the
  // result is (-100, 50); the height plays no part.
  static Vec2 planPosition(Vec3 at) { return {(at.x - kCenter.x) * kPx, (at.z - kCenter.y) * kPx}; }

  SceneObject* player = nullptr;
  MinimapManager* minimap = nullptr;
  SceneObject* floors[3] = {};
  RectTransform* rects[3] = {};
  RectTransform* arrow = nullptr;
  SceneObject* mapView = nullptr;
  Image* mapImage = nullptr;
  RectTransform* marker = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(MinimapTest, FloorChosenByHeightWithTheBoundariesBelongingToTheFloorBelow) {
  struct Case {
    float y;
    int floor;
  };
  const Case cases[] = {
      {20, 2},
      {std::nextafter(kTop, 100.0f), 2},
      {kTop, 1},
      {std::nextafter(kBottom, 100.0f), 1},
      {kBottom, 0},
      {-4, 0},
      {std::nextafter(kTop, 100.0f), 2},  // straight back up from floor 0
  };
  // The height is set before wake() so that the check below sees the floor picked on waking,
  // without a step() to correct it.
  placePlayer({0, cases[0].y, 0});
  wake();
  EXPECT_EQ(shownFloor(), 2) << "right from the first frame, before any update";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y = " << c.y);
    placePlayer({0, c.y, 0});
    step();
    ASSERT_EQ(shownFloor(), c.floor);
    // GetFloor() must hand out the plan that is visible, since the full map relies on it for its
    // picture.
    EXPECT_EQ(minimap->GetFloor(), rects[c.floor]);
  }
}

TEST_F(MinimapTest, PlanAndArrowFollowThePlayer) {
  struct Case {
    Vec3 at;
    float yaw;
  };
  const Case cases[] = {
      {{12, 7, -4}, 0},   // floor 2
      {{-3, 4, 9}, 90},   // floor 1: the newly shown plan is placed as it appears
      {{-3, 0, 9}, 200},  // floor 0, same spot: height does not move the plan
      {{5, 0, 1}, -30},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
    placePlayer(c.at, c.yaw);
    player->transform().setLocalEulerAngles({20, c.yaw, 0});  // looking down does not turn the arrow
    step();
    RectTransform* plan = minimap->GetFloor();
    // A fatal check, because the next lines read through the pointer.
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(plan->anchoredPosition.x, planPosition(c.at).x, 1e-4);
    EXPECT_NEAR(plan->anchoredPosition.y, planPosition(c.at).y, 1e-4);
    const Vec3 turn = arrow->transform().localEulerAngles();
    EXPECT_NEAR(turn.x, 0, 1e-3);
    EXPECT_NEAR(turn.y, 0, 1e-3);
    // Angles may come back a full turn apart, so the difference is folded into -180..180 first:
    // 330 against a yaw of -30 differs by 360, which folds to 0.
    EXPECT_NEAR(std::remainder(turn.z - c.yaw, 360.0f), 0, 1e-3);
  }
}

TEST_F(MinimapTest, FullMapShowsTheFloorAndPlaceOfTheMomentItOpens) {
  const Vec3 upstairs{12, 7, -4};
  placePlayer(upstairs);
  wake();
  step();
  ui->ShowMap();
  EXPECT_EQ(mapImage->sprite, "minimap_floor2");
  // The minimap moves the plan under a fixed arrow, while the full map moves the marker over a
  // fixed plan, hence the opposite sign: plan x of -100 becomes marker x of 100.
  EXPECT_EQ(marker->anchoredPosition.x, -planPosition(upstairs).x);
  EXPECT_EQ(marker->anchoredPosition.y, -planPosition(upstairs).y);

  placePlayer({0, 4, 0});  // walks down while the map is open
  // The steps give the minimap time to change to floor 1, yet the open map must keep the picture
  // and place it took when it opened.
  step(5);
  EXPECT_EQ(mapImage->sprite, "minimap_floor2");
  EXPECT_EQ(marker->anchoredPosition.x, -planPosition(upstairs).x);

  ui->HideMap();
  step();
  // Opening again takes a fresh copy: height 4 lies on floor 1, and {0, 4, 0} gives plan (20, 10),
  // so the marker stands at (-20, -10).
  ui->ShowMap();
  EXPECT_EQ(mapImage->sprite, "minimap_floor1");
  EXPECT_EQ(marker->anchoredPosition.x, -planPosition({0, 4, 0}).x);
  EXPECT_EQ(marker->anchoredPosition.y, -planPosition({0, 4, 0}).y);
}

TEST_F(MinimapTest, FullMapOpenedBeforeTheMinimapHasAPlayerStaysAsItWas) {
  // Done before wake(), so the minimap never finds a player and has no floor to offer.
  player->setTag("Untagged");
  mapImage->sprite = "placeholder";
  // Recognisable values, so that a map which writes zeros or an empty sprite when there is no
  // floor would be noticed.
  marker->anchoredPosition = {7, 7};
  wake();
  step();
  EXPECT_EQ(minimap->GetFloor(), nullptr);
  ui->ShowMap();
  EXPECT_EQ(mapImage->sprite, "placeholder");
  EXPECT_EQ(marker->anchoredPosition.x, 7);
}

TEST_F(MinimapTest, CrossingAFloorVolumeChangesNothing) {
  SceneObject* levelFloors[3];
  // These level floors differ from the minimap plans only in the case of the first letter,
  // "floor0" against "Floor0".
  for (int f = 0; f < 3; ++f) levelFloors[f] = make("floor" + std::to_string(f));
  auto* floorsManager = make("Floors")->addComponent<FloorsManager>();
  SceneObject* volume = make("Stairs");
  volume->setTag(tags::kFloor);
  auto* box = volume->addComponent<BoxCollider>();
  box->isTrigger = true;
  auto* boundary = volume->addComponent<FloorTrigger>();
  boundary->floor1 = true;
  auto* triggers = make("Sensor", player)->addComponent<PlayerTriggers>();
  // Height 7 puts the minimap on floor 2, the state that has to survive the crossing.
  placePlayer({0, 7, 0});
  wake();
  step();

  // The callback is called directly, so the test does not depend on physics finding an overlap
  // between sensor and volume.
  triggers->onTriggerEnter(*box);
  step();
  for (SceneObject* f : levelFloors) EXPECT_TRUE(f->activeSelf()) << f->name();
  EXPECT_FALSE(floorsManager->f0active || floorsManager->f1active || floorsManager->f2active);
  EXPECT_EQ(shownFloor(), 2);

  world().destroy(&floorsManager->gameObject());
  step();
  boundary->Trigger();  // without a floor manager the crossing is ignored
  EXPECT_EQ(shownFloor(), 2);
}

}  // namespace
}  // namespace nw::game
