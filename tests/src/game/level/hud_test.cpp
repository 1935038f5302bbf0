/*
 * Tests what the player sees over the level: panels, context buttons, messages and the small
 * overlay components. The level tests call the UI manager directly and look at which panels are
 * shown, what adverts were asked for and whether time is frozen. The overlay tests build single
 * objects in an otherwise plain scene. Two clocks matter here: timed messages follow game time and
 * stop when the time scale is 0, while the loading text, the timed hider and the bonus popup go on
 * in real time.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "src/game/level/overlays.h"

namespace nw::game::test {
namespace {

class HudTest : public LevelTest {};

TEST_F(HudTest, VisiblePanelsAndAdvertRequestsBySituation) {
  struct Case {
    const char* situation;
    // Brings a freshly started level into the situation; several calls in one entry run in the
    // order written, with no frame between them.
    std::function<void(UIManager&)> enter;
    std::vector<const char*> shownPanels;
    /// What the activity is asked for: a native advert on pause, an interstitial on the final game over
    /// and at the level's end.
    std::vector<std::string> adverts;
  };
  // Opening one panel also closes others: pausing from the map leaves just the pause panel. The
  // final game over joins the dying panel instead of replacing it, and on leaving, the dying panel
  // goes while the final one stays with the loading panel.
  const Case cases[] = {
      {"playing", [](UIManager&) {}, {"InGameUI", "MobileControl"}, {}},
      {"map open", [](UIManager& u) { u.ShowMap(); }, {"MapView"}, {}},
      {"map closed again", [](UIManager& u) { u.ShowMap(), u.HideMap(); }, {"InGameUI", "MobileControl"}, {}},
      {"paused", [](UIManager& u) { u.ShowMap(), u.PauseOn(); }, {"Pause"}, {"ADShowNative"}},
      {"resumed",
       [](UIManager& u) { u.PauseOn(), u.PauseOff(); },
       {"InGameUI", "MobileControl"},
       {"ADShowNative"}},
      {"dying", [](UIManager& u) { u.InitGameOver(); }, {"InitGameOver"}, {}},
      {"game over",
       [](UIManager& u) { u.InitGameOver(), u.TrueGameOver(); },
       {"InitGameOver", "TrueGameOver"},
       {"ADShowChaPing"}},
      {"level complete", [](UIManager& u) { u.EndLevel(); }, {"End2"}, {"ADShowChaPing"}},
      {"leaving after game over",
       [](UIManager& u) { u.InitGameOver(), u.TrueGameOver(), u.Loading(); },
       {"TrueGameOver", "Loading"},
       {"ADShowChaPing"}},
      {"leaving from pause", [](UIManager& u) { u.PauseOn(), u.Loading(); }, {"Loading"}, {"ADShowNative"}},
  };
  // Every panel is checked in every situation, so one left open by mistake fails too. The level
  // built is 2, so End1 and End3 must stay hidden throughout.
  const char* panels[] = {"InGameUI",     "MobileControl", "MapView", "Pause", "InitGameOver",
                          "TrueGameOver", "End1",          "End2",    "End3",  "Loading"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    World::reset();
    world().beginScene("Test");
    buildLevel(2, false);
    wake();
    step();
    activity->clearRecords();
    c.enter(*ui);
    for (const char* p : panels) {
      // The names are compared as strings, because comparing two const char pointers would compare
      // addresses.
      bool expected = std::find_if(c.shownPanels.begin(), c.shownPanels.end(),
                                   [&](const char* s) { return std::string(s) == p; }) != c.shownPanels.end();
      EXPECT_EQ(shown(p), expected) << p;
    }
    EXPECT_EQ(advertRequests(), c.adverts);
  }
}

TEST_F(HudTest, PauseFreezesAndAsksTheSchedulerEveryTime) {
  buildLevel(1, false);
  wake();
  step();
  for (int i = 1; i <= 3; ++i) {
    ui->PauseOn();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The count goes up with each pause although no time passes between them, so no pause is
    // skipped for coming too soon.
    EXPECT_EQ(Settings::getInt("Adspause"), i);
    ui->PauseOff();
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(HudTest, CauseOfDeathIsUpperCasedLineByLine) {
  buildLevel(1, false);
  wake();
  ui->CauseOfDeath("The nurse\nfound you");
  EXPECT_EQ(ui->causeOfDeath->text, "THE NURSE\nFOUND YOU");
}

TEST_F(HudTest, ContextButtonsHideThemselvesWhenPressed) {
  buildLevel(1, false);
  wake();
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"HideBtn", [this] { ui->StartHiding(); }},
      {"RevealBtn", [this] { ui->StartRevealing(); }},
      {"PickBtn", [this] { ui->PickUpKey(); }}};
  for (const auto& [btn, press] : buttons) {
    // The button is switched on first, so that finding it hidden afterwards is the work of the
    // press.
    for (SceneObject* r : world().allRoots())
      if (r->name() == btn) r->setActive(true);
    press();
    EXPECT_FALSE(shown(btn)) << btn;
  }
}

// The message fades in for one second, holds for one and fades out for one; the short kind does
// the same three times as fast.
TEST_F(HudTest, TimedMessageFadesInHoldsFadesOutAndHidesOnGameTime) {
  for (bool isShort : {false, true}) {
    SCOPED_TRACE(isShort ? "short" : "normal");
    World::reset();
    world().beginScene("Test");
    SceneObject* o = make("Msg");
    auto* text = o->addComponent<Text>();
    text->color = Color(1, 0.5f, 0.25f, 1);
    auto* msg = o->addComponent<TimedMessage>();
    msg->isShortTime = isShort;
    // Switched off before waking, so that the fade starts from the activation below and not from
    // the start of the scene.
    o->setActive(false);
    wake();
    o->setActive(true);
    // Dividing each step by this puts both kinds at the same points of their fade. In normal time
    // the steps reach 0.5 s (alpha 0.5), 1.5 s (1), 2.5 s (0.5) and 3.1 s (hidden).
    const float k = isShort ? 3.0f : 1.0f;
    step(1, 0.5f / k);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4);
    // Just the alpha changes; the colour set on the text is kept.
    EXPECT_FLOAT_EQ(text->color.g, 0.5f);
    step(1, 1.0f / k);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-4);
    Time::setTimeScale(0);
    step(100);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-4) << "frozen with the game";
    Time::setTimeScale(1);
    o->setActive(true);  // shown again while visible: no restart
    step(1, 1.0f / k);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4);
    EXPECT_TRUE(o->activeSelf());
    step(1, 0.6f / k);
    EXPECT_FALSE(o->activeSelf()) << "past 3 s it hides itself";
    o->setActive(true);
    step(1, 0.25f / k);
    EXPECT_NEAR(text->color.a, 0.25f, 1e-4) << "shown after hiding: from alpha 0 again";
  }
}

TEST_F(HudTest, RealTimeOverlaysRunWhileFrozen) {
  SceneObject* hider = make("Hider");
  hider->addComponent<HideByTimer>()->timer = 1;
  SceneObject* anim = make("Loading");
  auto* text = anim->addComponent<Text>();
  anim->addComponent<LoadingAnim>()->texts = {"a", "b", "c"};
  SceneObject* popup = make("Popup");
  auto* popupText = popup->addComponent<Text>();
  auto* bonus = popup->addComponent<BonusMoneyForKillVisualize>();
  Time::setTimeScale(0);
  wake();
  std::string seen = text->text;
  for (int i = 0; i < 8; ++i) {
    // Shorter than the half second between two texts, so no text can be passed over. Eight steps
    // make 2.08 s, enough for four changes and for the hider's one second.
    step(1, 0.26f);
    // A letter is added just when it differs from the last one seen, which turns repeated readings
    // into the order of changes. It needs a text that is never empty.
    if (seen.back() != text->text[0]) seen += text->text;
  }
  EXPECT_EQ(seen.substr(0, 4), "abca") << "cycles every 0.5 s of real time";
  EXPECT_FALSE(hider->activeSelf());
  bonus->AddScore(10);
  bonus->AddScore(15);
  // Scores that arrive while the popup is up are added together: 10 + 15.
  EXPECT_EQ(popupText->text, "+25");
  step(1, 2.9f);
  EXPECT_EQ(popupText->text, "+25");
  // 3.1 s after the scores, past the popup's time. One more frame runs before the text and the sum
  // are checked.
  step(1, 0.2f);
  step(1, 0.1f);
  EXPECT_EQ(popupText->text, "");
  EXPECT_EQ(bonus->currentScore(), 0);
  auto* dup = make("Popup2")->addComponent<BonusMoneyForKillVisualize>();
  // Taken while the second popup still exists: the reference turns false once its object is gone,
  // whereas the plain pointer must not be used after the step.
  Ref<SceneObject> dupObject(&dup->gameObject());
  step();
  EXPECT_FALSE(dupObject) << "a second popup removes its own object";
  EXPECT_EQ(BonusMoneyForKillVisualize::instance(), bonus);
}

TEST_F(HudTest, ShowHideFollowsItsMenus) {
  SceneObject* m1 = panel("M1");
  SceneObject* m2 = panel("M2");
  SceneObject* b1 = panel("B1", true);
  SceneObject* b2 = panel("B2", true);
  auto* sh = make("ShowHide")->addComponent<ShowHide>();
  // The empty reference at the end checks that a missing menu is passed over.
  sh->menu = {m1, m2, Ref<SceneObject>()};
  sh->btn1 = b1;
  sh->btn2 = b2;
  wake();
  step();
  EXPECT_FALSE(b1->activeSelf());
  EXPECT_FALSE(b2->activeSelf());
  // One open menu out of the list is enough to bring both buttons back.
  m2->setActive(true);
  step();
  EXPECT_TRUE(b1->activeSelf());
  EXPECT_TRUE(b2->activeSelf());
}

TEST_F(HudTest, LoadingImageIsBlackOnlyOnMi) {
  for (auto [platform, color] :
       {std::pair{platformName::MI, Color::black()}, std::pair{platformName::OPPO, Color::white()}}) {
    World::reset();
    world().beginScene("Test");
    AdEmpty::platform = platform;
    SceneObject* o = make("LoadingImage");
    auto* image = o->addComponent<Image>();
    // A grey that neither platform expects, so black and white both have to be set by the
    // component.
    image->color = Color(0.5f, 0.5f, 0.5f);
    o->addComponent<HideLoadingImage>();
    wake();
    step();
    EXPECT_EQ(image->color, color);
  }
}

}  // namespace
}  // namespace nw::game::test
