/*
 * Feeds a follower of the full-screen setting short runs of frames and checks what it tells the
 * window on each. One follower lives through a whole case and carries its memory from frame to
 * frame, so the order of the frames is part of each test.
 */
#include "app/runner/full_screen_follower.h"

#include <gtest/gtest.h>

#include <vector>

namespace nw::runner {
namespace {

// Frame by frame: the stored setting, the window's state, and what the window is told (-1 nothing).
TEST(FullScreenFollower, TheFlagWinsOverAStoredOffUntilTheSettingChanges) {
  struct Frame {
    bool stored, windowFull;
    int told;
  };
  const struct {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"--fullscreen against a stored off: stays full, the store untouched, until the player switches",
       {{false, true, -1}, {false, true, -1}, {true, true, -1}, {false, true, 0}}},
      {"a stored on opens a window started without the flag", {{true, false, 1}, {true, true, -1}}},
      {"a stored off and no flag: nothing to do", {{false, false, -1}, {false, false, -1}}},
      {"the settings screen turns it on later", {{false, false, -1}, {true, false, 1}, {true, true, -1}}},
      {"F11 switched the window and stored it: nothing more", {{false, false, -1}, {true, true, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenFollower follower;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      const std::optional<bool> told = follower.follow(f.stored, f.windowFull);
      // The optional is folded into the table's int: empty gives -1, false 0 and true 1, which
      // keeps "leave full screen" apart from "no order".
      EXPECT_EQ(told ? static_cast<int>(*told) : -1, f.told) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace nw::runner
