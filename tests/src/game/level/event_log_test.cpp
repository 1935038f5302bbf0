// The event log's ring: it keeps the newest kCapacity events, forgets the older ones by number, cuts a long
// name to fit and starts each level's clock and monster numbers afresh while the numbering goes on; and the
// written line of an event escapes what JSON needs escaped.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/runner/event_log_file.h"
#include "src/game/level/death_recap.h"
#include "src/game/level/event_log.h"

namespace nw::game {
namespace {

TEST(EventLog, KeepsTheNewestEventsByNumberAndStartsEachLevelAfresh) {
  EventLog::beginLevel(2);
  const uint64_t first = EventLog::levelFirst();
  EXPECT_EQ(EventLog::find(first)->kind, GameEventKind::LevelStarted);
  EXPECT_EQ(EventLog::monsterWoke(0, {1, 2, 3}, "monster"), 1);
  EXPECT_EQ(EventLog::monsterWoke(1, {1, 2, 3}, "monster"), 1) << "woken again, the same number";
  EXPECT_EQ(EventLog::monsterWoke(0, {1, 2, 3}, "monster"), 2);
  for (int i = 0; i < EventLog::kCapacity; ++i)
    EventLog::record(GameEventKind::Paused, 1, {}, "a name far longer than the room kept for it", 2.0f);
  const uint64_t last = EventLog::recorded() - 1;
  EXPECT_EQ(EventLog::find(first), nullptr) << "overwritten";
  EXPECT_EQ(EventLog::find(last + 1), nullptr) << "not yet recorded";
  ASSERT_NE(EventLog::find(last), nullptr);
  EXPECT_EQ(EventLog::oldestKept(), last + 1 - EventLog::kCapacity);
  EXPECT_EQ(EventLog::find(last)->sequence, last);
  EXPECT_EQ(EventLog::find(last)->subjectName(), "a name far longer than the ");

  EventLog::beginLevel(3);
  EXPECT_EQ(EventLog::levelFirst(), last + 1) << "numbers go on across levels";
  EXPECT_EQ(EventLog::monsterWoke(0, {}, "monster"), 1);
  EXPECT_NEAR(EventLog::find(last + 1)->time, 0.0f, 1e-6f);
}

TEST(EventLog, AWrittenEventIsOneJsonObjectWithItsNameEscaped) {
  GameEvent e;
  e.sequence = 42;
  e.kind = GameEventKind::HideoutChecked;
  e.actor = 3;
  e.floor = 1;
  e.at = {1.5f, -2.0f, 3.25f};
  e.value = 0.25f;
  e.value2 = 0.35f;
  e.result = true;
  const std::string name = "say \"hi\"\\\n";
  name.copy(e.subject.data(), name.size());
  char line[512];
  const size_t n = runner::formatEvent(e, line, sizeof line);
  const nlohmann::json j = nlohmann::json::parse(std::string(line, n));
  EXPECT_EQ(j["seq"], 42);
  EXPECT_EQ(j["kind"], "hideoutChecked");
  EXPECT_EQ(j["actor"], 3);
  EXPECT_EQ(j["floor"], 1);
  EXPECT_EQ(j["at"][2], 3.25);
  EXPECT_EQ(j["result"], true);
  EXPECT_EQ(j["subject"], name);
  char tiny[16];
  EXPECT_EQ(runner::formatEvent(e, tiny, sizeof tiny), sizeof tiny - 1) << "cut, never overrun";
}

}  // namespace
}  // namespace nw::game

namespace nw::game {
namespace {

TEST(DeathRecapFromTheLog, TheChaseStartsAtItsFirstStepHeardAfterThePauseThroughARouteChosenMeanwhile) {
  EventLog::beginLevel(1);
  const int16_t m = EventLog::monsterWoke(0, {}, "monster");
  EventLog::record(GameEventKind::Sighting, m, {}, {}, 12.0f);  // an older chase, over at the pause
  EventLog::record(GameEventKind::Paused, m, {}, {}, 2.0f);
  EventLog::record(GameEventKind::StepHeard, m, {}, {}, 6.2f, 8.0f, true);  // heard while pausing
  EventLog::record(GameEventKind::RouteChosen, m, {});  // the pause ends, the chase goes on
  EventLog::record(GameEventKind::Sighting, m, {}, {}, 3.0f);
  EventLog::record(GameEventKind::DoorOpened, m, {}, "door2_3_6");
  EventLog::record(GameEventKind::KeyTaken, 0, {}, "key");  // the player's doings do not break it
  EventLog::record(GameEventKind::Caught, m, {}, {}, 0.9f);
  const std::string text = deathRecap(ComfortLanguage::English);
  EXPECT_NE(text.find("It heard your steps"), std::string::npos) << text;
  EXPECT_NE(text.find("6 m away"), std::string::npos) << text;
  EXPECT_NE(text.find("opened 1 door(s) on its way"), std::string::npos) << text;
  EXPECT_EQ(text.find("12 m"), std::string::npos) << text;

  EventLog::beginLevel(1);
  EXPECT_EQ(deathRecap(ComfortLanguage::English), "") << "a new level: no kill yet";
}

}  // namespace
}  // namespace nw::game
