/*
 * Loads the advert parameters from a sheet service whose workbook, faults and delay a test can
 * choose. makeParameters creates and wakes the component, which starts the fetch, and loaded()
 * runs frames until the queue is done. The trigger table, the load flags and the listeners are
 * reached through static members of ZURHZinit, so they outlive a scene, and a test that loads
 * several times has to reset them. The tests then read the table or the panels and listeners that
 * wait for the load.
 */
#include <gtest/gtest.h>

#include "cloud_fixture.h"
#include "src/ads/framework/test_ads.h"
#include "src/ads/framework/zur_loading.h"

namespace nw::game::test {
namespace {

using tools::SheetFault;

class AdParametersTest : public CloudTest {
 protected:
  /// A scene with the ad parameters (and what `extra` adds), woken as a load would.
  ZURHZinit* makeParameters(const std::function<void()>& extra = {}) {
    auto* init = make("Ads")->addComponent<ZURHZinit>();
    init->cloudAdsId = kAdsBook;
    if (extra) extra();
    wake();
    return init;
  }
  // The loaded flag alone is not enough: the queue must be empty and the current fetch over as
  // well. A failed fetch also counts as loaded.
  bool loaded() {
    return frameUntil([] {
      return ZURHZinit::isLoaded() && ZURCloud::fetchQueue().empty() && ZURCloud::isCurrentFetched();
    });
  }
};

TEST_F(AdParametersTest, SheetRowsReplaceAndAddTriggersLaterRowsWinning) {
  EXPECT_EQ(ZURHZinit::GetRate("win"), 1) << "the defaults hold before any fetch";
  EXPECT_FLOAT_EQ(ZURHZinit::GetDelay("interval"), 180.0f);
  // The rows cover a changed default, a new trigger without a delay and one trigger given twice.
  // For pause, rate 5 with delay 1 is overwritten by rate 1 with delay 0.25.
  ASSERT_TRUE(service.setWorkbook(workbook(R"([
      {"name": "win", "rate": 0, "delay": 0},
      {"name": "bonus", "rate": 2},
      {"name": "pause", "rate": 5, "delay": 1},
      {"name": "pause", "rate": 1, "delay": 0.25, "comment": "ignored"}])")));
  makeParameters();
  ASSERT_TRUE(loaded());
  step(3);
  EXPECT_EQ(ZURHZinit::GetRate("win"), 0);
  EXPECT_TRUE(ZURHZinit::CheckValid("bonus"));
  EXPECT_EQ(ZURHZinit::GetRate("bonus"), 2);
  EXPECT_FLOAT_EQ(ZURHZinit::GetDelay("bonus"), 0) << "a row without a delay reads 0";
  EXPECT_EQ(ZURHZinit::GetRate("pause"), 1);
  EXPECT_FLOAT_EQ(ZURHZinit::GetDelay("pause"), 0.25f);
  EXPECT_EQ(ZURHZinit::GetRate("buyitem"), 3) << "rows the sheet does not name keep their values";
  EXPECT_TRUE(ZURHZinit::isSuccess());
  EXPECT_EQ(log->count("<b><color=blue>Таблица рекламы загружена</color></b>"), 1);
  const auto requests = service.requests();
  // Exactly two requests, the main book and then the advert book; the second field of each holds
  // the book's id.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].fields[1].second, kMainBook) << "the main parameters are fetched first";
  EXPECT_EQ(requests[1].fields[1].second, kAdsBook);
}

TEST_F(AdParametersTest, AFailedFetchStillLoadsAndTellsTheListenersFalse) {
  for (SheetFault fault : {SheetFault::WrongPassword, SheetFault::Garbage, SheetFault::ServerError}) {
    SCOPED_TRACE(static_cast<int>(fault));
    World::reset();
    world().beginScene("Test");
    // The flags and the table are static, so each fault starts from a state in which nothing has
    // loaded.
    ZURCloud::resetForTests();
    ZURHZinit::resetTable();
    service.setFault(fault);
    std::vector<bool> heard;
    ZURHZinit::AddOnLoadListener([&](bool ok) { heard.push_back(ok); }, this);
    makeParameters();
    ASSERT_TRUE(loaded());
    // One entry and no more: the failure is reported once, as false.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(ZURHZinit::isLoaded());
    EXPECT_FALSE(ZURHZinit::isSuccess());
    EXPECT_EQ(ZURHZinit::GetRate("pause"), 3) << "the defaults stay";
    EXPECT_EQ(log->count("Не удалось загрузить данные о кнопках Crosspromo и Youtube"), 1);
    // Cleared so that the count of 1 holds for each pass on its own.
    log->clear();
  }
}

TEST_F(AdParametersTest, ListenersAddedAfterLoadingHearAtOnceAndStayForTheNextLoad) {
  SceneObject* panel = nullptr;
  // The panel and its loading component are made inside the callback so that they are awake before
  // the load ends.
  makeParameters([&] {
    panel = make("LoadingPanel");
    make("Loading")->addComponent<ZURLoading>()->loadingPanel = panel;
  });
  ASSERT_TRUE(panel->activeSelf());
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(panel->activeSelf()) << "the loading panel goes once the parameters have loaded";
  std::vector<bool> heard;
  ZURHZinit::AddOnLoadListener([&](bool ok) { heard.push_back(ok); }, &heard);
  // No frame has run since the listener was added, so the call itself must have told it.
  EXPECT_EQ(heard, std::vector<bool>{true});
  SceneObject* late = make("LatePanel");
  make("LateLoading")->addComponent<ZURLoading>()->loadingPanel = late;
  step();
  EXPECT_FALSE(late->activeSelf()) << "a loading panel made after loading hides on its first frame";
  // Another parameters component (a later scene) fetches again and every listener hears again.
  auto* again = make("Again")->addComponent<ZURHZinit>();
  again->cloudAdsId = kAdsBook;
  // The second entry comes from the new component's load and shows that hearing at once did not
  // use up the registration.
  ASSERT_TRUE(frameUntil([&] { return heard.size() == 2; }));
  // The listener writes to a local vector, so it is removed, by the key it was added under, before
  // the vector goes away.
  ZURHZinit::RemoveOnLoadListener(&heard);
}

TEST_F(AdParametersTest, ASceneChangeWithAFetchInFlightCallsNothingDestroyed) {
  // The answer is held for 200 ms, which keeps the first scene's request in flight while the scene
  // changes.
  service.setFault(SheetFault::HeldBack);
  service.setHoldMs(200);
  world().setSceneCount(2);
  std::vector<SceneObject*> panels;
  // Runs once for each scene, so panels[0] belongs to the first scene and panels[1] to the second.
  world().setSceneBuilder([&](int, Scene&, std::string&) {
    auto* init = make("Ads")->addComponent<ZURHZinit>();
    init->cloudAdsId = kAdsBook;
    SceneObject* panel = make("LoadingPanel");
    make("Loading")->addComponent<ZURLoading>()->loadingPanel = panel;
    auto* screen = make("TestScreen")->addComponent<TestAds>();
    screen->bookId = kAdsBook;
    panels.push_back(panel);
    return true;
  });
  ASSERT_TRUE(world().loadSceneNow(0));
  // Waits until the service has really received the request; a scene change before that would not
  // test a fetch in flight.
  ASSERT_TRUE(frameUntil([&] { return service.requestCount() == 1; }));
  EXPECT_FALSE(ZURCloud::isCurrentFetched());
  // Requests made from here on are answered normally.
  service.setFault(SheetFault::None);
  world().loadScene(1);
  step();
  // The first scene's request still runs to its end, and its answer reaches nobody of that scene.
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(frameUntil([&] { return ZURCloud::fetchQueue().empty() && ZURCloud::isCurrentFetched(); }));
  EXPECT_EQ(panels.size(), 2u);
  EXPECT_TRUE(ZURHZinit::isSuccess());
  // The default is 3, so 1 proves that the value came from the sheet.
  EXPECT_EQ(ZURHZinit::GetRate("pause"), 1);
  EXPECT_FALSE(panels[1]->activeSelf());
  // The first scene's callbacks stayed registered for its books; bound to weak handles, they called nothing
  // (the sanitizers see any call into a destroyed component).
}

TEST_F(AdParametersTest, TheTestScreenListsTheCharactersSheet) {
  SceneObject* panel = nullptr;
  TestAds* screen = nullptr;
  makeParameters([&] {
    panel = make("LoadingPanel");
    panel->setActive(false);
    screen = make("TestScreen")->addComponent<TestAds>();
    screen->loadingPanel = panel;
    screen->charText = make("CharText")->addComponent<Text>();
    screen->bookId = kAdsBook;
  });
  step();
  EXPECT_TRUE(panel->activeSelf()) << "shown while loading";
  ASSERT_TRUE(loaded());
  // The list has its own wait because the parameters being loaded does not mean that its text is
  // already filled in.
  ASSERT_TRUE(frameUntil([&] { return !screen->charText->text.empty(); }));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(screen->charText->text, "0 - Nurse (41) <color=red>0.5</color>\n");
  // The second update fails, and its message has to replace the list rather than leave old data on
  // the screen.
  service.setFault(SheetFault::WrongPassword);
  screen->UpdateData();
  ASSERT_TRUE(frameUntil([&] { return screen->charText->text == "Не удалось подключиться к облаку"; }));
}

}  // namespace
}  // namespace nw::game::test
