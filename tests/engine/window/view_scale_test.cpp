// The 3D view's scale as frame times come in: where it settles, that it stays there, and its limits.

#include "engine/window/view_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nw {
namespace {

/// A renderer whose frame costs `fixed` plus `full` times the share of a full-size view's pixels, with a
/// small alternating jitter.
struct Renderer {
  double fixed, full;
  int n = 0;
  double frame(float scale) { return fixed + full * scale * scale + ((n++ % 2) ? 0.3 : -0.3); }
};

TEST(ViewScale, SettlesWhereTheMedianFrameMeetsTheTargetAndStaysThere) {
  // Fixed parts below, at and above the one the model assumes; the last two are two cores' at 1280x720
  // (a first step from 0.45 lands on 0.6, whose frames there are well under the target).
  struct Case {
    double fixed, full;
  } cases[] = {{3, 20}, {4, 12}, {2, 18}, {3.5, 9}, {7, 12}, {5.5, 10}, {6, 14}, {4.5, 9.5}, {4, 11}};
  const double target = ViewScale::Settings{}.targetMs;
  for (const Case& c : cases) {
    ViewScale view;
    Renderer r{c.fixed, c.full};
    for (int i = 0; i < 400; ++i) view.addFrame(r.frame(view.scale()));
    const double settled = c.fixed + c.full * view.scale() * view.scale();
    // Near the target from below too: a view left where its frames have a tenth of the target to spare
    // is smaller than it needs to be.
    EXPECT_GE(settled, target * 0.9 - 0.3) << c.fixed << " + " << c.full;
    EXPECT_LE(settled, target * 1.1 + 0.3) << c.fixed << " + " << c.full;
    int changes = 0;
    for (int i = 0; i < 1000; ++i) changes += view.addFrame(r.frame(view.scale())) ? 1 : 0;
    EXPECT_EQ(changes, 0) << c.fixed << " + " << c.full;
  }
}

TEST(ViewScale, FramesThatOftenRunSlowHoldTheScaleDownThoughTheMedianHasRoom) {
  // Every fourth frame costs twice as much: the median alone would let the view grow to full size here,
  // but then a quarter of the frames would pass the budget for slow ones.
  struct Spiky {
    double fixed, full;
    int n = 0;
    double frame(float scale) {
      const double t = fixed + full * scale * scale;
      return (n++ % 4 == 0) ? t * 2 : t;
    }
  };
  ViewScale::Settings s;
  ViewScale view(s);
  Spiky r{3, 5};
  const auto slowAt = [&](float scale) { return (r.fixed + r.full * scale * scale) * 2; };
  for (int i = 0; i < 600; ++i) {
    view.addFrame(r.frame(view.scale()));
    if (i >= 300) {
      ASSERT_LE(slowAt(view.scale()), s.slowMs) << "frame " << i;
    }
  }
  EXPECT_LT(view.scale(), s.max) << "the median alone (8 ms at full size) would have grown it";
  EXPECT_GT(slowAt(view.scale()), s.slowMs * 0.85 - 1) << "held down no further than the slow frames need";
}

TEST(ViewScale, StaysWithinItsLimitsAndMovesByLimitedSteps) {
  ViewScale::Settings s;
  s.start = 0.7f;
  ViewScale slow(s), fast(s);
  Renderer heavy{3, 200}, light{1, 1};
  float last = slow.scale();
  for (int i = 0; i < 200; ++i) {
    slow.addFrame(heavy.frame(slow.scale()));
    EXPECT_LE(std::fabs(slow.scale() - last), s.maxStep + 1e-6f);
    last = slow.scale();
    fast.addFrame(light.frame(fast.scale()));
  }
  EXPECT_FLOAT_EQ(slow.scale(), s.min);
  EXPECT_FLOAT_EQ(fast.scale(), s.max);
}

TEST(ViewScale, FramesHeldToTheDisplaysRefreshWithinTheBandChangeNothing) {
  ViewScale::Settings s;
  s.targetMs = 17.5;  // waiting for a 60 Hz display, as the window sets it up
  s.slowMs = 30;      // a slow frame misses a refresh
  s.start = 0.7f;
  ViewScale view(s);
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(view.addFrame(16.7));
  EXPECT_FLOAT_EQ(view.scale(), s.start);
}

TEST(ViewScale, ThePlayersFloorHoldsItUpAndWithoutAdaptingFixesIt) {
  struct Case {
    const char* name;
    float floor;
    bool adapt;
    double full;      // ms of a full-size view
    float low, high;  // where the scale may end
  } cases[] = {
      {"slow frames settle on a raised floor", 0.7f, true, 40, 0.7f, 0.7f},
      {"fast frames still grow to full size", 0.7f, true, 2, 1.0f, 1.0f},
      {"not adapting, fast frames stay at the floor", 0.6f, false, 2, 0.6f, 0.6f},
      {"not adapting, slow frames stay at the floor", 0.9f, false, 40, 0.9f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewScale view;
    Renderer r{3, c.full};
    EXPECT_EQ(view.setFloor(c.floor, c.adapt), true) << "the starting 0.45 is below every floor here";
    EXPECT_GE(view.scale(), c.floor);
    for (int i = 0; i < 200; ++i) view.addFrame(r.frame(view.scale()));
    EXPECT_GE(view.scale(), c.low - 1e-6f);
    EXPECT_LE(view.scale(), c.high + 1e-6f);
    EXPECT_FALSE(view.setFloor(c.floor, c.adapt)) << "the same choice again changes nothing";
  }
}

}  // namespace
}  // namespace nw
