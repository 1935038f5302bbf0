/*
 * Checks the board that turns playing sounds into on-screen captions with a direction. The fixture
 * places a listener and a board with three lines and three backdrops; tests then play clips at
 * offsets from the ears, step one frame and read the text, colour and layout back. The sounds
 * travel through the shared audio system, which has to be cleared between tests and between cases.
 * Text, size and visibility also follow the comfort settings, which the board picks up on the next
 * frame.
 */
#include "src/game/comfort/caption_board.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "src/game/comfort/comfort_settings.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

std::shared_ptr<AudioClip> clip(const std::string& name) {
  // One channel of 2000 samples at 1000 Hz. Two seconds far outlast the few frames a test steps,
  // so the sounds are still playing whenever the board looks.
  return AudioClip::create(name, std::vector<float>(2000, 0.1f), 1, 1000);  // 2 s
}

// Ears at head height on the upper floor, looking along +z; a board of three lines with two captions.
class CaptionBoardTest : public nw::test::WorldTest {
 protected:
  static constexpr Vec3 kEars{0, 7.6f, 0};
  CaptionBoard* board = nullptr;
  std::vector<Text*> lines;
  std::vector<Image*> backdrops;

  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    // The audio system is a single object that outlives the world. It joins each new world as a
    // system and is emptied, so no voice from an earlier test is heard.
    World::get().addSystem(&AudioSystem::instance());
    AudioSystem::instance().clear();
    ComfortSettings::set(ComfortOption::Captions, 1);
    SceneObject* ears = make("MainCamera");
    ears->transform().setPosition(kEars);
    ears->addComponent<AudioListener>();
    SceneObject* hud = make("Captions");
    hud->addComponent<RectTransform>();
    board = hud->addComponent<CaptionBoard>();
    board->captions = {{"door_open", "Door opens", "开门声"}, {"locked_door", "Locked door rattles", ""}};
    // Backdrops and lines are paired by index, so both lists must have the same length and order.
    for (int i = 0; i < 3; ++i) {
      SceneObject* box = make("Backdrop" + std::to_string(i), hud);
      box->addComponent<RectTransform>();
      backdrops.push_back(box->addComponent<Image>());
      board->backdrops.emplace_back(backdrops.back());
    }
    for (int i = 0; i < 3; ++i) {
      SceneObject* line = make("Line" + std::to_string(i), hud);
      line->addComponent<RectTransform>();
      lines.push_back(line->addComponent<Text>());
      board->lines.emplace_back(lines.back());
    }
  }
  void TearDown() override {
    // Emptied while the world, and with it the sources, still exists.
    AudioSystem::instance().clear();
    WorldTest::TearDown();
  }

  /// A 3D source `at` (relative to the ears) heard up to `reach` metres, playing `clipName` once.
  AudioSource* play(const Vec3& at, const std::string& clipName = "door_open", float reach = 25) {
    SceneObject* o = make("Source");
    o->transform().setPosition(kEars + at);
    auto* s = o->addComponent<AudioSource>();
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = reach;
    // The scene has to be awake before the clip is played. Tests call this method several times,
    // so waking is repeated too.
    wake();
    s->playOneShot(clip(clipName));
    return s;
  }
};

TEST_F(CaptionBoardTest, ACaptionSaysWhereTheSoundComesFromAndNoneBeyondHearing) {
  struct Case {
    const char* name;
    Vec3 at;
    float reach;
    bool shown;
    CaptionDirection direction;
    const char* text;
  };
  // Height wins over the side even when it is not the larger part: the door above is 3 m up but 4
  // m ahead, and the one below is 3.6 m down and about as far away across the floor. The last
  // sound is 30 m away with a reach of 25, so it gets no caption. Left, right, above and below
  // have an arrow; ahead and behind do not.
  const Case cases[] = {
      {"to the right", {5, 0, 0.5f}, 25, true, CaptionDirection::Right, "▶ Door opens (right)"},
      {"to the left", {-5, 0, 1}, 25, true, CaptionDirection::Left, "◀ Door opens (left)"},
      {"ahead", {0.5f, 0, 6}, 25, true, CaptionDirection::Ahead, "Door opens (ahead)"},
      {"behind", {1, 0, -6}, 25, true, CaptionDirection::Behind, "Door opens (behind)"},
      {"a door on the floor below", {3, -3.6f, 2}, 25, true, CaptionDirection::Below, "▼ Door opens (below)"},
      {"a door on the floor above", {0, 3, 4}, 25, true, CaptionDirection::Above, "▲ Door opens (above)"},
      {"beyond its hearing distance", {0, 0, 30}, 25, false, CaptionDirection::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sources of earlier cases stay in the world, and their two-second clips would still be heard
    // next to the new one.
    AudioSystem::instance().clear();
    play(c.at, "door_open", c.reach);
    step(1);
    ASSERT_EQ(board->shown().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(lines[0]->gameObject().activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(board->shown()[0].direction, c.direction);
    EXPECT_EQ(lines[0]->text, c.text);
  }
}

TEST_F(CaptionBoardTest, CaptionsFadeWithDistanceAndStackOneLineEachNearestLowest) {
  play({0, 0, 20});                 // far ahead
  play({3, 0, 0});                  // near, right
  play({-8, 0, 0}, "locked_door");  // left, between
  // As near as the nearest captioned sound, at 3 m, yet it must not take one of the three lines.
  play({0, 0, -3}, "lamp_buzz");    // no caption for this clip
  step(1);
  ASSERT_EQ(board->shown().size(), 3u);
  // The distances are 3, 8 and 20 m, so the order on the board differs from the order in which the
  // sounds were played.
  EXPECT_EQ(lines[0]->text, "▶ Door opens (right)");
  EXPECT_EQ(lines[1]->text, "◀ Locked door rattles (left)");
  EXPECT_EQ(lines[2]->text, "Door opens (ahead)");
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(lines[i]->color.a, lines[i + 1]->color.a) << "a farther sound is fainter";
    const RectTransform* lower = lines[i]->getComponent<RectTransform>();
    const RectTransform* upper = lines[i + 1]->getComponent<RectTransform>();
    // Positions grow upwards, so each line has to start at or above the top of the one below it.
    EXPECT_GE(upper->anchoredPosition.y, lower->anchoredPosition.y + lower->sizeDelta.y)
        << "the lines do not overlap";
  }

  // Each shown line has its dim box behind it, at its height and wider than its text; the unused one hides.
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const RectTransform* box = backdrops[i]->getComponent<RectTransform>();
    const RectTransform* line = lines[i]->getComponent<RectTransform>();
    EXPECT_TRUE(backdrops[i]->gameObject().activeSelf());
    EXPECT_EQ(box->anchoredPosition.y, line->anchoredPosition.y);
    EXPECT_EQ(box->sizeDelta.y, line->sizeDelta.y);
    // The width is compared with the measured text, since each box is fitted to its own caption.
    EXPECT_GT(box->sizeDelta.x, measureTextWidth(*lines[i], 1));
    // Text fades with distance but its box must not fade along with it, or a faint caption would
    // be lost against the scene.
    EXPECT_GE(backdrops[i]->color.a, 0.45f) << "dark enough over a bright view, even for a faint sound";
  }
  EXPECT_GT(backdrops[1]->getComponent<RectTransform>()->sizeDelta.x,
            backdrops[0]->getComponent<RectTransform>()->sizeDelta.x)
      << "the longer caption has the wider box";

  // Larger captions still keep apart; in Chinese the caption and its side are Chinese, and a caption
  // without a Chinese text stays English.
  ComfortSettings::set(ComfortOption::CaptionSize, 2);
  ComfortSettings::set(ComfortOption::Language, 1);
  // The same sounds are still playing, so this one frame shows the board rebuilding existing
  // captions from the changed settings.
  step(1);
  EXPECT_EQ(lines[0]->text, "▶ 开门声 (右侧)");
  EXPECT_EQ(lines[1]->text, "◀ Locked door rattles (左侧)");
  // With the larger font, the second line has to sit at least one font size up to clear the first.
  EXPECT_GE(lines[1]->getComponent<RectTransform>()->anchoredPosition.y,
            static_cast<float>(lines[0]->fontSize));

  // The clips have not ended yet, so it is the option, not silence, that empties the board. Lines
  // and backdrops must both go, or empty dark boxes would remain.
  ComfortSettings::set(ComfortOption::Captions, 0);
  step(1);
  EXPECT_TRUE(board->shown().empty());
  for (Text* line : lines) EXPECT_FALSE(line->gameObject().activeSelf());
  for (Image* box : backdrops) EXPECT_FALSE(box->gameObject().activeSelf());
}

}  // namespace
}  // namespace nw::game
