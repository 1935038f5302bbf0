/*
 * Pins down the order in which the world calls component hooks, and when references to destroyed
 * objects turn empty. Recorder components append their id and hook name to one shared list. Each
 * table scenario drives the world through a few steps, and the whole list is then compared with
 * the expected one, so an extra call fails as surely as a missing one. The reference tests at the
 * end check the same end-of-frame timing through Ref handles, for destroyed objects and for scene
 * loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace nw {
namespace {

// Shared by the recorders of every test in this file and not emptied by them. A test that reads it
// must clear it first.
std::vector<std::string> events;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string name = "?") : id(std::move(name)) {}
  std::string id;
  // Optional callbacks let a scenario act from inside a hook. They run after the hook has been
  // logged, so whatever they cause appears later in the list.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  void awake() override { events.push_back(id + ":awake"); }
  void onEnable() override { events.push_back(id + ":enable"); }
  void start() override {
    events.push_back(id + ":start");
    if (onStart) onStart(*this);
  }
  void update() override {
    events.push_back(id + ":update");
    if (onUpdate) onUpdate(*this);
  }
  void onDisable() override { events.push_back(id + ":disable"); }
  void onDestroy() override { events.push_back(id + ":destroy"); }
};

class Manager : public Recorder {
 public:
  using Recorder::Recorder;
  // Lower values wake earlier: with -100 the manager wakes before A, although A was made first.
  int wakeOrder() const override { return -100; }
};

// Declared ahead because the fixture takes Scenario as its parameter type while Scenario's run
// function takes the fixture.
struct Scenario;

// The using lines make the base fixture's helpers public, since the scenario lambdas call them
// from outside the class.
class LifecycleTest : public test::WorldTest, public ::testing::WithParamInterface<Scenario> {
 public:
  using WorldTest::make;
  using WorldTest::step;
  using WorldTest::wake;
  using WorldTest::world;
  // The object name is what world lookups use, while the id is what shows up in the event list.
  Recorder* rec(const std::string& objName, const std::string& id, SceneObject* parent = nullptr) {
    return make(objName, parent)->addComponent<Recorder>(id);
  }
};

struct Scenario {
  const char* name;
  std::function<void(LifecycleTest&, World&)> run;
  std::vector<std::string> expected;
};

class LifecycleTable : public LifecycleTest {};

const Scenario kScenarios[] = {
    {"LoadWakesAllThenStartsBeforeUpdate",
     [](LifecycleTest& lt, World&) {
       // Awake and enable come as a pair for each component, but no start runs until both have
       // woken, and no update until both have started.
       lt.rec("a", "A");
       lt.rec("b", "B");
       lt.wake();
       lt.step();
     },
     {"A:awake", "A:enable", "B:awake", "B:enable", "A:start", "B:start", "A:update", "B:update"}},
    {"WakePriorityPutsTheManagerFirst",
     [](LifecycleTest& lt, World&) {
       lt.rec("a", "A");
       lt.make("m")->addComponent<Manager>("M");
       lt.rec("b", "B");
       lt.wake();
     },
     {"M:awake", "M:enable", "A:awake", "A:enable", "B:awake", "B:enable"}},
    {"InactiveObjectDoesNotWake",
     [](LifecycleTest& lt, World&) {
       // Expects no events at all: an inactive object holds back even awake.
       auto* r = lt.rec("a", "A");
       r->gameObject().setActive(false);
       lt.wake();
       lt.step();
     },
     {}},
    {"LateEnableWakesStartsBeforeNextUpdate",
     [](LifecycleTest& lt, World&) {
       // Unlike an inactive object, a disabled component on an active object still gets awake.
       // Enable, start and update wait until it is switched on.
       auto* r = lt.rec("a", "A");
       r->setEnabled(false);
       lt.wake();
       lt.step();
       events.push_back("--");
       r->setEnabled(true);
       lt.step();
     },
     {"A:awake", "--", "A:enable", "A:start", "A:update"}},
    {"DeactivateAndReactivate",
     [](LifecycleTest& lt, World&) {
       // Deactivating the parent disables the component on its child. Coming back calls enable
       // again but neither awake nor start, which run once.
       auto* parent = lt.make("p");
       auto* r = lt.rec("a", "A", parent);
       lt.wake();
       lt.step();
       parent->setActive(false);
       lt.step();
       events.push_back("--");
       parent->setActive(true);
       lt.step();
       EXPECT_TRUE(r->isActiveAndEnabled());
     },
     {"A:awake", "A:enable", "A:start", "A:update", "A:disable", "--", "A:enable", "A:update"}},
    {"DestroyInUpdateIsDeferredToEndOfFrame",
     [](LifecycleTest& lt, World& w) {
       // A asks for its own destruction in its update, yet B still updates in that frame before
       // A's disable and destroy. The second step then updates only B.
       auto* a = lt.rec("a", "A");
       lt.rec("b", "B");
       a->onUpdate = [&w](Recorder& self) { w.destroy(&self.gameObject()); };
       lt.wake();
       lt.step(2);
     },
     {"A:awake", "A:enable", "B:awake", "B:enable", "A:start", "B:start", "A:update", "B:update", "A:disable",
      "A:destroy", "B:update"}},
    {"ObjectMadeDuringUpdateStartsNextFrame",
     [](LifecycleTest& lt, World&) {
       // C wakes inside A's first update but gets no update in that frame. Its start comes before
       // its first update in the second.
       auto* a = lt.rec("a", "A");
       a->onUpdate = [&lt](Recorder& self) {
         self.onUpdate = nullptr;
         lt.rec("c", "C");
       };
       lt.wake();
       lt.step(2);
     },
     {"A:awake", "A:enable", "A:start", "A:update", "C:awake", "C:enable", "C:start", "A:update",
      "C:update"}},
    {"UnloadAllRunsTheHooksOfEverythingPersistentObjectsIncluded",
     [](LifecycleTest& lt, World& w) {
       lt.rec("a", "A");
       auto* kept = lt.rec("p", "P");
       lt.rec("d", "D")->setEnabled(false);
       lt.rec("i", "I")->gameObject().setActive(false);
       auto* gone = lt.rec("g", "G");
       lt.wake();
       w.dontDestroyOnLoad(&kept->gameObject());
       lt.step();
       // Drops the wake, start and update events so that the expected list holds only the
       // teardown.
       events.clear();
       w.destroy(&gone->gameObject());
       w.loadScene(0);
       w.unloadAll();
       EXPECT_EQ(w.find("a"), nullptr);
       EXPECT_EQ(w.find("p"), nullptr);
       EXPECT_TRUE(w.allRoots().empty());
     },
     {"G:disable", "G:destroy", "A:disable", "A:destroy", "D:destroy", "P:disable", "P:destroy"}},
    {"UnloadAllTakesWhatItsHooksMake",
     [](LifecycleTest& lt, World& w) {
       auto* a = lt.rec("a", "A");
       lt.wake();
       lt.step();
       events.clear();
       struct Maker : Recorder {
         using Recorder::Recorder;
         void onDestroy() override {
           // Logging first puts K:destroy ahead of the events of the object made next.
           Recorder::onDestroy();
           World::get().createObject("made")->addComponent<Recorder>("M");
         }
       };
       // The world is already awake, so K gets awake and enable at once. It never starts, because
       // no step follows.
       a->gameObject().addComponent<Maker>("K");
       // M comes into being during the teardown, so unloading has to go on until no roots are
       // left. M then gets its own disable and destroy.
       w.unloadAll();
       EXPECT_TRUE(w.allRoots().empty());
     },
     {"K:awake", "K:enable", "A:disable", "K:disable", "A:destroy", "K:destroy", "M:awake", "M:enable",
      "M:disable", "M:destroy"}},
    {"EnabledFromAStartStartsBeforeTheFirstUpdateAndSoOnEveryFrame",
     [](LifecycleTest& lt, World&) {
       auto* a = lt.rec("a", "A");
       auto* b = lt.rec("b", "B");
       auto* c = lt.rec("c", "C");
       b->setEnabled(false);
       c->setEnabled(false);
       // B is enabled while the starts are running and must still start in that frame, before A's
       // first update.
       a->onStart = [b](Recorder&) { b->setEnabled(true); };
       lt.wake();
       lt.step();
       // A later frame starts what is enabled then, with the start lists' storage of the first.
       c->setEnabled(true);
       lt.step();
     },
     {"A:awake", "A:enable", "B:awake", "C:awake", "A:start", "B:enable", "B:start", "A:update", "B:update",
      "C:enable", "C:start", "A:update", "B:update", "C:update"}},
    {"DisabledFromOnEnableNeverStarts",
     [](LifecycleTest& lt, World&) {
       // A is switched off after waking but before the first step, so its pending start is dropped
       // and no update follows.
       auto* a = lt.rec("a", "A");
       lt.wake();
       a->setEnabled(false);
       lt.step();
     },
     {"A:awake", "A:enable", "A:disable"}},
};

// GoogleTest finds this overload and prints a failing parameter by its name instead of its raw
// bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

TEST_P(LifecycleTable, Order) {
  events.clear();
  GetParam().run(*this, world());
  EXPECT_EQ(events, GetParam().expected);
}

// Uses the scenario name as the test's suffix. GoogleTest requires such names to be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTable, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class RefTest : public test::WorldTest {};

TEST_F(RefTest, ReadsEmptyAfterDestroyAtEndOfFrame) {
  auto* o = make("a");
  auto* r = o->addComponent<Recorder>();
  wake();
  Ref<SceneObject> obj(o);
  Ref<Recorder> comp(r);
  world().destroy(o);
  EXPECT_TRUE(obj) << "destroy waits for the end of the frame";
  step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  // An emptied reference still remembers that it once had a target.
  EXPECT_TRUE(obj.wasAssigned());
  // A new object in the freed slot is not mistaken for the old one.
  auto* fresh = make("b");
  EXPECT_FALSE(obj);
  EXPECT_EQ(Ref<SceneObject>(fresh).get(), fresh);
}

TEST_F(RefTest, ReadsEmptyAfterSceneLoadButPersistentSurvives) {
  world().setSceneCount(2);
  // The builder names its object after the scene index, so a lookup of scene0 or scene1 tells
  // which scene was built.
  world().setSceneBuilder([](int index, Scene&, std::string&) {
    World::get().createObject("scene" + std::to_string(index));
    return true;
  });
  // This load happens at once, whereas loadScene further down waits for the end of the frame.
  ASSERT_TRUE(world().loadSceneNow(0));
  Ref<SceneObject> inScene(world().find("scene0"));
  auto* keeper = make("keeper");
  world().dontDestroyOnLoad(keeper);
  Ref<SceneObject> kept(keeper);
  ASSERT_TRUE(inScene);
  world().loadScene(1);
  EXPECT_TRUE(inScene) << "the load happens at the end of the frame";
  step();
  EXPECT_FALSE(inScene);
  EXPECT_TRUE(kept);
  EXPECT_NE(world().find("scene1"), nullptr);
  EXPECT_EQ(world().find("keeper"), keeper);
  EXPECT_EQ(world().activeScene().buildIndex(), 1);
}

TEST_F(RefTest, LoadOfAnUnknownSceneKeepsTheCurrentOne) {
  world().setSceneCount(1);
  world().setSceneBuilder([](int, Scene&, std::string&) { return true; });
  // The capture has to exist before the step that handles the load. With a scene count of 1 only
  // index 0 is valid, so the request for 5 ends in the logged message.
  LogCapture log;
  world().loadScene(5);
  step();
  EXPECT_TRUE(log.contains("Scene 5 is not in the build list"));
}

}  // namespace
}  // namespace nw
