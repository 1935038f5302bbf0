/*
 * Plays a controller's states along a time that is not wrapped for loops: advance() cuts a frame
 * into hops, each ending at an exit transition or at the frame's end. A hop hands its stretch of
 * time to fireEvents() before time_ moves, since an event's receiver may call play() and change
 * the state midway. enter() counts switches in switches_, which is how fireEvents() notices one.
 * params_ runs parallel to the controller's parameters and is filled by resetToController().
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace nw {
namespace {
// Exit transitions may chain (a state left at its start); a frame takes at most this many.
constexpr int kMaxHopsPerFrame = 16;
// Below this length a looping state is treated as a held pose (it would start over endlessly).
constexpr float kMinLoopLength = 1e-4f;
// Most cycles of a looping state whose events one frame fires (a frame far longer than the state).
constexpr long kMaxCyclesPerFrame = 1000;

const std::string kNoState;
}  // namespace

// Without a controller or states, state_ stays -1, so current() gives null and advance() does
// nothing.
void Animator::resetToController() {
  params_.clear();
  state_ = -1;
  time_ = 0;
  fresh_ = true;
  if (!controller || controller->states.empty()) return;
  for (const AnimatorParameter& p : controller->parameters) params_.push_back(p.defaultValue);
  // An index out of range is pulled in: with 3 states, 7 becomes 2 and -1 becomes 0.
  enter(std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1), 0);
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  reported_.clear();
  resetToController();
}

void Animator::reportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  Log::error("Animator \"" + gameObject().path() + "\": " + what);
}

void Animator::setBool(std::string_view parameter, bool value) {
  const int i = controller ? controller->findParameter(parameter) : -1;
  // The size check covers a controller assigned to the public field without a reset, when params_
  // may still have the old count.
  if (i < 0 || static_cast<size_t>(i) >= params_.size()) {
    reportOnce("no parameter \"" + std::string(parameter) + "\"");
    return;
  }
  params_[static_cast<size_t>(i)] = value;
}

bool Animator::getBool(std::string_view parameter) const {
  const int i = controller ? controller->findParameter(parameter) : -1;
  return i >= 0 && static_cast<size_t>(i) < params_.size() && params_[static_cast<size_t>(i)];
}

bool Animator::play(std::string_view stateName, std::optional<float> normalizedTime) {
  const int i = controller ? controller->findState(stateName) : -1;
  if (i < 0) {
    reportOnce("no state \"" + std::string(stateName) + "\"");
    return false;
  }
  // Leaving out enter() lets a caller ask for the same state each frame without restarting it or
  // making its start events due again.
  if (!normalizedTime && i == state_) return true;
  const float length = controller->states[static_cast<size_t>(i)].length;
  // The fraction has no upper limit: 1.5 of a 2 second state enters it at 3 seconds.
  enter(i, std::max(0.0f, normalizedTime.value_or(0)) * length);
  return true;
}

const std::string& Animator::currentStateName(int layer) const {
  const AnimatorState* s = current();
  return layer == 0 && s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = current();
  if (!s) return 0;
  return s->length > 0 ? time_ / s->length : 1.0f;
}

const AnimatorState* Animator::current() const {
  if (!controller || state_ < 0 || static_cast<size_t>(state_) >= controller->states.size()) return nullptr;
  return &controller->states[static_cast<size_t>(state_)];
}

// Entering the current state again counts as a switch too, so fireEvents() stops for that as well.
void Animator::enter(int state, float time) {
  state_ = state;
  time_ = time;
  fresh_ = true;
  ++switches_;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const auto& [param, value] : t.conditions)
    if (static_cast<size_t>(param) >= params_.size() || params_[static_cast<size_t>(param)] != value)
      return false;
  return true;
}

const AnimatorTransition* Animator::conditionTransition() const {
  for (const AnimatorTransition& t : current()->transitions)
    if (t.exitTime < 0 && conditionsHold(t)) return &t;
  return nullptr;
}

void Animator::update() { advance(Time::deltaTime()); }

void Animator::advance(float seconds) {
  float remaining = seconds * std::max(0.0f, speed);
  if (!current() || !(remaining > 0)) return;
  for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
    if (const AnimatorTransition* t = conditionTransition()) enter(t->to, 0);
    const AnimatorState& s = *current();
    if (!(s.speed > 0)) return;  // this state stands still
    const float from = time_;
    const float to = time_ + remaining * s.speed;

    // The earliest exit point this frame reaches (one already passed is taken at once).
    const AnimatorTransition* exit = nullptr;
    float exitAt = 0;
    // With length 2 and exitTime 0.75 the exit lies at 1.5 s; a hop from 1.4 to 1.7 stops there
    // and leaves 0.2 s for the next state. On a tie the transition listed first wins.
    for (const AnimatorTransition& t : s.transitions) {
      if (t.exitTime < 0 || !conditionsHold(t)) continue;
      const float at = std::max(from, t.exitTime * s.length);
      if (at <= to && (!exit || at < exitAt)) {
        exit = &t;
        exitAt = at;
      }
    }
    const float end = exit ? exitAt : to;
    // enter() has already set time_ and fresh_ for the new state, so they must not be overwritten
    // here.
    if (!fireEvents(from, end)) return;  // an event played another state: it starts next frame
    time_ = end;
    fresh_ = false;
    if (!exit) return;
    // The stretch is in the state's own seconds; dividing by its speed turns it back into frame
    // time.
    remaining -= (end - from) / s.speed;
    enter(exit->to, 0);
    if (!(remaining > 0)) return;
  }
}

// The span excludes `from` and includes `to`, so an event at 0.5 fires in the step 0.3 to 0.5 and
// not again in 0.5 to 0.7. Just after enter(), `from` counts too.
bool Animator::fireEvents(float from, float to) {
  const AnimatorState& s = *current();
  if (s.events.empty()) return true;
  const unsigned before = switches_;
  const bool startIncluded = fresh_;
  auto due = [&](float t) { return (startIncluded ? t >= from : t > from) && t <= to; };
  if (!s.loop || s.length < kMinLoopLength) {
    for (const AnimationEvent& e : s.events) {
      if (!due(e.time)) continue;
      fire(e);
      if (switches_ != before) return false;
    }
    return true;
  }
  // With length 2 and a step from 1.5 to 4.2, cycles 0 to 2 are tried; an event at 0.5 falls at
  // 0.5, 2.5 and 4.5, and fires once, at 2.5.
  const long firstCycle = static_cast<long>(std::floor(from / s.length));
  const long lastCycle =
      std::min(static_cast<long>(std::floor(to / s.length)), firstCycle + kMaxCyclesPerFrame);
  for (long k = firstCycle; k <= lastCycle; ++k) {
    for (const AnimationEvent& e : s.events) {
      if (!due(static_cast<float>(k) * s.length + e.time)) continue;
      fire(e);
      if (switches_ != before) return false;
    }
  }
  return true;
}

// Components are asked in order until one accepts the message; the animator passes over itself.
void Animator::fire(const AnimationEvent& e) {
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get());
        b && b != this && b->receiveMessage(e.function, e.argument))
      return;
  reportOnce("no receiver for the event \"" + e.function + "\" of state \"" + current()->name + "\"");
}

}  // namespace nw
