#pragma once
// The player's small building with a monster in it: the sight target tagged "PlayerHead" made solid and
// visible (a 0.3 m box at eye height, the player's first renderer), and a monster standing `kMonsterAt`
// looking along +z: its agent, its brain switched off until a test enables it, its eyes (a camera and
// MonsterVision at 1.6 m) and its trigger volume (MonsterTriggers, on the ignore-ray-cast layer). Rays pass
// through trigger volumes, as the project sets it.

#include "app/runner/engine_setup.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_triggers.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/world/door_script.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game::test {

class MonsterTest : public PlayerTest {
 protected:
  static constexpr Vec3 kMonsterAt{0, 0, -6};

  SceneObject* monster = nullptr;
  NavAgent* monsterAgent = nullptr;
  MonsterMind* mind = nullptr;
  Camera* eyes = nullptr;
  MonsterVision* vision = nullptr;
  BoxCollider* monsterVolume = nullptr;
  MonsterTriggers* monsterTriggers = nullptr;

  void SetUp() override {
    PlayerTest::SetUp();
    runner::applyProjectSettings();
    view->transform().setLocalPosition({0, 1.6f, 0});
    view->addComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    auto* viewBody = view->addComponent<Rigidbody>();
    viewBody->isKinematic = true;
    viewBody->useGravity = false;
    view->addComponent<MeshRenderer>()->size = {0.3f, 0.3f, 0.3f};

    monster = make("Monster");
    monster->transform().setPosition(kMonsterAt);
    monsterAgent = monster->addComponent<NavAgent>();
    mind = monster->addComponent<MonsterMind>();
    mind->setEnabled(false);
    SceneObject* eye = make("Eyes", monster);
    eye->transform().setLocalPosition({0, 1.6f, 0});
    eyes = eye->addComponent<Camera>();
    eyes->fieldOfView = 70;
    eyes->aspect = 1.5f;
    eyes->nearClipPlane = 0.1f;
    eyes->farClipPlane = 40;
    vision = eye->addComponent<MonsterVision>();
    SceneObject* volume = make("Volume", monster);
    volume->setLayer(Physics::kIgnoreRaycastLayer);
    monsterVolume = volume->addComponent<BoxCollider>();
    monsterVolume->isTrigger = true;
    monsterVolume->size = {0.8f, 1.8f, 0.8f};
    monsterVolume->center = {0, 0.9f, 0};
    auto* volumeBody = volume->addComponent<Rigidbody>();
    volumeBody->isKinematic = true;
    volumeBody->useGravity = false;
    monsterTriggers = volume->addComponent<MonsterTriggers>();
  }
  void TearDown() override {
    PlayerTest::TearDown();
    Physics::queriesHitTriggers = true;
  }

  /// A solid box of `size` centred at `at`.
  SceneObject* wall(const Vec3& at, const Vec3& size, const std::string& name = "Wall") {
    SceneObject* o = make(name);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  /// A trigger volume tagged `tag` of `size` centred at `at` (on the default layer unless `layer`).
  BoxCollider* volume(const std::string& tag, const Vec3& at, const Vec3& size, SceneObject* parent = nullptr,
                      int layer = 0) {
    SceneObject* o = make(tag, parent);
    o->setTag(tag);
    o->setLayer(layer);
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
  }
  /// A one-leaf door across x at `z`: its "Door" volume with the DoorScript, a solid 2 m leaf hinged at
  /// x = -1 that swings into +z, and "DoorIn" (room side, +z) and "DoorOut" (corridor side, -z) volumes as
  /// its direct children.
  DoorScript* door(float z, const std::string& name = "Door") {
    BoxCollider* frame = volume("Door", {0, 1, z}, {2, 2, 3});
    frame->gameObject().setName(name);
    SceneObject* leaf = make(name + "Leaf", &frame->gameObject());
    leaf->transform().setPosition({-1, 1, z});
    leaf->addComponent<AudioSource>();
    SceneObject* panel = make(name + "Panel", leaf);
    panel->transform().setLocalPosition({1, 0, 0});
    panel->addComponent<BoxCollider>()->size = {2, 2, 0.1f};
    volume("DoorIn", {0, 1, z + 0.75f}, {2, 2, 0.5f}, &frame->gameObject());
    volume("DoorOut", {0, 1, z - 0.75f}, {2, 2, 0.5f}, &frame->gameObject());
    auto* script = frame->gameObject().addComponent<DoorScript>();
    script->doorPositive = &leaf->transform();
    return script;
  }
  BoxCollider* inner(DoorScript* d, const char* tag) {
    for (const auto& child : d->gameObject().children())
      if (child->compareTag(tag)) return child->getComponent<BoxCollider>();
    return nullptr;
  }
};

}  // namespace nw::game::test
