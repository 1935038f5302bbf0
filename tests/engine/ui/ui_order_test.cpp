// The order graphics are drawn in, read from the list of enabled graphics, against a walk of the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_order.h"
#include "ui_fixture.h"

namespace nw {
namespace {

using UiOrderTest = test::UiTest;

std::vector<std::string> names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> out;
  for (const Graphic* g : graphics) out.push_back(g->gameObject().name());
  return out;
}

TEST_F(UiOrderTest, GraphicsFromTheEnabledListComeInTheOrderAWalkOfTheSceneFindsThem) {
  // Two canvases, the later one below the earlier by sortOrder, nested panels, two graphics on one object
  // and one outside every canvas; made disabled and enabled in an order of their own.
  SceneObject* top = makeCanvas("Top");
  top->getComponent<Canvas>()->sortOrder = 2;
  SceneObject* bottom = makeCanvas("Bottom");
  bottom->getComponent<Canvas>()->sortOrder = 1;
  auto* panel = place<Image>(top, "Panel", {0, 0}, {100, 100});
  auto* label = place<Text>(&panel->gameObject(), "Label", {0, 0}, {50, 20});
  auto* icon = place<Image>(&panel->gameObject(), "Icon", {60, 0}, {20, 20});
  auto* back = place<Image>(bottom, "Back", {0, 0}, {200, 200});
  auto* caption = back->gameObject().addComponent<Text>();
  auto* loose = place<Image>(nullptr, "Loose", {0, 0}, {10, 10});
  for (Graphic* g : std::vector<Graphic*>{panel, label, icon, back, caption, loose}) g->setEnabled(false);
  wake();
  for (Graphic* g : std::vector<Graphic*>{icon, loose, caption, label, back, panel}) g->setEnabled(true);

  auto expectSameAsTheWalk = [&](const char* when, std::vector<std::string> expected) {
    SCOPED_TRACE(when);
    EXPECT_EQ(names(graphicsInDrawOrder()), names(uiDrawOrder<Graphic>()));
    EXPECT_EQ(names(graphicsInDrawOrder()), expected);
  };
  expectSameAsTheWalk("all enabled", {"Loose", "Back", "Back", "Panel", "Label", "Icon"});
  EXPECT_EQ(graphicsInDrawOrder()[1], back) << "an object's graphics in the order of its components";

  icon->gameObject().transform().setParent(&top->transform());
  label->gameObject().transform().setParent(&icon->gameObject().transform());
  expectSameAsTheWalk("moved under other parents", {"Loose", "Back", "Back", "Panel", "Icon", "Label"});

  bottom->getComponent<Canvas>()->setEnabled(false);
  panel->gameObject().setActive(false);
  expectSameAsTheWalk("a canvas disabled, a panel hidden", {"Loose", "Icon", "Label"});

  world().destroy(&icon->gameObject());
  bottom->getComponent<Canvas>()->setEnabled(true);
  step();
  expectSameAsTheWalk("a graphic and its child destroyed", {"Loose", "Back", "Back"});
}

}  // namespace
}  // namespace nw
