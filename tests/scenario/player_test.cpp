// The shipped player in the shipped building: what a monster's sight ray meets, the fall of the head with
// the view on it, and the boosters running out with their end sound.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "scenario/building_scenario.h"
#include "src/common/scene_tags.h"
#include "src/common/settings_keys.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"

namespace nw::scenario {
namespace {

class PlayerScenario : public BuildingScenario {
 protected:
  /// The level-1 building with its intro closed.
  void startLevel() {
    loadBuilding(1);
    ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
    play(0.5f);
    player = find("Player");
    ASSERT_NE(player, nullptr);
  }
  void walk(float vertical, float seconds) {
    Input::setAxisOverride("Vertical", vertical);
    play(seconds);
    Input::setAxisOverride("Vertical", 0);
  }
  /// Where a monster's sight aims: the origin of the first renderer under the object tagged "Player".
  Vec3 aim() const {
    const Renderer* r = player->getComponentInChildren<Renderer>();
    return r ? r->transform().position() : Vec3{};
  }
  /// The tag of the first collider a ray from `eye` towards `aim()` meets, as a monster's sight casts it.
  std::string sightHits(const Vec3& eye) const {
    auto hit = Physics::raycast(eye, aim() - eye);
    return hit ? hit->collider->gameObject().tag() : "nothing";
  }

  SceneObject* player = nullptr;
};

TEST_F(PlayerScenario, ASightRayMeetsTheHeadAtEyeHeightWhereverThePlayerWalks) {
  startLevel();
  ASSERT_NE(player->getComponentInChildren<Renderer>(), nullptr);
  const Vec3 start = player->transform().position();
  for (int leg = 0; leg < 2; ++leg) {
    SCOPED_TRACE(leg == 0 ? "where the player woke" : "a metre back");
    const Vec3 feet = player->transform().position();
    EXPECT_NEAR(aim().y - feet.y, 1.6f, 0.01f);
    // From either side, from ahead and from behind, and from a little above, as a taller monster would look.
    for (const Vec3& from :
         {Vec3{1.2f, 0, 0}, Vec3{-1.2f, 0, 0}, Vec3{0, 0, 1.0f}, Vec3{0, 0, -1.0f}, Vec3{1.0f, 0.3f, 0.5f}})
      EXPECT_EQ(sightHits(aim() + from), game::tags::kPlayerHead) << from.x << " " << from.y << " " << from.z;
    walk(-1, 0.25f);
  }
  EXPECT_GT((player->transform().position() - start).magnitude(), 0.95f)
      << "nothing of the player's own holds back its walk (4 m/s for 0.25 s)";
}

TEST_F(PlayerScenario, DeathDropsTheHeadWithTheViewStillOnAndOutOfTheWalls) {
  startLevel();
  walk(1, 2.0f);  // up against the closed door ahead
  Transform* head = game::PlayerMovement::Instance()->head.get();
  ASSERT_NE(head, nullptr);
  const float feet = player->transform().position().y;
  EXPECT_GT(head->position().y - feet, 1.5f);
  Camera* view = Camera::main();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject().parent(), &head->gameObject()) << "the camera rides on the head";

  SceneObject* target = world().findWithTag(game::tags::kPlayerHead);
  ASSERT_NE(target, nullptr);

  game::PlayerMovement::Instance()->Die();
  EXPECT_EQ(Camera::main(), view);
  EXPECT_FALSE(target->activeInHierarchy()) << "a dead player is seen no more";
  play(2.0f);
  EXPECT_EQ(Camera::main(), view) << "the view stays on";
  EXPECT_TRUE(view->gameObject().activeInHierarchy());
  EXPECT_TRUE(view->isActiveAndEnabled());
  const Vec3 eye = view->transform().position();
  EXPECT_LT(eye.y - feet, 0.5f) << "the head lies on the floor";
  EXPECT_GT(eye.y - feet, view->nearClipPlane) << "and not in it";
  const Rigidbody* skull = head->getComponent<Rigidbody>();
  for (BoxCollider* c : world().findObjectsOfType<BoxCollider>()) {
    if (c->isActiveAndEnabled() && !c->isTrigger && c->attachedRigidbody() != skull) {
      EXPECT_FALSE(c->worldBox().contains(eye)) << "the camera is inside " << c->gameObject().path();
    }
  }
}

TEST_F(PlayerScenario, EachBoosterEndsAfterItsDurationWithItsEndSound) {
  for (const char* kind : game::keys::kBoosters) Settings::setInt(kind, 1);
  startLevel();
  auto* boosters = game::PlayerBoosters::Instance();
  ASSERT_NE(boosters, nullptr);
  auto* endSound = find("Player/Sounds/BoosterEnd")->getComponent<AudioSource>();
  struct Running {
    int index;
    const char* button;
    SceneObject* buttonObject;
    float endsAt;  // s after the first press
  };
  // Pressed one second apart where two would end together, so each end sound has its own moment.
  std::vector<Running> running;
  float pressedAt = 0;
  for (auto [index, button] : {std::pair{3, "InvincibleButton"}, std::pair{0, "SpeedUpButton"},
                               std::pair{2, "SilentButton"}, std::pair{1, "InvisibleButton"}}) {
    if (index == 1) {
      play(1.0f);
      pressedAt += 1.0f;
    }
    const float duration = *boosters->kind(index).timerMax;
    ASSERT_GT(duration, 0) << button;
    SceneObject* shown = find(button);
    ASSERT_NE(shown, nullptr) << button << " is shown while owned";
    ASSERT_TRUE(UI::clickButtonOn(button)) << button;
    EXPECT_TRUE(*boosters->kind(index).on) << button;
    running.push_back({index, button, shown, pressedAt + duration});
  }
  std::sort(running.begin(), running.end(),
            [](const Running& a, const Running& b) { return a.endsAt < b.endsAt; });
  float now = pressedAt;
  for (const Running& r : running) {
    SCOPED_TRACE(r.button);
    play(r.endsAt - 0.1f - now);
    EXPECT_TRUE(*boosters->kind(r.index).on);
    EXPECT_FALSE(endSound->isPlaying());
    play(0.2f);
    now = r.endsAt + 0.1f;
    EXPECT_FALSE(*boosters->kind(r.index).on);
    EXPECT_TRUE(endSound->isPlaying()) << "the end sound plays";
    EXPECT_FALSE(r.buttonObject->activeSelf()) << "its button is gone";
  }
  EXPECT_FALSE(boosters->isAnyBoosterOn());
}

}  // namespace
}  // namespace nw::scenario
