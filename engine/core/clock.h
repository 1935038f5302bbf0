#pragma once
// Game and real time. The frame loop advances it; everything else reads it through Time.

namespace nw {

class Time {
 public:
  /// Seconds of game time this frame covers (scaled); inside a fixed step, the fixed step length.
  static float deltaTime();
  /// Seconds of real time this frame covers (not scaled).
  static float unscaledDeltaTime();
  /// Game time in seconds since the start: stands still while the time scale is 0.
  static float time();
  /// Real time in seconds since the start.
  static float realtimeSinceStartup();
  /// 1 in play, 0 while frozen (values between are allowed).
  static float timeScale();
  static void setTimeScale(float scale);
  /// Length of one physics step, seconds.
  static constexpr float fixedDeltaTime = 0.02f;
  /// Frames begun since the start.
  static int frameCount();
  /// True while fixed steps run.
  static bool inFixedStep();

  // Driven by the frame loop.
  static void beginFrame(float realDelta);
  static void setInFixedStep(bool inFixed);
  static void advanceFixed();
  /// Back to the start state (time 0, scale 1); for the engine's start-up and tests.
  static void reset();
};

}  // namespace nw
