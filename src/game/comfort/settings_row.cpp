/*
 * Turns the buttons' messages into steps of the option and copies its value into the row's text.
 */
#include "src/game/comfort/settings_row.h"

#include <string>

namespace nw::game {

void SettingsRow::awake() {
  registerMessage("Step", [this](const std::string& text) { Step(text.starts_with("-") ? -1 : 1); });
}

void SettingsRow::update() {
  Text* text = value.get();
  if (!text) return;
  std::string shown = ComfortSettings::valueText(option);
  if (text->text != shown) text->text = std::move(shown);
}

void SettingsRow::Step(int direction) {
  ComfortSettings::step(option, direction);
  // Shows the new value at once instead of a frame later.
  update();
}

}  // namespace nw::game
