/*
 * Runs the key capture of one controls line. Rebind() claims the capture slot shared through
 * KeyBindings, update() then offers a newly pressed key to KeyBindings::rebind() until one is
 * bound or Escape ends the wait, and show() derives both texts afresh from that state. The line
 * keeps no waiting flag of its own: it waits exactly while the slot holds its action.
 */
#include "src/game/comfort/binding_row.h"

#include "engine/input/input.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {
namespace {

bool waitingFor(GameAction action) { return KeyBindings::capturing() == action; }

}  // namespace

void BindingRow::awake() {
  registerMessage("Rebind", [this](const std::string&) { Rebind(); });
}

void BindingRow::onDisable() {
  // Ends only a capture of this line's action, so hiding it leaves another line's wait running.
  if (waitingFor(action)) KeyBindings::endCapture();
}

void BindingRow::Rebind() {
  KeyBindings::beginCapture(action);
  refusal_.clear();
  show();
}

void BindingRow::update() {
  if (waitingFor(action)) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
      const auto key = static_cast<KeyCode>(i);
      if (!Input::getKeyDown(key)) continue;
      // Tested before rebind(), which refuses Escape and would leave the line waiting.
      if (key == KeyCode::Escape) {
        KeyBindings::endCapture();
        refusal_.clear();
        break;
      }
      const KeyBindings::RebindResult r = KeyBindings::rebind(action, key);
      if (r.outcome == KeyBindings::Outcome::Bound) {
        KeyBindings::endCapture();
        refusal_.clear();
      } else if (r.outcome == KeyBindings::Outcome::Taken) {
        refusal_ = std::string(keyName(key)) + ComfortSettings::pick(" is taken by: ", "已用于：") +
                   KeyBindings::label(r.holder);
      }
      break;
    }
  }
  show();
}

void BindingRow::show() {
  if (Text* t = label.get()) {
    if (t->text != KeyBindings::label(action)) t->text = KeyBindings::label(action);
  }
  Text* t = value.get();
  if (!t) return;
  std::string shown;
  if (!waitingFor(action))
    shown = KeyBindings::describe(action);
  else if (!refusal_.empty())
    shown = refusal_;
  else
    shown = ComfortSettings::pick("Press a key or button (Esc cancels)", "按下按键（Esc 取消）");
  if (t->text != shown) t->text = std::move(shown);
}

}  // namespace nw::game
