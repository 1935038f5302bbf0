#include "src/game/level/death_recap.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/ui/text.h"
#include "src/game/level/event_log.h"

namespace nw::game {

namespace {

using Kind = GameEventKind;

struct Texts {
  const char* floors[3];
  const char* heard;        // floor, metres
  const char* saw;          // floor, metres
  const char* chased;       // seconds
  const char* doorsOpen;    //
  const char* doorsOpened;  // count
  const char* searched;     // seconds hidden
  const char* chance;       // seconds allowed, percent
  const char* useless;      // percent
};

constexpr Texts kEnglish{
    {"on the ground floor", "on the middle floor", "on the top floor"},
    "It heard your steps %s, %.0f m away.",
    "It saw you %s, %.0f m away.",
    "It chased you for %.0f s",
    ", and every door on its way stood open.",
    ", and opened %d door(s) on its way.",
    "It searched your hideout when you had sat there for %.0f s.",
    "After %.0f s in one place it has a %.0f%% chance to find you.",
    "Hideouts do not help against it: it finds you with a %.0f%% chance.",
};

constexpr Texts kChinese{
    {"在底楼", "在中层", "在顶楼"},
    "它%s，在 %.0f 米外听见了你的脚步。",
    "它%s，在 %.0f 米外看见了你。",
    "它追了你 %.0f 秒",
    "，途中的门都开着。",
    "，途中打开了 %d 扇门。",
    "你在藏身处待了 %.0f 秒后，它搜查了那里。",
    "在一处藏身超过 %.0f 秒，它就有 %.0f%% 的机会发现你。",
    "藏身处对它无效：它有 %.0f%% 的机会发现你。",
};

template <typename... A>
std::string format(const char* pattern, A... args) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, args...);
  return line;
}

const char* floorText(const Texts& t, int floor) { return floor >= 0 && floor <= 2 ? t.floors[floor] : ""; }

}  // namespace

std::string deathRecap(ComfortLanguage language) {
  const Texts& t = language == ComfortLanguage::Chinese ? kChinese : kEnglish;
  const uint64_t from = std::max(EventLog::levelFirst(), EventLog::oldestKept());
  std::optional<GameEvent> caught;
  for (uint64_t s = EventLog::recorded(); s-- > from;) {
    const GameEvent* e = EventLog::find(s);
    if (e && e->kind == Kind::Caught) {
      caught = *e;
      break;
    }
  }
  if (!caught) return {};
  const int16_t killer = caught->actor;

  if (!caught->subjectName().empty()) {
    // Found in a hideout: the check just before the kill holds the draw.
    for (uint64_t s = caught->sequence; s-- > from;) {
      const GameEvent* e = EventLog::find(s);
      if (!e || e->actor != killer || e->kind != Kind::HideoutChecked) continue;
      std::string text = format(t.searched, static_cast<double>(e->target.x)) + "\n";
      const double percent = std::round(e->value2 * 100.0f);
      if (e->target.y > 0.01f)
        text += format(t.chance, static_cast<double>(e->target.y), percent);
      else
        text += format(t.useless, percent);
      return text;
    }
    return {};
  }

  // A catch in a chase: the chase began with the first sighting or step heard after the killer's last
  // pause or waking before the catch. Doors it opened or forced on the way lay between them.
  std::optional<GameEvent> start;
  int doors = 0;
  for (uint64_t s = caught->sequence; s-- > from;) {
    const GameEvent* e = EventLog::find(s);
    if (!e || e->actor != killer) continue;
    // A route chosen as a pause ends does not end a chase a step heard in the pause began.
    if (e->kind == Kind::Paused || e->kind == Kind::MonsterWoke) break;
    if (e->kind == Kind::Sighting || e->kind == Kind::StepHeard) start = *e;
    if (e->kind == Kind::DoorOpened || (e->kind == Kind::DoorForced && e->result)) ++doors;
  }
  if (!start) return {};
  std::string text = format(start->kind == Kind::StepHeard ? t.heard : t.saw, floorText(t, start->floor),
                            static_cast<double>(start->value)) +
                     "\n";
  text += format(t.chased, static_cast<double>(caught->time - start->time));
  text += doors == 0 ? std::string(t.doorsOpen) : format(t.doorsOpened, doors);
  return text;
}

void DeathRecap::onEnable() {
  shown_ = ComfortSettings::language();
  if (Text* text = getComponent<Text>()) text->text = deathRecap(shown_);
}

void DeathRecap::update() {
  if (ComfortSettings::language() != shown_) onEnable();
}

}  // namespace nw::game
