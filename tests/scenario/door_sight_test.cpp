// A monster's line of sight through a doorway of the shipped building: the door's volumes let it through,
// its leaves stop it.

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "scenario/building_scenario.h"
#include "src/common/scene_tags.h"
#include "src/game/world/door_script.h"

namespace nw::scenario {
namespace {

/// A monster's eyes above its feet, m.
constexpr float kMonsterEyes = 1.7f;

/// Whether `o` is `root` or lies under it.
bool isWithin(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

TEST_F(BuildingScenario, ThroughAnOpenDoorwayAMonsterSeesThePlayerAndAClosedLeafHidesThem) {
  loadBuilding(1);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  // The door of the room the player wakes in, on floor 2.
  SceneObject* doorObject = find("door2_3_6");
  ASSERT_NE(doorObject, nullptr);
  auto* door = doorObject->getComponent<game::DoorScript>();
  const SceneObject* in = find("floor2/door2_3_6/DoorIn");
  const SceneObject* out = find("floor2/door2_3_6/DoorOut");
  ASSERT_TRUE(door && in && out);
  const float floorY = doorObject->transform().position().y;
  Vec3 across = out->transform().position() - in->transform().position();
  across.y = 0;
  across = across.normalized();  // from the room into the corridor
  const Vec3 sill = doorObject->transform().position();
  placePlayer(sill - across * 3.0f, 0);
  play(0.2f);

  const SceneObject* player = find("Player");
  const Renderer* sightTarget = player->getComponentInChildren<Renderer>();
  ASSERT_NE(sightTarget, nullptr);
  const Vec3 side = Vec3{across.z, 0, -across.x} * 0.35f;  // along the doorway
  const struct {
    const char* name;
    Vec3 feet;
  } monsters[] = {
      {"straight across the doorway", sill + across * 2.0f},
      {"from aside in the corridor", sill + across * 1.5f + side},
  };
  /// What each monster's sight ray meets first, towards the origin of the player's first renderer.
  auto sightMeets = [&](const SceneObject& expected, const char* state) {
    for (const auto& m : monsters) {
      const Vec3 eye{m.feet.x, floorY + kMonsterEyes, m.feet.z};
      auto hit = Physics::raycast(eye, sightTarget->transform().position() - eye);
      ASSERT_TRUE(hit) << m.name;
      EXPECT_TRUE(isWithin(&hit->collider->gameObject(), expected))
          << m.name << ": " << state << ", the ray meets " << hit->collider->gameObject().path();
    }
  };

  door->Trigger();
  play(1.5f);
  ASSERT_FALSE(door->inProcess);
  sightMeets(*world().findWithTag(game::tags::kPlayerHead), "the door open");

  ASSERT_TRUE(door->BotTrigger(false));
  play(1.5f);
  ASSERT_FALSE(door->inProcess);
  sightMeets(*find("floor2/door2_3_6/Frame"), "the door shut");
}

}  // namespace
}  // namespace nw::scenario
