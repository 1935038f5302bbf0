#include "engine/render/box_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/portal_visibility.h"
#include "engine/render/renderer.h"
#include "engine/render/vis_cell.h"
#include "engine/scene/world.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// Three rooms in a row along +z, 3 m high, the eye in A looking down +z: B (z 5..15) behind an open doorway,
// C (z 15..25) behind a shut one in B's far wall. Whatever the index leaves out must be what the cells'
// own test reads as hidden, however boxes came, went or moved after it was made.
class BoxIndexTest : public test::WorldTest {
 protected:
  Camera* eye = nullptr;
  VisPortal* bc = nullptr;
  PortalVisibility vis;
  BoxIndex index;

  void cell(const char* name, float z0, float z1, VisCell*& out) {
    out = make(name)->addComponent<VisCell>();
    out->center = {0, 1.5f, (z0 + z1) * 0.5f};
    out->size = {10, 3, z1 - z0};
  }
  VisPortal* portal(const char* name, VisCell* from, VisCell* to, float z, bool open) {
    auto* p = make(name)->addComponent<VisPortal>();
    p->center = {0, 1.05f, z};
    p->size = {2, 2.1f, 0};
    p->cellA = from;
    p->cellB = to;
    p->open = open;
    return p;
  }
  MeshRenderer* box(const char* name, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject* o = make(name, parent);
    o->transform().setLocalPosition(at);
    auto* r = o->addComponent<MeshRenderer>();
    r->size = {0.5f, 0.5f, 0.5f};
    return r;
  }
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject* head = make("Eye");
    head->transform().setPosition({0, 1.6f, 0});
    eye = head->addComponent<Camera>();
    eye->fieldOfView = 60;
    eye->aspect = 1;
    eye->nearClipPlane = 0.3f;
    eye->farClipPlane = 100;
    VisCell *a, *b, *c;
    cell("A", -5, 5, a);
    cell("B", 5, 15, b);
    cell("C", 15, 25, c);
    portal("AB", a, b, 5, true);
    bc = portal("BC", b, c, 15, false);
  }
  /// The renderers the index picks this frame.
  std::vector<const MeshRenderer*> picked() {
    EXPECT_TRUE(vis.update(*eye));
    const auto all = enabledMeshRenderers();
    std::vector<const MeshRenderer*> out;
    const std::vector<int>& slots = index.select(vis);
    EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
    for (int slot : slots) out.push_back(all[static_cast<size_t>(slot)].get());
    // Every box the cells' own test does not hide is among them.
    for (const Ref<MeshRenderer>& ref : all) {
      const MeshRenderer* r = ref.get();
      if (r && vis.test(r->bounds()) != PortalVisibility::Seen::Hidden) {
        EXPECT_TRUE(has(out, r)) << r->gameObject().name() << " left out";
      }
    }
    return out;
  }
  static bool has(const std::vector<const MeshRenderer*>& list, const MeshRenderer* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  }
};

TEST_F(BoxIndexTest, PicksTheBoxesOfSeenRoomsAndOfNoRoomAndLeavesTheRestOut) {
  MeshRenderer* inA = box("in A", {1, 1, 3});
  MeshRenderer* inB = box("in B", {0, 1, 10});
  MeshRenderer* inC = box("in C", {0, 1, 20});
  MeshRenderer* nowhere = box("in no room", {0, 1, 40});
  wake();
  auto list = picked();
  EXPECT_TRUE(has(list, inA));
  EXPECT_TRUE(has(list, inB));
  EXPECT_TRUE(has(list, nowhere));
  EXPECT_FALSE(has(list, inC)) << "C is behind a shut door";
  EXPECT_EQ(index.indexedCount(), 4);

  // Opening the door shows C without anything being made again.
  bc->open = true;
  eye->transform().setPosition({0, 1.6f, 6});
  EXPECT_TRUE(has(picked(), inC));
}

TEST_F(BoxIndexTest, ABoxThatCameWentOrMovedAfterTheIndexWasMadeIsPickedWhereItIsNow) {
  MeshRenderer* held = box("held in C", {0, 1, 20});
  SceneObject* cart = make("cart");
  cart->transform().setPosition({0, 0, 21});
  MeshRenderer* carried = box("carried in C", {0, 1, 0}, cart);
  MeshRenderer* parked = box("parked in C", {2, 1, 22});
  MeshRenderer* inB = box("in B", {0, 1, 10});
  wake();
  auto list = picked();
  ASSERT_FALSE(has(list, held));
  ASSERT_FALSE(has(list, carried));

  struct Case {
    const char* what;
    std::function<const MeshRenderer*()> change;
    bool shown;
  };
  const Case cases[] = {
      {"its own transform moved into B",
       [&] {
         held->transform().setPosition({1, 1, 9});
         return held;
       },
       true},
      {"its parent moved into B",
       [&] {
         cart->transform().setPosition({-1, 0, 11});
         return carried;
       },
       true},
      {"put under the cart, its local values kept: in no room now",
       [&] {
         parked->transform().setParent(&cart->transform(), false);
         return parked;
       },
       true},
      {"made after the index, in B",
       [&] {
         return box("new in B", {2, 1, 12});
       },
       true},
      {"switched off",
       [&] {
         inB->setEnabled(false);
         return inB;
       },
       false},
      {"switched on again",
       [&] {
         inB->setEnabled(true);
         return inB;
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const MeshRenderer* r = k.change();
    EXPECT_EQ(has(picked(), r), k.shown);
  }

  // A destroyed box's entry reads empty and the others are still picked.
  world().destroy(cart);
  step();
  list = picked();
  EXPECT_TRUE(has(list, inB));
  EXPECT_FALSE(has(list, nullptr));
}

TEST_F(BoxIndexTest, AnotherReaderOfTheMovesMakesTheIndexAgainRatherThanMissThem) {
  MeshRenderer* held = box("held in C", {0, 1, 20});
  wake();
  ASSERT_FALSE(has(picked(), held));
  held->transform().setPosition({0, 1, 9});
  uint64_t other = 0;
  std::vector<Ref<Transform>> moved;
  MoveLog::take(other, moved);  // the move is taken away from the index
  EXPECT_TRUE(has(picked(), held));
}

}  // namespace
}  // namespace nw
