/*
 * Clicks a button whose calls name SetActive and checks who answers: a behaviour that registered
 * that message on the target or, when none did, the target's own active state.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

class UiCallTest : public test::WorldTest {};

TEST_F(UiCallTest, SetActiveShowsAndHidesTheTargetWhenNoBehaviourTakesIt) {
  struct Taker : Behaviour {
    int calls = 0;
    void awake() override {
      registerMessage("SetActive", [this](const std::string&) { ++calls; });
    }
  };
  SceneObject* panel = make("Panel");
  panel->setActive(false);
  SceneObject* other = make("Other");
  auto* taker = other->addComponent<Taker>();
  auto* button = make("Button")->addComponent<Button>();
  // One click runs both entries: panel has no taker and turns active, while on other the "false"
  // only raises the counter and leaves the object active.
  button->onClickCalls = {{panel, "", "SetActive", "true"}, {other, "", "SetActive", "false"}};
  wake();
  LogCapture log;
  ASSERT_TRUE(button->click());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(other->activeSelf()) << "a behaviour's own SetActive entry point comes first";
  EXPECT_EQ(taker->calls, 1);
  button->onClickCalls = {{panel, "", "SetActive", "false"}};
  button->click();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace nw
