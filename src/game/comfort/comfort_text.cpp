/*
 * Asks ComfortSettings::pick() for the wording on each update and writes it only when it differs.
 */
#include "src/game/comfort/comfort_text.h"

#include "engine/ui/text.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {

void ComfortText::update() {
  Text* text = getComponent<Text>();
  if (!text) return;
  const std::string& wanted = ComfortSettings::pick(english, chinese);
  if (text->text != wanted) text->text = wanted;
}

}  // namespace nw::game
