/*
 * Checks what a door does for its three callers, the player's press, a script's trigger and the
 * monster's action, and how the swing affects sound, rays and path finding. DoorTest wires a door
 * to its managers, messages, key and a recording audio backend, so a test gives a command and then
 * reads the clips started, the flags and the angle. DoorwayTest puts a one-leaf door between two
 * rooms and compares its angle with the paths found and with how far a walker gets. Frames must be
 * stepped before an angle can change, since a command by itself leaves the leaves where they are.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/settings.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/tutorial_manager.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/key_script.h"
#include "support/recording_audio.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

// Console line the tests count. A press on a door locked forever and the monster's action are
// expected to log none; a press on a merely locked door and a scripted opening log one.
constexpr const char* kDoorLog = "玩家触发碰撞!";

std::shared_ptr<AudioClip> clip(const std::string& name) {
  return AudioClip::create(name, std::vector<float>(5000, 0.0f), 1, 1000);  // 5 s of silence
}

/// A door of two leaves hinged at x = -1 and x = +1 across a doorway in the plane z = 0, each leaf a solid
/// 1 m box that swings into +z; the managers and prompts it calls; a key spot for it.
class DoorTest : public test::WorldTest {
 protected:
  // Also called by the tests that loop over cases, so it has to build everything from nothing. The
  // clips are fixture members made once, which lets nameOf recognise them after a rebuild.
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    auto backend = std::make_unique<test::RecordingBackend>();
    // The plain pointer is taken before the move hands the backend to the audio system; it serves
    // only until TearDown replaces the backend.
    audio = backend.get();
    AudioSystem::instance().setBackend(std::move(backend));
    world().addSystem(&AudioSystem::instance());

    SceneObject* game = make("Game");
    gm = game->addComponent<GameManager>();
    msgLocked = make("MsgDoorLocked");
    msgUnlocked = make("MsgDoorUnlocked");
    // The messages and the prompt start hidden, so finding one active later means that the door's
    // command showed it.
    msgLocked->setActive(false);
    msgUnlocked->setActive(false);
    gm->msgDoorLocked = msgLocked;
    gm->msgDoorUnlocked = msgUnlocked;
    auto* tutorial = make("Tutorial")->addComponent<TutorialManager>();
    prompt = make("TDoorLocked");
    prompt->setActive(false);
    tutorial->TDoorLocked = prompt;

    manager = make("Doors")->addComponent<DoorsManager>();
    manager->door_open = open;
    manager->door_close = close;
    manager->locked_door = lockedClip;
    manager->unlock_door = unlock;

    SceneObject* doorObj = make("Door");
    door = doorObj->addComponent<DoorScript>();
    // Each box reaches 1 m from its hinge towards the middle: from -1 to 0 and from 1 to 0, so the
    // closed leaves meet at x = 0.
    negLeaf = leaf("LeafNeg", doorObj, -1, 0.5f);
    posLeaf = leaf("LeafPos", doorObj, 1, -0.5f);
    door->doorNegative = &negLeaf->gameObject().transform();
    door->doorPositive = &posLeaf->gameObject().transform();
    key = make("KeySpot")->addComponent<KeyScript>();
  }
  // Undoes SetUp in an order that empties the audio system before its backend goes. The time scale
  // is global and the locked-door prompt sets it to 0, so it is put back here for whatever runs
  // next.
  void TearDown() override {
    AudioSystem::instance().clear();
    AudioSystem::instance().setBackend(nullptr);
    world().removeSystem(&AudioSystem::instance());
    Time::setTimeScale(1);
    WorldTest::TearDown();
  }

  /// A leaf with its sound and a solid box reaching `boxX` m along its local x from the hinge.
  AudioSource* leaf(const char* name, SceneObject* doorObj, float hingeX, float boxX) {
    SceneObject* o = make(name, doorObj);
    o->transform().setLocalPosition({hingeX, 0, 0});
    auto* box = o->addComponent<BoxCollider>();
    box->center = {boxX, 1, 0};
    box->size = {1, 2, 0.1f};
    return o->addComponent<AudioSource>();
  }

  /// Clips started since the last call, as "clip@leaf" in order.
  std::vector<std::string> started() {
    std::vector<std::string> out;
    for (const auto& s : audio->started)
      out.push_back(nameOf(s.clip) + "@" + (s.source == negLeaf ? "neg" : "pos"));
    audio->started.clear();
    return out;
  }
  // Compares clip pointers, not names. An unknown clip becomes "?", which makes the comparison
  // fail with a readable list.
  std::string nameOf(const AudioClip* c) const {
    if (c == open.get()) return "open";
    if (c == close.get()) return "close";
    if (c == lockedClip.get()) return "locked";
    if (c == unlock.get()) return "unlock";
    return "?";
  }
  // One sound command as started() reports it: the same clip on both leaves, the negative one
  // first.
  std::vector<std::string> twice(const std::string& clipName) {
    return {clipName + "@neg", clipName + "@pos"};
  }

  /// Runs `seconds` of game time in frames of 0.01 s.
  void swing(float seconds) { step(static_cast<int>(seconds * 100 + 0.5f), 0.01f); }

  test::RecordingBackend* audio = nullptr;
  std::shared_ptr<AudioClip> open = clip("door_open"), close = clip("door_close"),
                             lockedClip = clip("locked"), unlock = clip("unlock");
  GameManager* gm = nullptr;
  SceneObject* msgLocked = nullptr;
  SceneObject* msgUnlocked = nullptr;
  SceneObject* prompt = nullptr;
  DoorsManager* manager = nullptr;
  DoorScript* door = nullptr;
  AudioSource* negLeaf = nullptr;
  AudioSource* posLeaf = nullptr;
  KeyScript* key = nullptr;
};

TEST_F(DoorTest, RefusedPressesGiveTheLockedSoundPromptAndMessageAndLeaveTheDoorShut) {
  struct Case {
    const char* name;
    bool lockedForever, locked, keyTaken;
    int logged;  // console lines
  };
  // The second row shows that a taken key does not help against lockedForever, while the third is
  // refused just because the key is still in its place.
  const Case cases[] = {
      {"locked forever", true, false, false, 0},
      {"locked forever, even with its key taken", true, true, true, 0},
      {"locked, key not taken", false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp before the test body, so a case starts by taking down what
    // stands and building it again. The last case's fixture is left to gtest's own TearDown.
    TearDown();
    SetUp();
    wake();
    door->lockedForever = c.lockedForever;
    door->locked = c.locked;
    door->opensMe = key;
    if (c.keyTaken) key->PickUp();
    LogCapture log;
    door->PlayerTrigger();
    EXPECT_EQ(started(), twice("locked"));
    EXPECT_TRUE(prompt->activeSelf()) << "the locked-door prompt";
    EXPECT_TRUE(msgLocked->activeSelf());
    EXPECT_FALSE(msgUnlocked->activeSelf());
    EXPECT_EQ(log.count(kDoorLog), c.logged);
    // The total is compared too, so a console line with another text would also fail the case.
    EXPECT_EQ(log.lines.size(), static_cast<size_t>(c.logged));
    EXPECT_EQ(door->locked, c.locked);
    EXPECT_EQ(door->lockedForever, c.lockedForever);
    Time::setTimeScale(1);  // the prompt froze the game
    // With time running again, a swing started by mistake would show; while the game was frozen
    // the angle would stay 0 in any case.
    swing(1);
    EXPECT_FALSE(door->isOpened);
    EXPECT_FALSE(door->inProcess);
    EXPECT_EQ(door->openAngle(), 0);
  }
}

TEST_F(DoorTest, WithItsKeyTakenOnePressUnlocksAndOpensAndTheOpenSoundCutsTheUnlockSound) {
  wake();
  door->locked = true;
  door->opensMe = key;
  key->PickUp();
  LogCapture log;
  door->PlayerTrigger();
  // The order matters: both leaves start the unlock clip before either starts the open clip.
  std::vector<std::string> expected = twice("unlock");
  for (const auto& s : twice("open")) expected.push_back(s);
  EXPECT_EQ(started(), expected);
  // Both clips were started on the same source, yet only the later one may still be playing.
  EXPECT_EQ(audio->playing(negLeaf), std::vector<const AudioClip*>{open.get()});
  EXPECT_EQ(audio->playing(posLeaf), std::vector<const AudioClip*>{open.get()});
  EXPECT_FALSE(door->locked);
  EXPECT_TRUE(msgUnlocked->activeSelf());
  EXPECT_FALSE(msgLocked->activeSelf());
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(log.count(kDoorLog), 1);
  EXPECT_TRUE(door->isOpened);
  EXPECT_TRUE(door->inProcess);

  swing(1);
  // Hidden by hand after the door has finished opening, so the check below can tell whether the
  // second press shows the message again.
  msgUnlocked->setActive(false);
  door->PlayerTrigger();
  EXPECT_EQ(started(), twice("close")) << "an unlocked door is a plain door";
  EXPECT_FALSE(msgUnlocked->activeSelf());
  EXPECT_FALSE(door->isOpened);
}

TEST_F(DoorTest, ScriptedOpeningIgnoresTheLocksOnceAndTheLockStays) {
  wake();
  door->locked = true;
  door->opensMe = key;
  LogCapture log;
  door->Trigger();
  EXPECT_EQ(started(), twice("open"));
  EXPECT_TRUE(door->isOpened);
  // Trigger passes the lock without clearing it, which the key press further down depends on.
  EXPECT_TRUE(door->locked);
  EXPECT_EQ(log.count(kDoorLog), 1);
  // At 30 degrees the door is still in motion, so the second trigger must bring neither a sound
  // nor a log line.
  swing(0.3f);
  door->Trigger();
  EXPECT_TRUE(started().empty()) << "an opening door ignores the trigger";
  EXPECT_EQ(log.count(kDoorLog), 1);

  key->PickUp();
  // The door is open and locked, and its key is now taken. The press first clears the lock with
  // the unlock sound and then toggles the door, which here means closing it.
  door->PlayerTrigger();
  std::vector<std::string> expected = twice("unlock");
  for (const auto& s : twice("close")) expected.push_back(s);
  EXPECT_EQ(started(), expected) << "the lock check still runs, then the press closes the door";
  EXPECT_FALSE(door->locked);
  EXPECT_FALSE(door->isOpened);
}

TEST_F(DoorTest, TheMonstersActionOpensOrClosesWhatIsNotLockedAndReportsWhetherItIsPassable) {
  enum Start { Closed, Open, Opening };
  struct Case {
    const char* name;
    Start start;
    bool locked, lockedForever, toOpen;
    bool result;
    const char* clip;
    bool opened, moving;
  };
  // `result` tells whether the lock let the action through, not whether the door moved: asking for
  // the state it already has still returns true and plays the clip, but starts no motion. Either
  // lock refuses both directions and leaves the state as it was.
  const Case cases[] = {
      {"opens a closed door", Closed, false, false, true, true, "open", true, true},
      {"plays the open sound again at an open door", Open, false, false, true, true, "open", true, false},
      {"closes an open door", Open, false, false, false, true, "close", false, true},
      {"plays the close sound at a closed door", Closed, false, false, false, true, "close", false, false},
      {"turns an opening door back", Opening, false, false, false, true, "close", false, true},
      {"cannot open a locked door", Closed, true, false, true, false, "locked", false, false},
      {"cannot close a locked door either", Closed, true, false, false, false, "locked", false, false},
      {"cannot close an open door locked forever", Open, false, true, false, false, "locked", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    wake();
    if (c.start != Closed) {
      // The starting state is reached before the locks are set, so that a case can have a door
      // that is both open and locked.
      door->Trigger();
      swing(c.start == Open ? 1 : 0.3f);
    }
    const float angle = door->openAngle();
    door->locked = c.locked;
    door->lockedForever = c.lockedForever;
    door->opensMe = key;
    // Drops the opening sounds of the preparation, so that only the monster's action is compared.
    started();
    LogCapture log;
    EXPECT_EQ(door->BotTrigger(c.toOpen), c.result);
    EXPECT_EQ(started(), twice(c.clip));
    EXPECT_EQ(door->isOpened, c.opened);
    EXPECT_EQ(door->inProcess, c.moving);
    // No frame runs between the two readings, so BotTrigger may set a direction but must not move
    // the leaves itself, not even when it turns a half-open door back.
    EXPECT_EQ(door->openAngle(), angle) << "the leaves move from where they are";
    EXPECT_EQ(door->locked, c.locked);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(msgLocked->activeSelf()) << "the monster gets no message";
  }
}

TEST_F(DoorTest, TheLeavesBlockARayWhileClosedAndSwingOutOfItsWayWhenOpen) {
  wake();
  // The fixture gives the leaves only a collider and a sound, so a body found here was added after
  // wake() began. It must be kinematic because the script turns the leaf, not the physics.
  for (AudioSource* l : {negLeaf, posLeaf}) {
    Rigidbody* body = l->gameObject().getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << "the leaf gets a rigid body to carry its collider";
    EXPECT_TRUE(body->isKinematic);
  }
  // The ray runs at half the height of the leaves from z = -3 to z = 3, straight through the
  // doorway plane.
  auto blocked = [](float x) {
    std::optional<RaycastHit> hit = Physics::raycast({x, 1, -3}, {0, 0, 1}, 6);
    return hit.has_value();
  };
  step();
  EXPECT_TRUE(blocked(-0.3f));
  EXPECT_TRUE(blocked(0.3f));
  door->PlayerTrigger();
  swing(1);
  EXPECT_FALSE(blocked(-0.3f));
  EXPECT_FALSE(blocked(0.3f));
  // At 85 degrees the 1 m leaf covers only cos 85, about 0.09 m, along x. Its tip stands near x =
  // 0.91, so a ray at 0.96 still meets it while one at 0.3 passes.
  EXPECT_TRUE(blocked(0.96f)) << "the open leaf still stands by its hinge";
  door->PlayerTrigger();
  swing(1);
  EXPECT_TRUE(blocked(-0.3f));
  EXPECT_TRUE(blocked(0.3f));
}

/// Two rooms (x 0..4 and 4..8, z 0..4) split by a wall at x = 4 with a 1.2 m doorway around z = 2, closed
/// by a one-leaf door whose doorway (1.2 m deep, x 3.4..4.6) is a child of the door.
class DoorwayTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    NavMesh::get().setCacheDirectory("");
    surface({4, -0.1f, 2}, {8, 0.2f, 4}, NavGeometryKind::Walkable);
    // The blockers fill z 0 to 1.4 and z 2.6 to 4, which leaves the 1.2 m gap.
    surface({4, 1.25f, 0.7f}, {0.2f, 2.5f, 1.4f}, NavGeometryKind::Blocker);
    surface({4, 1.25f, 3.3f}, {0.2f, 2.5f, 1.4f}, NavGeometryKind::Blocker);
    SceneObject* doorObj = make("Door");
    doorObj->transform().setPosition({4, 0, 2});
    door = doorObj->addComponent<DoorScript>();
    SceneObject* leafObj = make("Leaf", doorObj);
    // Puts the hinge at z = 1.4, on the edge of the gap.
    leafObj->transform().setLocalPosition({0, 0, -0.6f});
    door->doorPositive = &leafObj->transform();
    SceneObject* way = make("Doorway", doorObj);
    doorway = way->addComponent<NavDoorway>();
    doorway->center = {0, 0.5f, 0};
    doorway->size = {1.2f, 2, 1.2f};
    // Starting from open makes the tests prove that the door closes its doorway on waking, and not
    // that it happened to be closed.
    doorway->setOpen(true);  // the door decides
    SceneObject* walker = make("Walker");
    walker->transform().setPosition({1, 0, 2});
    agent = walker->addComponent<NavAgent>();
  }
  void surface(Vec3 at, Vec3 size, NavGeometryKind kind) {
    SceneObject* o = make("Surface");
    o->transform().setPosition(at);
    auto* s = o->addComponent<NavSurface>();
    s->kind = kind;
    s->size = size;
  }
  // Asks for a path from the middle of one room to the middle of the other, which can only lead
  // through the doorway. Just the status is returned; the path itself is dropped.
  NavPathStatus pathAcross(NavDoorRule rule = NavDoorRule::StopAtClosed) {
    NavPath path;
    return NavMesh::get().findPath({1, 0, 2}, {7, 0, 2}, path, rule);
  }

  DoorScript* door = nullptr;
  NavDoorway* doorway = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(DoorwayTest, TheDoorwayIsClosedWhileTheDoorIsLessThanSixtyDegreesOpen) {
  wake();
  // No test sets this field; the door has to find the doorway among its children.
  EXPECT_EQ(door->doorway.get(), doorway) << "found below the door";
  EXPECT_FALSE(doorway->isOpen()) << "a closed door closes its doorway from the start";
  EXPECT_EQ(pathAcross(), NavPathStatus::Partial);
  EXPECT_EQ(pathAcross(NavDoorRule::CutAtClosed), NavPathStatus::Cut);
  // Read before the first swing and compared after the last, to show that switching the doorway
  // leaves the mesh as it is.
  const uint64_t version = NavMesh::get().version();

  door->PlayerTrigger();
  bool sawBlocked = false, sawClear = false;
  while (door->inProcess) {
    // Stepping before checking means that the frame in which the swing ends is checked as well.
    step(1, 0.01f);
    const bool blocked = door->openAngle() < DoorScript::kDoorwayClearAngle;
    ASSERT_EQ(doorway->isOpen(), !blocked) << "opening, at " << door->openAngle();
    EXPECT_EQ(pathAcross(), blocked ? NavPathStatus::Partial : NavPathStatus::Complete);
    EXPECT_EQ(pathAcross(NavDoorRule::CutAtClosed), blocked ? NavPathStatus::Cut : NavPathStatus::Complete);
    (blocked ? sawBlocked : sawClear) = true;
  }
  // Guards against a loop that passes without crossing the limit.
  EXPECT_TRUE(sawBlocked && sawClear);

  door->PlayerTrigger();
  while (door->inProcess) {
    step(1, 0.01f);
    ASSERT_EQ(doorway->isOpen(), door->openAngle() >= DoorScript::kDoorwayClearAngle)
        << "closing, at " << door->openAngle();
  }
  EXPECT_EQ(pathAcross(), NavPathStatus::Partial);
  EXPECT_EQ(NavMesh::get().version(), version) << "the swing rebuilt no tile";
}

TEST_F(DoorwayTest, AMonstersPathEndsInFrontOfTheClosedDoorAndGoesOnWhenItOpens) {
  agent->doorRule = NavDoorRule::CutAtClosed;
  agent->speed = 2;
  wake();
  step();
  // Arrives in front of the door and stops there: the path is over.
  ASSERT_TRUE(agent->setDestination({7, 0, 2}));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Cut);
  // The 2.4 m to the doorway take 1.2 s at speed 2, so the walker has long been standing when this
  // ends.
  runFor(3);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Cut);
  EXPECT_EQ(agent->cutAt(), doorway);
  // The doorway is 1.2 m deep around x = 4, so its near side is at 3.4, and the walker must end
  // there and not at the leaf.
  EXPECT_NEAR(agent->transform().position().x, 3.4f, 0.12f);

  // Opened by the monster while it walks up to it, the door lets the same path go on.
  agent->warp({1, 0, 2});
  ASSERT_TRUE(agent->setDestination({7, 0, 2}));
  // The destination is set while the door is still shut and is not set again. The door needs about
  // 0.6 s to reach 60 degrees, when the walker has come at most 1.2 m, to x = 2.2, so the way
  // clears before it reaches the cut.
  EXPECT_TRUE(door->BotTrigger(true));
  runFor(5);
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  EXPECT_GT(agent->transform().position().x, 6.5f);
}

TEST_F(DoorwayTest, AWalkerStopsAtTheClosedDoorAndGoesThroughOnceItIsOpen) {
  wake();
  step();
  ASSERT_TRUE(agent->setDestination({7, 0, 2}));
  runFor(4);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
  EXPECT_LT(agent->transform().position().x, 4);

  door->locked = true;
  door->Trigger();  // scripted: the lock does not keep the doorway shut
  runFor(1);
  // Unlike the monster's walk above, this walker had already stopped and lost its path, so it
  // needs a new destination once the door is open.
  ASSERT_TRUE(agent->setDestination({7, 0, 2}));
  runFor(4);
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  EXPECT_GT(agent->transform().position().x, 6.5f);
}

}  // namespace
}  // namespace nw::game
