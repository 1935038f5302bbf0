/*
 * Exercises the shared store of debug lines and labels: how long entries last, how storage is
 * reused, what happens at the limits, and how text and circles are turned into entries. Tests add
 * entries through draw() and read them back from lines() and labels(). A world step begins a new
 * frame and empties both lists.
 */
#include "engine/render/debug_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/world_fixture.h"

namespace nw {
namespace {

class DebugDrawTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The store is reached through a static getter and outlives a single test, so leftovers would
    // upset the exact counts below. It is emptied again in TearDown for whatever runs next.
    draw().clear();
  }
  void TearDown() override {
    draw().clear();
    WorldTest::TearDown();
  }
  static DebugDraw& draw() { return DebugDraw::get(); }
};

TEST_F(DebugDrawTest, WhatAFrameAddsLastsUntilTheNextFrameBegins) {
  wake();
  draw().line({0, 0, 0}, {1, 2, 3}, {1, 0, 0});
  draw().label({0, 2, 0}, "patrolling", {0, 1, 0});
  ASSERT_EQ(draw().lines().size(), 1u);
  EXPECT_EQ(draw().lines()[0].to, (Vec3{1, 2, 3}));
  EXPECT_EQ(draw().lines()[0].color, (Color{1, 0, 0}));
  ASSERT_EQ(draw().labels().size(), 1u);
  EXPECT_EQ(draw().labels()[0].text(), "patrolling");
  step();
  EXPECT_TRUE(draw().lines().empty());
  EXPECT_TRUE(draw().labels().empty());
}

TEST_F(DebugDrawTest, AFrameAsLargeAsAnEarlierOneAllocatesNothing) {
  wake();
  auto fill = [] {
    for (int i = 0; i < 5000; ++i) draw().line({0, 0, 0}, {static_cast<float>(i), 0, 0}, {});
    for (int i = 0; i < 100; ++i) draw().label({}, "chasing", {});
  };
  fill();
  // The addresses are taken after the first fill, since growing the lists may move them. Equal
  // addresses later show that emptying a list keeps its storage.
  const DebugDraw::Line* lines = draw().lines().data();
  const DebugDraw::Label* labels = draw().labels().data();
  for (int frame = 0; frame < 3; ++frame) {
    step();
    fill();
    EXPECT_EQ(draw().lines().data(), lines);
    EXPECT_EQ(draw().labels().data(), labels);
  }
}

TEST_F(DebugDrawTest, PastItsRoomMoreIsDroppedAndCounted) {
  // One counter covers both kinds: 3 surplus lines and 2 surplus labels make 5 dropped. clear()
  // resets it together with the lists.
  for (size_t i = 0; i < DebugDraw::kMaxLines + 3; ++i) draw().line({}, {1, 0, 0}, {});
  for (size_t i = 0; i < DebugDraw::kMaxLabels + 2; ++i) draw().label({}, "x", {});
  EXPECT_EQ(draw().lines().size(), DebugDraw::kMaxLines);
  EXPECT_EQ(draw().labels().size(), DebugDraw::kMaxLabels);
  EXPECT_EQ(draw().dropped(), 5u);
  draw().clear();
  EXPECT_EQ(draw().dropped(), 0u);
}

TEST_F(DebugDrawTest, ALabelKeepsItsAsciiTextCutToItsRoom) {
  // Replacement works per byte: a tab becomes one question mark, while the two UTF-8 bytes of an
  // accented e become two. Newlines are kept, and an empty text still adds a label.
  const struct {
    std::string text, kept;
  } cases[] = {
      {"pausing 1.5 s\nnurse: going back", "pausing 1.5 s\nnurse: going back"},
      {"tab\there", "tab?here"},
      {"caf\xc3\xa9", "caf??"},
      {std::string(100, 'a'), std::string(DebugDraw::kLabelBytes, 'a')},
      {"", ""},
  };
  for (const auto& c : cases) {
    draw().clear();
    draw().label({}, c.text, {});
    ASSERT_EQ(draw().labels().size(), 1u);
    EXPECT_EQ(draw().labels()[0].text(), c.kept) << c.text;
  }
}

TEST_F(DebugDrawTest, ACircleIsAClosedRingOfChordsAtItsRadiusInTheHorizontalPlane) {
  const Vec3 centre{2, 1.5f, -3};
  draw().circle(centre, 4, {}, 32);
  const auto lines = draw().lines();
  ASSERT_EQ(lines.size(), 32u);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const Vec3& p : {lines[i].from, lines[i].to}) {
      EXPECT_NEAR(distance(p, centre), 4.0f, 1e-4f);
      EXPECT_FLOAT_EQ(p.y, centre.y);
    }
    // The modulo compares the end of chord 31 with the start of chord 0, which proves that the
    // ring closes.
    EXPECT_LT(distance(lines[i].to, lines[(i + 1) % lines.size()].from), 1e-4f);
  }
}

}  // namespace
}  // namespace nw
