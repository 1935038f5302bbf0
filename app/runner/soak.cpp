/*
 * Plays whole nights back to back with a bot at the controls and gathers statistics until the real
 * time is spent or a quit is requested. Each pass of the outer loop seeds the generator, loads the
 * building, lists its monsters and then steps the world in fixed frames until the night ends. Two
 * clocks run side by side: real time bounds the soak and measures frames, simulated time bounds a
 * night and measures how long anyone stood still. Totals gather in one report, printed and handed
 * back only after the last night.
 */
#include "app/runner/soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/runner/autoplay_player.h"
#include "app/runner/monster_placement.h"
#include "app/runner/quit_signals.h"
#include "engine/core/random.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/settings_keys.h"
#include "src/game/level/event_log.h"
#include "src/game/level/game_manager.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/player/player_movement.h"

namespace nw::runner {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A night that lasts longer than this is given up as out of time, s of simulated time.
constexpr float kLongestNight = 900.0f;
/// The frames after a load not counted for the slowest frame.
constexpr int kStartFrames = 2;

using Clock = std::chrono::steady_clock;

// One monster's stand: where it was at the last check and how many simulated seconds it has stayed
// there. The monster may be gone by a later frame, so the reference is tested at each use.
struct Watch {
  Ref<Transform> at;
  Vec3 last;
  float still = 0;
};

}  // namespace

int runSoak(const RunOptions& options, double realSeconds, std::ostream& out, SoakReport* result) {
  QuitSignals signals;
  RunOptions first = options;
  first.scene = "1";
  first.level = 1;
  std::optional<ScriptPlayer> script;
  if (auto failed = prepareRun(first, out, script)) return *failed;
  unsigned seed =
      options.seed ? *options.seed : static_cast<unsigned>(Clock::now().time_since_epoch().count());
  SoakReport r;
  const auto started = Clock::now();
  auto realElapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
  // Both conditions are tested before a night begins, so a `realSeconds` of 0 plays none and
  // reports zeros.
  for (int night = 0; realElapsed() < realSeconds && !QuitSignals::requested(); ++night) {
    const int level = night % 3 + 1;
    // Seeding comes before the load, so that random draws made while loading already follow from
    // this night's seed.
    Random::seed(seed);
    Settings::setInt(game::keys::kLevel, level);
    std::string error;
    if (!World::get().loadSceneNow(1, &error)) {
      out << "nightward: " << error << "\n";
      // A failed load ends the whole soak: no report is printed and `result` stays untouched.
      return endRun(1);
    }
    ++seed;
    if (options.placeMonsters) placeMonsters();
    // Listed after placeMonsters(), so that monsters it adds are watched too.
    std::vector<Watch> monsters;
    for (SceneObject* root : World::get().allRoots())
      for (game::MonsterMind* m : root->getComponentsInChildren<game::MonsterMind>())
        monsters.push_back({&m->transform(), m->transform().position(), 0});
    AutoplayPlayer bot;
    game::GameManager::Outcome outcome = game::GameManager::Outcome::Playing;
    int frame = 0;
    bool timeUp = false;
    // At 60 frames a simulated second, the limit of 900 s is about 54000 frames.
    for (float t = 0; t < kLongestNight && !QuitSignals::requested(); t += kFrame, ++frame) {
      // The soak's time ends the night under way too: a night the player survives lasts long.
      if (realElapsed() >= realSeconds) {
        timeUp = true;
        break;
      }
      bot.beforeFrame(kFrame);
      // Taken after the bot has acted, so its own work is not in the frame's time.
      const auto before = Clock::now();
      World::get().frame(kFrame);
      // The night's first frames start every component of the fresh building; the rest are the game's.
      if (frame >= kStartFrames)
        r.slowestFrameMs = std::max(r.slowestFrameMs,
                                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      const game::GameManager* gm = game::GameManager::Instance();
      outcome = gm ? gm->outcome() : outcome;
      if (outcome != game::GameManager::Outcome::Playing) break;
      for (Watch& w : monsters) {
        const Transform* at = w.at.get();
        if (!at) continue;
        const game::MonsterMind* mind = at->gameObject().getComponent<game::MonsterMind>();
        if (!mind || !mind->enabled()) continue;
        const Vec3 now = at->position();
        // Less than 0.001 in a frame counts as standing. After 120 such frames `still` is about 2
        // s; one longer step puts it back to 0.
        w.still = distance(now, w.last) < 0.001f ? w.still + kFrame : 0;
        w.last = now;
        r.longestMonsterStand = std::max(r.longestMonsterStand, w.still);
      }
    }
    bot.release();
    r.longestPlayerStand = std::max(r.longestPlayerStand, bot.longestStand());
    ++r.nights;
    ++r.played[level - 1];
    if (outcome == game::GameManager::Outcome::Won) {
      ++r.won[level - 1];
    } else if (outcome == game::GameManager::Outcome::Died) {
      // The cause as the log has it: the monster's kill, in a chase or in a hideout.
      int cause = 0;
      // Walks from the newest event back to the level's first: with 12 recorded and a first of 9
      // it visits 11, 10 and 9. The test precedes the decrement, so a first of 0 also ends
      // properly.
      for (uint64_t s = game::EventLog::recorded(); s-- > game::EventLog::levelFirst();)
        if (const game::GameEvent* e = game::EventLog::find(s); e && e->kind == game::GameEventKind::Caught) {
          cause = e->subjectName().empty() ? 1 : 2;
          break;
        }
      (cause == 1 ? r.caughtInChase : cause == 2 ? r.foundInHideout : r.otherDeaths)++;
    } else if (timeUp) {
      ++r.cutShort;
    } else {
      ++r.outOfTime;
    }
  }
  char line[512];
  std::snprintf(
      line, sizeof line,
      "nightward: soak of %.0f s: %d nights; won level 1 %d of %d, level 2 %d of %d, level 3 %d of %d; "
      "deaths: %d caught in a chase, %d found in a hideout, %d other; %d out of time; %d cut short by the "
      "soak's end; longest awake "
      "monster stand %.2f s; longest autoplay stand %.2f s; slowest frame %.2f ms\n",
      realSeconds, r.nights, r.won[0], r.played[0], r.won[1], r.played[1], r.won[2], r.played[2],
      r.caughtInChase, r.foundInHideout, r.otherDeaths, r.outOfTime, r.cutShort,
      static_cast<double>(r.longestMonsterStand), static_cast<double>(r.longestPlayerStand),
      r.slowestFrameMs);
  out << line;
  if (result) *result = r;
  return endRun(0);
}

}  // namespace nw::runner
