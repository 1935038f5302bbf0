/*
 * Tests how scene objects relate to each other: parenting and transforms, lookup by type, tag,
 * name and path, copying with references, messages by name, and engine systems added while a frame
 * is running. Holder is the probe component, with plain fields, two kinds of reference and a
 * message handler that records what it hears. The fixture registers its type before each test body
 * runs. Objects are made first and then woken where a test depends on enabled components or
 * registered handlers.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_types.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

class Holder : public Behaviour {
 public:
  NW_COMPONENT(Holder)
  int count = 0;
  std::string label;
  Ref<SceneObject> target;
  Ref<Holder> peer;
  std::string received;
  // Lists the fields that take part in copying, each under a name. The received text is left out,
  // as it is only a record of what the handler heard.
  template <class V>
  void reflect(V& v) {
    v("count", count);
    v("label", label);
    v("target", target);
    v("peer", peer);
  }
  void awake() override {
    // The handler exists only once awake has run, so a test that sends messages must wake the
    // world first.
    registerMessage("Hear", [this](const std::string& t) { received = t; });
  }
};

class HierarchyTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    registerComponentType<Holder>("Holder");
  }
};

TEST_F(HierarchyTest, TransformKeepsWorldOrLocalOnReparent) {
  auto* parent = make("parent");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  auto* child = make("child");
  child->transform().setPosition({10, 0, 5});
  child->transform().setParent(&parent->transform(), true);
  // The child lies 5 along world +Z from the parent. Yaw 90 turns local +Z into +X and local -X
  // into +Z, so that offset becomes -5 on the parent's x axis.
  Vec3 local = child->transform().localPosition();
  EXPECT_NEAR(local.x, -5, 1e-4);
  EXPECT_NEAR(local.z, 0, 1e-4);
  EXPECT_NEAR(child->transform().position().z, 5, 1e-4);
  auto* other = make("other");
  other->transform().setLocalPosition({0, 0, 1});
  other->transform().setParent(&parent->transform(), false);
  Vec3 p = other->transform().position();  // yaw 90 turns +Z into +X
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().y, 0, 1e-3) << "world rotation stays too";
  // Keeping world yaw 0 under a parent at yaw 90 needs a local yaw of -90, which reads back as
  // 270.
  EXPECT_NEAR(child->transform().localEulerAngles().y, 270, 1e-3);
  EXPECT_NEAR(other->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(HierarchyTest, FindByTypeTagNameAndPath) {
  auto* root = make("Building");
  auto* floor = make("Floor1", root);
  auto* door = make("Door", floor);
  door->setTag("Door");
  auto* h = door->addComponent<Holder>();
  auto* hidden = make("Hidden", root);
  hidden->addComponent<Holder>();
  hidden->setActive(false);
  wake();
  EXPECT_EQ(world().findObjectOfType<Holder>(), h);
  EXPECT_EQ(world().findObjectsOfType<Holder>().size(), 1u) << "inactive objects are not found";
  EXPECT_EQ(world().findWithTag("Door"), door);
  EXPECT_EQ(world().find("Door"), door);
  EXPECT_EQ(world().find("Building/Floor1/Door"), door);
  EXPECT_EQ(root->findChild("Floor1/Door"), door);
  EXPECT_EQ(root->findChild("Hidden"), hidden) << "children are found by name even when inactive";
  EXPECT_EQ(root->findDescendant("Door"), door) << "at any depth";
  EXPECT_EQ(root->findDescendant("Hidden"), hidden);
  EXPECT_EQ(root->findDescendant("Building"), nullptr) << "the object itself is not among its descendants";
  EXPECT_EQ(root->getComponentInChildren<Holder>(), h);
  // Passing true includes inactive objects, so the Holder on Hidden is counted along with the one
  // on Door.
  EXPECT_EQ(root->getComponentsInChildren<Holder>(true).size(), 2u);
  // Knob has no Holder of its own, so the search climbs to Door.
  EXPECT_EQ(make("Knob", door)->getComponentInParent<Holder>(), h);
  EXPECT_EQ(door->path(), "Building/Floor1/Door");
  EXPECT_EQ(world().find("Nothing"), nullptr);
}

TEST_F(HierarchyTest, FindingByTypeIntoABufferEmptiesItFirstAndKeepsItsStorage) {
  auto* a = make("A")->addComponent<Holder>();
  auto* kept = make("Kept");
  auto* b = kept->addComponent<Holder>();
  make("Hidden")->addComponent<Holder>()->gameObject().setActive(false);
  wake();
  world().dontDestroyOnLoad(kept);
  // Ten stale null entries show that the buffer is emptied and not appended to. Reserving before
  // the address is taken leaves room for the results, so a changed address would mean the storage
  // was replaced.
  std::vector<Holder*> found(10, nullptr);
  found.reserve(16);
  const Holder* const* storage = found.data();
  world().findObjectsOfType(found);
  EXPECT_EQ(found, (std::vector<Holder*>{a, b})) << "the scene's, then the persistent ones; not the inactive";
  EXPECT_EQ(found.data(), storage);
}

TEST_F(HierarchyTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  auto* outside = make("Outside");
  auto* tmpl = make("Monster");
  tmpl->transform().setPosition({1, 2, 3});
  auto* eye = make("Eye", tmpl);
  auto* h = tmpl->addComponent<Holder>();
  // The references cover three cases: target points to a child within the template, peer points
  // back to the component itself, and h2's target points outside the copied tree.
  h->count = 7;
  h->label = "grim";
  h->target = eye;
  h->peer = h;
  auto* h2 = eye->addComponent<Holder>();
  h2->target = outside;
  wake();

  SceneObject* copy = world().instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  auto* ch = copy->getComponent<Holder>();
  EXPECT_EQ(ch->count, 7);
  EXPECT_EQ(ch->label, "grim");
  EXPECT_EQ(ch->target.get(), copy->findChild("Eye")) << "a reference inside the copy points into the copy";
  EXPECT_EQ(ch->peer.get(), ch);
  EXPECT_EQ(copy->findChild("Eye")->getComponent<Holder>()->target.get(), outside) << "outside refs stay";
  EXPECT_NEAR(copy->transform().position().y, 2, 1e-5);

  auto* parent = make("Spawn");
  parent->transform().setPosition({100, 0, 0});
  SceneObject* child = world().instantiate(*eye, &parent->transform());
  EXPECT_EQ(child->parent(), parent);
  // Under a new parent the copy keeps its local position, so its world x is the parent's 100 plus
  // the local x of the original.
  EXPECT_NEAR(child->transform().position().x, 100 + eye->transform().localPosition().x, 1e-4);
}

TEST_F(HierarchyTest, MessagesByNameArriveNextFrame) {
  auto* o = make("AdBridge");
  auto* h = o->addComponent<Holder>();
  wake();
  // sendMessage only queues, hence the empty text until the step. deliverMessage acts at once and
  // returns false when either the object or the handler name is not found.
  world().sendMessage("AdBridge", "Hear", "Reward");
  EXPECT_EQ(h->received, "");
  step();
  EXPECT_EQ(h->received, "Reward");
  EXPECT_FALSE(world().deliverMessage("AdBridge", "Unknown", "x"));
  EXPECT_FALSE(world().deliverMessage("Nobody", "Hear", "x"));
}

TEST_F(HierarchyTest, ASystemMadeDuringASystemPassJoinsIt) {
  struct Counting : EngineSystem {
    int frames = 0;
    void beginFrame() override { ++frames; }
  };
  struct Spawning : EngineSystem {
    // The spawner owns the systems while the world is handed raw pointers, so they must be removed
    // from the world before this list goes away.
    std::vector<std::unique_ptr<Counting>> made;
    void beginFrame() override {
      for (int i = 0; i < 8; ++i) {  // enough to move the system list in memory
        made.push_back(std::make_unique<Counting>());
        World::get().addSystem(made.back().get());
      }
      // The spawner leaves the list from inside its own call. If it ran again in the second step,
      // it would add eight more systems whose count is 1, and the check for 2 would fail.
      World::get().removeSystem(this);
    }
  } spawner;
  world().addSystem(&spawner);
  step();
  ASSERT_EQ(spawner.made.size(), 8u);
  for (auto& c : spawner.made) EXPECT_EQ(c->frames, 1) << "called in the pass that made it";
  step();
  for (auto& c : spawner.made) EXPECT_EQ(c->frames, 2);
  for (auto& c : spawner.made) world().removeSystem(c.get());
}

}  // namespace
}  // namespace nw
