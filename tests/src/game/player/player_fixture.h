#pragma once
// A small building for the player's tests: a flat walkable floor, the player (body with its navigation
// agent, movement, look control and sounds; a head with its falling-body parts, the sight target tagged
// "PlayerHead" beside it and the trigger sensor) and the boosters. Frames of 1/16 s make a full-speed step
// exactly 0.25 m, so strides fall on whole frames.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/settings.h"
#include "src/common/scene_tags.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/mouse_look.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "support/world_fixture.h"

namespace nw::game::test {

/// A clip of `seconds` of silence at 1 kHz.
inline std::shared_ptr<AudioClip> silentClip(const std::string& name, float seconds) {
  return AudioClip::create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f), 1, 1000);
}

class PlayerTest : public nw::test::WorldTest {
 protected:
  static constexpr float kTick = 1.0f / 16.0f;  // s; 0.25 m at full speed

  SceneObject* body = nullptr;
  NavAgent* agent = nullptr;
  PlayerMovement* movement = nullptr;
  MouseLook* look = nullptr;
  Transform* head = nullptr;
  Rigidbody* headBody = nullptr;
  BoxCollider* headBox = nullptr;
  SceneObject* view = nullptr;
  SceneObject* sensor = nullptr;
  PlayerTriggers* triggers = nullptr;
  PlayerAudio* audio = nullptr;
  AudioSource* footLeft = nullptr;
  AudioSource* footRight = nullptr;
  PlayerBoosters* boosters = nullptr;
  std::shared_ptr<AudioClip> stepA = silentClip("stepA", 0.1f);
  std::shared_ptr<AudioClip> stepB = silentClip("stepB", 0.1f);

  static constexpr Vec3 kHeadRest{0, 1.6f, 0};

  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    Input::reset();
    registerInputComponents();
    Screen::reset();
    NavMesh::get().setCacheDirectory("");
    World::get().addSystem(&AudioSystem::instance());
    AudioSystem::instance().clear();

    SceneObject* floor = make("Floor");
    floor->transform().setPosition({0, -0.1f, 0});
    floor->addComponent<NavSurface>()->size = {60, 0.2f, 60};

    body = make("Player");
    body->setTag(tags::kPlayer);
    body->addComponent<Rigidbody>()->isKinematic = true;
    agent = body->addComponent<NavAgent>();
    look = body->addComponent<MouseLook>();

    SceneObject* headObj = make("Head", body);
    head = &headObj->transform();
    head->setLocalPosition(kHeadRest);
    headBody = headObj->addComponent<Rigidbody>();
    headBody->isKinematic = true;
    headBody->useGravity = false;
    SceneObject* skull = make("Skull", headObj);
    headBox = skull->addComponent<BoxCollider>();
    headBox->size = {0.3f, 0.3f, 0.3f};
    headBox->setEnabled(false);
    // What a monster sees: beside the head, so that the head falls with the camera when Die() switches it
    // off.
    view = make("SightTarget", body);
    view->setTag(tags::kPlayerHead);

    sensor = make("Triggers", body);
    auto* sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    sensorBox->size = {0.5f, 1.8f, 0.5f};
    sensorBox->center = {0, 0.9f, 0};
    triggers = sensor->addComponent<PlayerTriggers>();

    footLeft = make("FootLeft", body)->addComponent<AudioSource>();
    footRight = make("FootRight", body)->addComponent<AudioSource>();

    // Movement wakes after the head is in place, as in the scene file.
    movement = body->addComponent<PlayerMovement>();
    movement->head = head;
    audio = body->addComponent<PlayerAudio>();
    audio->footLeft = footLeft;
    audio->footRight = footRight;
    audio->footstepsNormal = {stepA, stepB};

    SceneObject* manager = make("Boosters");
    boosters = manager->addComponent<PlayerBoosters>();
    for (int i = 0; i < 4; ++i) *boosters->kind(i).timerMax = 2.0f;
  }

  void TearDown() override {
    Input::reset();
    AudioSystem::instance().clear();
    WorldTest::TearDown();
  }

  void tick(int frames = 1) { step(frames, kTick); }
  void push(float horizontal, float vertical) {
    Input::setAxisOverride("Horizontal", horizontal);
    Input::setAxisOverride("Vertical", vertical);
  }
  void letGo() { push(0, 0); }

  /// A monster standing `away` metres from the player, listening for loud steps.
  MonsterMind* listeningMonster(float away = 2, float hearing = 100) {
    SceneObject* o = make("Monster");
    o->transform().setPosition({away, 0, 0});
    auto* mind = o->addComponent<MonsterMind>();
    mind->noticeSoundDistance = hearing;
    mind->player = &body->transform();
    audio->SubscribeMonsterEars(mind);
    return mind;
  }

  Vec3 headOffset() const { return head->localPosition() - kHeadRest; }
};

}  // namespace nw::game::test
