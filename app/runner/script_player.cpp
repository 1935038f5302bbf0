/*
 * Feeds the actions of a sorted script into the engine's input as time passes. Each advance first
 * moves or lifts the drags under way, then performs the actions from next_ onward that have come
 * due, with new drags joining the running ones. A click or message that finds no taker is printed
 * as a problem and playing goes on.
 */
#include "app/runner/script_player.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace nw::runner {

ScriptPlayer::ScriptPlayer(InputScript script, Clicker clicker, KeyMeaning keyMeaning, std::ostream& problems)
    : script_(std::move(script)),
      clicker_(std::move(clicker)),
      keyMeaning_(std::move(keyMeaning)),
      problems_(problems) {}

// The lowest id no running drag holds: with fingers 0 and 2 down it returns 1.
int ScriptPlayer::freeFinger() const {
  for (int id = 0;; ++id)
    if (std::none_of(drags_.begin(), drags_.end(), [&](const RunningDrag& d) { return d.finger == id; }))
      return id;
}

void ScriptPlayer::advance(double elapsed) {
  // Drags already under way move first, so one that ends now lifts before a new one may take its finger.
  for (auto it = drags_.begin(); it != drags_.end();) {
    const ScriptAction& a = it->action;
    // Progress counts from the scripted time, not from the frame the touch began in: a drag at 5 s
    // lasting 0.5 s is halfway at 5.25 s. A zero duration goes straight to 1, which avoids
    // dividing by zero.
    double t = a.duration > 0 ? std::clamp((elapsed - a.time) / a.duration, 0.0, 1.0) : 1.0;
    Vec2 at = a.from + (a.to - a.from) * static_cast<float>(t);
    if (t >= 1.0) {
      // Lifts at the exact target, however far the frame overshot the end.
      Input::endTouch(it->finger, a.to);
      it = drags_.erase(it);
    } else {
      Input::moveTouch(it->finger, at);
      ++it;
    }
  }
  // A long frame may make several actions due; all of them run now, in list order.
  while (next_ < script_.actions.size() && script_.actions[next_].time <= elapsed) {
    // next_ moves on before the action runs, so one that fails or is skipped is not tried again.
    const ScriptAction& a = script_.actions[next_++];
    switch (a.kind) {
      case ScriptAction::Kind::Click: {
        const ButtonTap tap = clicker_ ? clicker_(a.name) : ButtonTap{};
        if (tap.result == TapResult::Missing)
          problems_ << "input script line " << a.line << ": no active button on an object named \"" << a.name
                    << "\" at " << a.time << " s\n";
        else if (tap.result == TapResult::Covered)
          problems_ << "input script line " << a.line << ": the button \"" << a.name << "\" is "
                    << (tap.coveredBy.empty() ? std::string("out of reach")
                                              : "covered by \"" + tap.coveredBy + "\"")
                    << " at " << a.time << " s\n";
        break;
      }
      case ScriptAction::Kind::Axis:
        Input::setAxisOverride(a.name, a.value);
        break;
      case ScriptAction::Kind::Key:
        Input::tapKey(a.key);
        if (keyMeaning_) keyMeaning_(a.key);
        break;
      case ScriptAction::Kind::Send:
        if (!World::get().deliverMessage(a.name, a.method, a.text))
          problems_ << "input script line " << a.line << ": no active object named \"" << a.name
                    << "\" takes \"" << a.method << "\" at " << a.time << " s\n";
        break;
      case ScriptAction::Kind::Drag: {
        if (drags_.size() >= kMaxFingers) {
          // A screen takes this many fingers; past it each touch would search all the others, every frame.
          if (!reportedFingers_)
            problems_ << "input script line " << a.line << ": more than " << kMaxFingers
                      << " fingers at once at " << a.time << " s; drags beyond them are skipped\n";
          reportedFingers_ = true;
          break;
        }
        int finger = freeFinger();
        Input::beginTouch(finger, a.from);
        // The touch lifts no earlier than the frame after it went down, however short the drag.
        drags_.push_back({a, finger});
        break;
      }
    }
  }
}

// Having started the last action is not enough: a drag still under way has yet to lift its finger.
bool ScriptPlayer::finished() const { return next_ == script_.actions.size() && drags_.empty(); }

}  // namespace nw::runner
