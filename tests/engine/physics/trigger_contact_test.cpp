/*
 * Moves a kinematic player with a child sensor among static colliders and compares the enter and
 * exit callbacks with an exact, ordered list. Recorder components append to one shared log, which
 * SetUp clears. Tests place the player first and then run a fixed step, since contacts are worked
 * out in steps and not when a transform changes. The later tests cover solid movers, stopped time,
 * static placement, volumes switched on in bulk and copied objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// Shared by the recorders of all objects, so it also shows the order in which the two sides of a
// contact are told: the sensor first, then the volume.
std::vector<std::string> gLog;

class Recorder : public Behaviour {
 public:
  // Makes the first enter callback deactivate its own object, to test a contact list that changes
  // while it is being reported.
  bool switchOffOnEnter = false;
  void onTriggerEnter(Collider& other) override {
    gLog.push_back(gameObject().name() + " enter " + other.gameObject().name());
    // Comes after the log entry, so the enter that caused the switch-off is still recorded.
    if (switchOffOnEnter) gameObject().setActive(false);
  }
  void onTriggerExit(Collider& other) override {
    gLog.push_back(gameObject().name() + " exit " + other.gameObject().name());
  }
};

// Two static trigger volumes that overlap each other (Door spans x -1..1, Key 0.5..2.5), a static wall far
// off, and the player: a kinematic body whose trigger sensor is a child object, as in the level.
class TriggerContactTest : public test::WorldTest {
 public:
  SceneObject* door = nullptr;
  SceneObject* key = nullptr;
  SceneObject* player = nullptr;
  SceneObject* sensor = nullptr;
  BoxCollider* sensorBox = nullptr;
  Recorder* sensorRecorder = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    gLog.clear();
    door = volume("Door", {0, 0, 0}, {2, 2, 2});
    key = volume("Key", {1.5f, 0, 0}, {2, 2, 2});
    auto* wall = make("Wall");
    wall->transform().setPosition({0, 0, 20});
    wall->addComponent<BoxCollider>()->size = {10, 3, 1};
    // The wall is solid but has a recorder too: a contact is reported to both sides even when only
    // one of them is a trigger.
    wall->addComponent<Recorder>();
    player = make("Player");
    player->transform().setPosition({-10, 0, 0});
    player->addComponent<Rigidbody>()->isKinematic = true;
    sensor = make("Sensor", player);
    sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    sensorBox->size = {0.5f, 1.8f, 0.5f};
    sensorRecorder = sensor->addComponent<Recorder>();
    wake();
    // Places the static colliders before a test starts moving things. Door and Key already overlap
    // in this step, and the cases with an empty expected list show that it logs nothing.
    fixedStep();
  }

  SceneObject* volume(const char* name, Vec3 at, Vec3 size) {
    auto* o = make(name);
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    o->addComponent<Recorder>();
    return o;
  }
  // Moves the player; the sensor follows as its child. The sensor is 0.5 wide, so it covers x -
  // 0.25 to x + 0.25. Contacts change only at the next fixed step.
  void moveTo(float x, float z = 0) { player->transform().setPosition({x, 0, z}); }
  /// One frame that runs exactly one fixed step.
  void fixedStep() { step(1, Time::fixedDeltaTime); }
};

// One scripted walk and the whole log it must leave. The script gets the fixture as an argument
// because the table is built from lambdas that capture nothing.
struct TriggerCase {
  const char* name;
  std::function<void(TriggerContactTest&)> run;
  std::vector<std::string> expected;
};

TEST_F(TriggerContactTest, EventsFollowTheContacts) {
  const TriggerCase cases[] = {
      {"enter, stay, leave",
       [](TriggerContactTest& t) {
         t.moveTo(-0.5f);
         t.fixedStep();
         t.moveTo(-0.2f);
         t.fixedStep();
         t.fixedStep();
         t.moveTo(-10);
         t.fixedStep();
       },
       {"Sensor enter Door", "Door enter Sensor", "Sensor exit Door", "Door exit Sensor"}},
      {"walking through two overlapping volumes",
       [](TriggerContactTest& t) {
         // The sensor spans -0.25..0.25 (Door only), 0.55..1.05 (Door up to 1 and Key from 0.5),
         // 1.75..2.25 (Key only) and 4.75..5.25 (neither).
         for (float x : {0.0f, 0.8f, 2.0f, 5.0f}) {
           t.moveTo(x);
           t.fixedStep();
         }
       },
       {"Sensor enter Door", "Door enter Sensor", "Sensor enter Key", "Key enter Sensor", "Sensor exit Door",
        "Door exit Sensor", "Sensor exit Key", "Key exit Sensor"}},
      {"a volume entered and left between two steps",
       [](TriggerContactTest& t) {
         // No step sees this position, so the visit leaves no trace: volumes are tested where the
         // body stands at a step, not along its path.
         t.moveTo(0);
         t.moveTo(-10);
         t.fixedStep();
       },
       {}},
      {"two static volumes that overlap each other give nothing",
       [](TriggerContactTest& t) {
         t.fixedStep();
         t.fixedStep();
       },
       {}},
      {"the trigger sensor against a static wall",
       [](TriggerContactTest& t) {
         t.moveTo(0, 20);
         t.fixedStep();
         t.moveTo(-10);
         t.fixedStep();
       },
       {"Sensor enter Wall", "Wall enter Sensor", "Sensor exit Wall", "Wall exit Sensor"}},
      {"deactivated while inside, then activated again",
       [](TriggerContactTest& t) {
         t.moveTo(0);
         t.fixedStep();
         // Deactivation drops the contact without an exit on either side, and activation inside
         // the volume then counts as a new enter.
         t.player->setActive(false);
         t.fixedStep();
         t.fixedStep();
         t.player->setActive(true);
         t.fixedStep();
       },
       {"Sensor enter Door", "Door enter Sensor", "Sensor enter Door", "Door enter Sensor"}},
      {"a disabled collider touches nothing until it is enabled",
       [](TriggerContactTest& t) {
         t.sensorBox->setEnabled(false);
         t.moveTo(0);
         t.fixedStep();
         t.sensorBox->setEnabled(true);
         t.fixedStep();
         // Disabled while still inside: the contact ends silently, and moving away afterwards logs
         // no exit either.
         t.sensorBox->setEnabled(false);
         t.moveTo(-10);
         t.fixedStep();
       },
       {"Sensor enter Door", "Door enter Sensor"}},
      {"a volume destroyed while the player is inside",
       [](TriggerContactTest& t) {
         t.moveTo(-0.5f);
         t.fixedStep();
         // The door is gone before the next step, so the sensor gets no exit for it.
         World::get().destroy(t.door);
         t.fixedStep();
         t.moveTo(-10);
         t.fixedStep();
       },
       {"Sensor enter Door", "Door enter Sensor"}},
      {"a callback that switches its own object off ends its other contacts of that step",
       [](TriggerContactTest& t) {
         // The sensor's first enter switches it off, so Door is not told of the contact and Key is
         // not reported at all. The flag needs no reset, as the next case gets a new recorder.
         t.sensorRecorder->switchOffOnEnter = true;
         t.moveTo(0.8f);  // inside both volumes at once
         t.fixedStep();
         t.fixedStep();
       },
       {"Sensor enter Door"}},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each case first tears that world down and
    // builds a new one. The framework's own TearDown then pairs with the last SetUp.
    TearDown();
    SetUp();
    c.run(*this);
    EXPECT_EQ(gLog, c.expected);
  }
}

TEST_F(TriggerContactTest, SolidMoverCountsAgainstVolumesOnly) {
  // With a solid sensor a contact needs the other side to be a trigger: Door still reports, the
  // wall does not.
  sensorBox->isTrigger = false;
  moveTo(0);
  fixedStep();
  moveTo(0, 20);  // into the static wall: no trigger on either side
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor enter Door", "Door enter Sensor", "Sensor exit Door",
                                            "Door exit Sensor"}));
}

TEST_F(TriggerContactTest, NoStepsWhileTimeStandsStill) {
  Time::setTimeScale(0);
  moveTo(0);
  // Five frames pass, but at time scale 0 they run no fixed step, so the new position goes
  // unnoticed until time runs again.
  step(5, Time::fixedDeltaTime);
  EXPECT_TRUE(gLog.empty());
  Time::setTimeScale(1);
  fixedStep();
  // Enter for the sensor and for Door; at x = 0 the sensor ends at 0.25, short of Key at 0.5.
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(TriggerContactTest, StaticVolumesAreTurnedBoxesPlacedUntilSynced) {
  // A long thin volume turned 90 degrees about y lies along z: the sensor at x = 3 is outside it even though
  // the unturned box would reach there.
  auto* beam = volume("Beam", {0, 0, 5}, {8, 1, 1});
  beam->transform().setEulerAngles({0, 90, 0});  // before the next step: still placed there
  moveTo(3, 5);
  fixedStep();
  EXPECT_TRUE(gLog.empty());
  // The turned beam covers z 1..9 and x -0.5..0.5, so z = 7.5 is inside it. Unturned it would
  // cover only z 4.5..5.5.
  moveTo(0, 7.5f);
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor enter Beam", "Beam enter Sensor"}));
  gLog.clear();
  beam->transform().setPosition({0, 0, 50});
  fixedStep();
  EXPECT_TRUE(gLog.empty()) << "a static collider stays where it was placed";
  // Static colliders take up a changed transform only through this call; the step after it then
  // finds the contact gone and reports the exits.
  Physics::syncTransforms();
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor exit Beam", "Beam exit Sensor"}));
}

// Static volumes wait for the next step and then meet the moving colliders only, among them one that stood
// still long enough for Bullet to set it aside; a level's worth switched on at once is built in one pass.
TEST_F(TriggerContactTest, VolumesSwitchedOnAroundAPlayerWhoStoodStillAreEntered) {
  moveTo(0, -20);
  for (int i = 0; i < 5; ++i) fixedStep();
  auto* late = volume("Late", {0, 0, -20}, {2, 2, 2});
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor enter Late", "Late enter Sensor"}));
  gLog.clear();
  auto* crowd = make("Crowd");
  // With the parent inactive, the children are set up without entering the world, and
  // setActive(true) below brings in all 200 at once.
  crowd->setActive(false);
  for (int i = 0; i < 200; ++i) {
    auto* o = make("Crowd" + std::to_string(i), crowd);
    o->transform().setPosition({0, 0, i < 100 ? -20.0f : -30.0f});
    o->addComponent<BoxCollider>()->isTrigger = true;
  }
  crowd->setActive(true);
  fixedStep();
  EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(),
                          [](const std::string& e) { return e.starts_with("Sensor enter"); }),
            100);
  // The hundred boxes at z = -20 and Late; the hundred at z = -30 are out of the sensor's reach.
  EXPECT_EQ(PhysicsWorld::get().contactCount(), 101u);
  gLog.clear();
  late->transform().setPosition({0, 0, 50});
  Physics::syncTransforms();
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor exit Late", "Late exit Sensor"}));
  gLog.clear();
  World::get().destroy(crowd);
  fixedStep();
  EXPECT_TRUE(gLog.empty()) << "removed volumes are left without a word";
  EXPECT_EQ(PhysicsWorld::get().contactCount(), 0u);
  // The other half of the crowd stood here, so a volume left behind by the destroy would now log
  // an enter.
  moveTo(0, -30);
  fixedStep();
  EXPECT_TRUE(gLog.empty());
}

TEST_F(TriggerContactTest, InstantiatedCopiesCarryTheirColliderAndBody) {
  registerPhysicsComponents();
  auto* spot = make("Spot");
  spot->transform().setPosition({0, 0, -30});
  auto* box = spot->addComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {3, 1, 3};
  box->center = {0, 0.5f, 0};
  SceneObject* copy = World::get().instantiate(*spot);
  ASSERT_NE(copy, nullptr);
  copy->transform().setPosition({0, 0, -40});
  auto* cart = make("Cart");
  auto* cartBody = cart->addComponent<Rigidbody>();
  // Both flags are set against the defaults, so a copy that merely received a new Rigidbody would
  // fail the checks below.
  cartBody->isKinematic = true;
  cartBody->useGravity = false;
  SceneObject* cartCopy = World::get().instantiate(*cart);
  ASSERT_NE(cartCopy, nullptr);
  EXPECT_TRUE(cartCopy->getComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(cartCopy->getComponent<Rigidbody>()->useGravity);
  const BoxCollider* copied = copy->getComponent<BoxCollider>();
  EXPECT_TRUE(copied->isTrigger);
  EXPECT_EQ(copied->size, box->size);
  EXPECT_EQ(copied->center, box->center);
  // The copy's box covers x -1.5..1.5 and z -41.5..-38.5, and the sensor fits inside that corner.
  // The original ends at z = -31.5. The copy keeps the name Spot and has no recorder, hence a
  // single log line.
  moveTo(1.2f, -41.2f);  // inside the copy's box only
  fixedStep();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor enter Spot"}));
  EXPECT_EQ(PhysicsWorld::get().contactCount(), 1u);
}

}  // namespace
}  // namespace nw
