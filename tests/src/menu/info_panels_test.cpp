/*
 * Tests the menu's smaller panels: the privacy texts, the rating panel, the random picture and the
 * video button. The privacy tests build a module with buildModule(), wake it and then click real
 * buttons, so the wiring made on waking is tested along with the panel switching. Feedback and
 * video addresses are compared with what MenuLinks holds, not with literals. The remaining tests
 * hide and show objects or replace the launcher to see what the components do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/text_resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "src/menu/button_you_tube.h"
#include "src/menu/change_image.h"
#include "src/menu/extra_info_module.h"
#include "src/menu/menu_links.h"
#include "src/menu/rate_as.h"
#include "support/world_fixture.h"

namespace nw::game::test {
namespace {

/// The privacy module as the menu lays it out: the list panel with its three buttons, the text panel with
/// its text and scrollbar, and the two close buttons.
struct InfoModuleObjects {
  SceneObject* root;
  SceneObject* list;
  SceneObject* textPanel;
  Text* content;
  Scrollbar* bar;
  Button* closeList;
  Button* closeText;
  ExtraInfoModule* module;
};

class InfoPanelsTest : public nw::test::WorldTest {
 protected:
  InfoModuleObjects buildModule(const std::string& name) {
    InfoModuleObjects m{};
    m.root = make(name);
    m.list = make("ExtraInfoPanel", m.root);
    // These names serve twice: click() finds the button by name, and textPathFor() turns the same
    // name into the path of its text.
    for (const char* b : {"btnPermissionList", "btnPersonalInfo", "btnInfoList"})
      make(b, m.list)->addComponent<Button>();
    m.closeList = make("CloseList", m.list)->addComponent<Button>();
    m.textPanel = make("ShowInfoPanel", m.root);
    // Starts hidden, so that a test can see the module open it.
    m.textPanel->setActive(false);
    m.content = make("Content", m.textPanel)->addComponent<Text>();
    m.bar = make("Scrollbar", m.textPanel)->addComponent<Scrollbar>();
    m.closeText = make("CloseText", m.textPanel)->addComponent<Button>();
    m.module = m.root->addComponent<ExtraInfoModule>();
    // The private scene fields, set as the scene file sets them.
    struct Setter {
      InfoModuleObjects& m;
      void operator()(const char* field, Ref<Button>& b) {
        // A button field with any other name gets the text panel's close button, so a further
        // button field in the module would need a case of its own here.
        b = std::string(field) == "btnCloseExtraInfoPanel" ? m.closeList : m.closeText;
      }
      void operator()(const char*, Ref<Text>& t) { t = m.content; }
      void operator()(const char*, Ref<Scrollbar>& s) { s = m.bar; }
    } setter{m};
    // reflect() hands each field to the setter with its name, and the overload is picked by the
    // field's type. This reaches the private fields without opening the class to the tests.
    m.module->reflect(setter);
    return m;
  }

  static std::string policyText(const char* button) {
    // A text that cannot be loaded becomes an empty string. The size check in the first test keeps
    // two empty strings from passing as a match elsewhere.
    return TextResources::load(ExtraInfoModule::textPathFor(button)).value_or("");
  }

  void click(SceneObject* list, const char* button) {
    list->findChild(button)->getComponent<Button>()->click();
  }
};

// Both languages are looked for in the same string, so each text has to carry the two versions
// together. The size is counted in bytes, not characters.
TEST_F(InfoPanelsTest, ThePolicyTextsAreShippedInBothLanguages) {
  for (const char* b : {"btnPermissionList", "btnPersonalInfo", "btnInfoList"}) {
    SCOPED_TRACE(b);
    const std::string text = policyText(b);
    EXPECT_GT(text.size(), 500u);
    EXPECT_NE(text.find("Nightward"), std::string::npos);
    EXPECT_NE(text.find("《夜巡》"), std::string::npos);
  }
}

TEST_F(InfoPanelsTest, OpenCloseAndOpenAnotherShowsTheNewTextFromItsTop) {
  InfoModuleObjects m = buildModule("ExtraInfoModule");
  wake();
  // Hidden by hand so that ShowExtraInfoPanel() has something to change.
  m.list->setActive(false);
  m.module->ShowExtraInfoPanel();
  EXPECT_TRUE(m.list->activeSelf());

  click(m.list, "btnPermissionList");
  EXPECT_EQ(m.content->text, policyText("btnPermissionList"));
  EXPECT_FALSE(m.list->activeSelf());
  EXPECT_TRUE(m.textPanel->activeSelf());
  m.bar->setValue(0.2f);  // read halfway down

  m.closeText->click();
  EXPECT_EQ(m.content->text, "");
  // Value 1 is the top of the text, so closing has already undone the 0.2 set above before another
  // text is opened.
  EXPECT_EQ(m.bar->value(), 1.0f);
  EXPECT_EQ(m.bar->size(), 1.0f);
  EXPECT_TRUE(m.list->activeSelf());
  EXPECT_FALSE(m.textPanel->activeSelf());

  click(m.list, "btnInfoList");
  EXPECT_EQ(m.content->text, policyText("btnInfoList"));
  EXPECT_EQ(m.bar->value(), 1.0f) << "the new text starts at its top";

  // Closing goes one level at a time: the first click returns to the list, the second hides the
  // list.
  m.closeText->click();
  m.closeList->click();
  EXPECT_FALSE(m.list->activeSelf());
}

TEST_F(InfoPanelsTest, AnUnknownNameLogsAndStillSwitchesPanels) {
  InfoModuleObjects m = buildModule("ExtraInfoModule");
  wake();
  // Text put there beforehand shows that an unknown name leaves the content alone instead of
  // clearing it.
  m.module->SetContentString("earlier text");
  LogCapture log;
  m.module->OpenShowInfoPanel("btnNoSuchList");
  EXPECT_TRUE(log.contains("未找到文本"));
  EXPECT_EQ(m.content->text, "earlier text");
  EXPECT_FALSE(m.list->activeSelf());
  EXPECT_TRUE(m.textPanel->activeSelf());
}

TEST_F(InfoPanelsTest, ASecondModuleRemovesItselfAndTheFirstKeepsServing) {
  InfoModuleObjects first = buildModule("ExtraInfoModule");
  wake();
  ASSERT_EQ(ExtraInfoModule::Instance(), first.module);

  // The menu loaded again: its own module wakes beside the surviving one.
  world().setSceneBuilder([](int, Scene&, std::string&) { return true; });
  world().loadScene(0);
  step();
  ASSERT_EQ(ExtraInfoModule::Instance(), first.module) << "the first module survives the load";
  // It has the same object name as the first, so the find() below shows which one is left. Its
  // pointers must not be used after the waking, because the copy has been removed by then.
  InfoModuleObjects second = buildModule("ExtraInfoModule");
  wake();
  step();
  EXPECT_EQ(ExtraInfoModule::Instance(), first.module);
  EXPECT_EQ(world().find("ExtraInfoModule"), first.root) << "the copy's object is gone";

  click(first.list, "btnPersonalInfo");
  EXPECT_EQ(first.content->text, policyText("btnPersonalInfo")) << "the first keeps its wiring";
  (void)second;
}

TEST_F(InfoPanelsTest, RateAsResolvesTheFeedbackAddressByStudioCode) {
  MenuLinks::reload();
  const MenuLinks links = MenuLinks::defaults();
  EXPECT_EQ(links.studios.size(), 17u);
  struct Case {
    const char* company;
    bool known;
  };
  // Case and surrounding blanks are ignored, but a blank inside the name counts, so "Night ward
  // Games" is unknown. A studio's code, such as "nw07", works as well as its name.
  for (const Case c : {Case{"Nightward Games", true}, Case{"  NIGHTWARD GAMES \t", true}, Case{"nw07", true},
                       Case{"Night ward Games", false}, Case{"", false}, Case{"some other studio", false}}) {
    SCOPED_TRACE(c.company);
    const std::string email = links.feedbackEmailFor(c.company);
    // Only whether an address was found is compared, so the addresses themselves can change
    // without touching the table.
    EXPECT_EQ(!email.empty(), c.known);
  }
  EXPECT_EQ(links.feedbackEmailFor(" NW07 "), links.feedbackEmailFor("nw07"));

  auto* rate = make("RateUs")->addComponent<RateAs>();
  wake();
  EXPECT_EQ(rate->feedbackEmail(), links.feedbackEmailFor(Application::companyName()));
}

TEST_F(InfoPanelsTest, ClosingTheRatePanelUnlightsEveryStar) {
  SceneObject* window = make("RateUs");
  auto* rate = window->addComponent<RateAs>();
  std::vector<SceneObject*> on, off;
  for (int i = 0; i < 5; ++i) {
    on.push_back(make("StarOn" + std::to_string(i), window));
    off.push_back(make("StarOff" + std::to_string(i), window));
    // Every star starts lit, the opposite of the state expected after closing, so each of the ten
    // objects has to change.
    off.back()->setActive(false);
    rate->starsOn.push_back(on.back());
    rate->starsOff.push_back(off.back());
  }
  wake();
  window->setActive(false);
  for (int i = 0; i < 5; ++i) {
    // activeSelf() reads a star's own flag, which still tells on from off while the window above
    // it is hidden.
    EXPECT_FALSE(on[i]->activeSelf());
    EXPECT_TRUE(off[i]->activeSelf());
  }
}

TEST_F(InfoPanelsTest, ChangeImagePicksAPictureEachTimeAndNoneWithoutSprites) {
  SceneObject* o = make("Picture");
  auto* image = o->addComponent<Image>();
  image->setSprite("loading_0");
  auto* change = o->addComponent<ChangeImage>();
  // Inactive before wake(), so the activation that follows is the first one the component can
  // react to.
  o->setActive(false);
  wake();
  o->setActive(true);
  EXPECT_EQ(image->sprite, "loading_0") << "no sprites: the picture stays";

  change->sprites = {"a", "b", "c"};
  std::vector<std::string> seen;
  // Sixty tries make a miss negligible: with even, independent picks the chance that one of three
  // pictures never appears is about 3 * (2/3)^60, or 8 in 10^11.
  for (int i = 0; i < 60; ++i) {
    o->setActive(false);
    o->setActive(true);
    if (std::find(seen.begin(), seen.end(), image->sprite) == seen.end()) seen.push_back(image->sprite);
  }
  // The order of first appearance is random, so the names are sorted before comparing.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(InfoPanelsTest, TheVideoButtonOpensOnlyAWebAddress) {
  std::vector<std::vector<std::string>> launched;
  // Stands in for starting a real browser and records the command. It captures a local by
  // reference, so it has to be removed again before the test ends.
  Application::setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  auto* video = make("Video")->addComponent<ButtonYouTube>();
  wake();
  MenuLinks::reload();
  video->OpenUrlYouTube();
  Application::setLauncher({});
  ASSERT_EQ(launched.size(), 1u);
  // The address is expected as the last argument, whatever command the platform puts before it.
  EXPECT_EQ(launched[0].back(), MenuLinks::current().videoChannelUrl);
  EXPECT_TRUE(Application::isOpenableWebAddress(MenuLinks::current().videoChannelUrl));
}

}  // namespace
}  // namespace nw::game::test
