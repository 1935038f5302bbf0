/*
 * Keeps one shared set of clock values that beginFrame moves on and the getters read. Game time
 * sums the scaled deltas and real time the raw ones, so a scale of 0 stops the first while the
 * second runs on.
 */
#include "engine/core/clock.h"

namespace nw {
namespace {
struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  double time = 0;
  double realtime = 0;
  float scale = 1;
  int frame = 0;
  bool inFixed = false;
};
TimeState& ts() {
  static TimeState s;
  return s;
}
}  // namespace

float Time::deltaTime() { return ts().inFixed ? fixedDeltaTime : ts().delta; }
float Time::unscaledDeltaTime() { return ts().unscaledDelta; }
float Time::time() { return static_cast<float>(ts().time); }
float Time::realtimeSinceStartup() { return static_cast<float>(ts().realtime); }
float Time::timeScale() { return ts().scale; }
void Time::setTimeScale(float scale) { ts().scale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return ts().frame; }
bool Time::inFixedStep() { return ts().inFixed; }

void Time::beginFrame(float realDelta) {
  auto& s = ts();
  s.unscaledDelta = realDelta;
  // The scale is applied here, so a change made during a frame affects delta from the next
  // beginFrame.
  s.delta = realDelta * s.scale;
  s.time += s.delta;
  s.realtime += realDelta;
  ++s.frame;
}
void Time::setInFixedStep(bool inFixed) { ts().inFixed = inFixed; }
void Time::advanceFixed() {}
void Time::reset() { ts() = TimeState{}; }

}  // namespace nw
