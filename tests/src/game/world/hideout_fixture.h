#pragma once
// A player and a wardrobe on a flat walkable floor. The player stands at the origin inside the wardrobe's
// "Hideout" volume, with its navigation agent, its obstacle (off, as the scene has it), movement, hideout
// sound, the trigger sensor and the main camera 1.6 m up on its head. The HUD holds the play HUD, the touch
// controls, the map and the hide and reveal buttons. Frames of 1/16 s keep the path sums exact.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "src/common/scene_tags.h"
#include "src/game/level/ui_manager.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/hideout_point.h"
#include "src/game/world/hideout_script.h"
#include "support/world_fixture.h"

namespace nw::game::test {

/// Yaw difference folded into (-180, 180].
inline float yawDelta(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

/// One waypoint as level data gives it; the leaf swing applies when `leaf` is not 0 (+1 or −1 the way).
struct Waypoint {
  Vec3 position;
  float yaw;
  float timeToPos;
  int leaf = 0;
  bool opening = false;
  float limit = 0;
};

class HideoutTest : public nw::test::WorldTest {
 protected:
  static constexpr float kTick = 1.0f / 16.0f;
  static constexpr float kEyeHeight = 1.6f;

  SceneObject* body = nullptr;
  NavAgent* agent = nullptr;
  NavObstacle* obstacle = nullptr;
  PlayerMovement* movement = nullptr;
  Transform* head = nullptr;
  SceneObject* sensor = nullptr;
  PlayerTriggers* triggers = nullptr;
  AudioSource* hideoutSound = nullptr;
  UIManager* ui = nullptr;
  SceneObject* wardrobe = nullptr;
  HideoutScript* hideout = nullptr;
  Transform* leaf = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    Input::reset();
    NavMesh::get().setCacheDirectory("");
    World::get().addSystem(&AudioSystem::instance());
    AudioSystem::instance().clear();

    SceneObject* floor = make("Floor");
    floor->transform().setPosition({0, -0.1f, 0});
    floor->addComponent<NavSurface>()->size = {30, 0.2f, 30};

    body = make("Player");
    body->setTag(tags::kPlayer);
    body->addComponent<Rigidbody>()->isKinematic = true;
    agent = body->addComponent<NavAgent>();
    obstacle = body->addComponent<NavObstacle>();
    obstacle->shape = NavObstacleShape::Cylinder;
    obstacle->radius = 0.4f;
    obstacle->height = 1.8f;
    obstacle->center = {0, 0.9f, 0};
    obstacle->setEnabled(false);
    SceneObject* headObj = make("Head", body);
    head = &headObj->transform();
    head->setLocalPosition({0, kEyeHeight, 0});
    headObj->setTag(tags::kMainCamera);
    headObj->addComponent<Camera>();
    sensor = make("Triggers", body);
    auto* sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    sensorBox->size = {0.5f, 1.8f, 0.5f};
    sensorBox->center = {0, 0.9f, 0};
    triggers = sensor->addComponent<PlayerTriggers>();
    movement = body->addComponent<PlayerMovement>();
    movement->head = head;
    hideoutSound = make("HideoutSound", body)->addComponent<AudioSource>();
    hideoutSound->clip = AudioClip::create("hideout", std::vector<float>(5000, 0.0f), 1, 1000);
    body->addComponent<PlayerAudio>()->hideout = hideoutSound;

    SceneObject* hud = make("HUD");
    ui = hud->addComponent<UIManager>();
    ui->inGameUI = make("InGameUI", hud);
    ui->mobileControl = make("MobileControl", hud);
    ui->mapView = make("MapView", hud);
    ui->hideBtn = hidden("HideBtn", hud);
    ui->revealBtn = hidden("RevealBtn", hud);

    wardrobe = make("Wardrobe");
    wardrobe->transform().setPosition({5, 0, 0});
    SceneObject* volume = make("Volume", wardrobe);
    volume->setTag(tags::kHideout);
    volume->transform().setPosition({1, 1, 0});
    auto* box = volume->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 2, 4};
    hideout = wardrobe->addComponent<HideoutScript>();
    leaf = &make("Leaf", wardrobe)->transform();
  }

  void TearDown() override {
    Input::reset();
    AudioSystem::instance().clear();
    WorldTest::TearDown();
  }

  SceneObject* hidden(const char* name, SceneObject* parent) {
    SceneObject* o = make(name, parent);
    o->setActive(false);
    return o;
  }

  /// A route under the wardrobe; the wardrobe's leaf swings where a waypoint says so.
  Transform* route(const std::string& name, std::initializer_list<Waypoint> points) {
    SceneObject* r = make(name, wardrobe);
    int i = 0;
    for (const Waypoint& w : points) {
      SceneObject* o = make(name + std::to_string(i++), r);
      o->transform().setPosition(w.position);
      o->transform().setEulerAngles({0, w.yaw, 0});
      auto* p = o->addComponent<HideoutPoint>();
      p->timeToPos = w.timeToPos;
      if (w.leaf != 0) {
        p->hasCorrespondingDoor = true;
        p->correspondingDoor = leaf;
        p->isPositiveTurn = w.leaf > 0;
        p->isOpening = w.opening;
        p->limitOpenRotation = w.limit;
      }
    }
    return &r->transform();
  }

  Transform* waypoint(Transform* r, int index) { return r->child(index); }

  void tick(int frames = 1) { step(frames, kTick); }
  Vec3 cameraPosition() const { return head->position(); }
  float playerYaw() const { return body->transform().eulerAngles().y; }
};

}  // namespace nw::game::test
