/*
 * Walks the active scene's object tree to confirm that each comfort option and key binding has a
 * line on screen and, on request, that captions are set up. Components are gathered by type and
 * compared with the game's own lists of options and actions. A mismatch goes to the fail callback
 * and the check carries on, except that a missing settings panel ends it. Both entry points read
 * whatever scene is active, so one must be loaded first.
 */
#include "app/runner/check_comfort.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "src/game/comfort/binding_row.h"
#include "src/game/comfort/caption_board.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/comfort/settings_row.h"

namespace nw::runner {
namespace {

template <class T>
std::vector<T*> everywhere() {
  // Relies on getComponentsInChildren adding to the list rather than clearing it, so that the
  // results of all roots add up.
  std::vector<T*> all;
  for (const auto& root : World::get().activeScene().roots())
    root->template getComponentsInChildren<T>(all, true);
  return all;
}

}  // namespace

void checkComfort(bool captions, const ReportFailure& fail) {
  const std::vector<game::SettingsRow*> rows = everywhere<game::SettingsRow>();
  const SceneObject* panel = nullptr;
  for (game::SettingsRow* row : rows) {
    // Climbs from the row itself through its ancestors. Once a panel is found the condition stops
    // this climb and those of later rows, so a SettingsPanel without any SettingsRow beneath it
    // counts as missing.
    for (const Transform* t = &row->transform(); t && !panel; t = t->parent())
      if (t->gameObject().name() == "SettingsPanel") panel = &t->gameObject();
    if (!row->value.get())
      fail(&row->gameObject(), "a SettingsRow names no value text: its value never shows");
  }
  if (!panel) {
    fail(nullptr, "no SettingsPanel with SettingsRow lines: the player's settings cannot be changed");
    return;
  }
  for (const game::ComfortOptionInfo& o : game::ComfortSettings::all())
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const game::SettingsRow* r) { return r->option == o.option; }))
      fail(panel, std::string("the settings screen has no line for \"") + o.key + "\"");
  // One matching call on one SettingsButton is enough. The target is compared with the panel found
  // above, so showing another object, or passing "false", does not count.
  bool opened = false;
  for (Button* b : everywhere<Button>())
    if (b->gameObject().name() == "SettingsButton")
      for (const UiCall& call : b->onClickCalls)
        opened =
            opened || (call.target.get() == panel && call.method == "SetActive" && call.argument == "true");
  if (!opened) fail(panel, "no SettingsButton shows the SettingsPanel: the settings screen cannot be opened");
  const std::vector<game::BindingRow*> bindings = everywhere<game::BindingRow>();
  // A row for the action whose value text is unset counts as no row. The action's number indexes
  // the name table, so that table must follow the enum's order.
  for (game::GameAction a : game::KeyBindings::actions())
    if (std::none_of(bindings.begin(), bindings.end(),
                     [&](const game::BindingRow* r) { return r->action == a && r->value.get(); }))
      fail(panel, std::string("the controls screen has no line showing the keys of \"") +
                      game::enumNames(a)[static_cast<size_t>(a)] + "\"");

  if (!captions) return;
  const std::vector<game::CaptionBoard*> boards = everywhere<game::CaptionBoard>();
  if (boards.empty()) fail(nullptr, "no CaptionBoard: captions never show");
  for (game::CaptionBoard* board : boards) {
    if (board->lines.empty()) fail(&board->gameObject(), "the CaptionBoard has no lines");
    for (const Ref<Text>& line : board->lines)
      if (!line.get()) fail(&board->gameObject(), "a line of the CaptionBoard names no text");
    // Three lines with two backdrops fail on the sizes; three with three, one of them unset, fail
    // on the second test. Either way the board is reported once.
    if (board->backdrops.size() != board->lines.size() ||
        std::any_of(board->backdrops.begin(), board->backdrops.end(),
                    [](const Ref<Image>& b) { return !b.get(); }))
      fail(&board->gameObject(),
           "not every line of the CaptionBoard has a backdrop: captions over a bright view are hard to read");
    for (const game::SoundCaption& c : board->captions)
      if (c.clip.empty() || c.english.empty())
        fail(&board->gameObject(), "a caption of the CaptionBoard names no clip or has no English text");
  }
}

// Names come board by board, with repeats and empty names kept. Without boards the list is empty.
std::vector<std::string> captionedClips() {
  std::vector<std::string> clips;
  for (const game::CaptionBoard* board : everywhere<game::CaptionBoard>())
    for (const game::SoundCaption& c : board->captions) clips.push_back(c.clip);
  return clips;
}

}  // namespace nw::runner
