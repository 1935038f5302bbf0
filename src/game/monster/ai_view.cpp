/*
 * Turns the state of monsters and doors into debug lines and labels, reading that state without
 * changing it. setShown adds or removes a system whose late step calls fill, which finds the
 * monsters and walks the door lists of the three floors. For a monster, modeOf picks one mode, and
 * its colour is shared by the label and the route. The static flag, system and monster list
 * outlive any single scene.
 */
#include "src/game/monster/ai_view.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::game {
namespace {

class AiViewSystem : public EngineSystem {
 public:
  void lateStep() override { AiView::fill(DebugDraw::get()); }
};

AiViewSystem& viewSystem() {
  // One static instance gives addSystem and removeSystem the same address.
  static AiViewSystem system;
  return system;
}

bool& shownFlag() {
  static bool shown = false;
  return shown;
}

/// The monster brains of the loaded scenes, found afresh each frame into storage that is kept, so that a
/// frame allocates nothing once it has held them all.
std::vector<MonsterMind*>& monsters() {
  static std::vector<MonsterMind*> found;
  return found;
}

const char* nurseText(const MonsterMind& mind, char* buffer, size_t size) {
  const auto& s = mind.nurseStates;
  // The flags are tested from the last to the first, so the latest stage wins when several are
  // set. Only the countdown writes to the buffer; the other results are string literals.
  if (s[4]) return "nurse: going back to the hideout";
  if (s[3]) {
    std::snprintf(buffer, size, "nurse: back in %.0f s",
                  static_cast<double>(std::fmax(mind.tenSecondsTimer, 0)));
    return buffer;
  }
  if (s[2]) return "nurse: found him hiding";
  if (s[1]) return "nurse: door forced, searching";
  if (s[0]) return "nurse: chased to a door";
  return "nurse: no door chase";
}

void drawLabel(DebugDraw& draw, const MonsterMind& mind, const Vec3& feet) {
  const AiView::Mode mode = AiView::modeOf(mind);
  const std::string_view name = AiView::modeName(mode);
  // The action timer is shown only in modes that wait on it, and only between 0 and 100, so values
  // outside that range leave the label without a time.
  const bool timed = (mode == AiView::Mode::Pausing || mode == AiView::Mode::ForcingDoor ||
                      mode == AiView::Mode::Inspecting) &&
                     mind.currentActionTimer > 0 && mind.currentActionTimer < 100;
  char timer[16] = "";
  if (timed) std::snprintf(timer, sizeof timer, " %.1f s", static_cast<double>(mind.currentActionTimer));
  char nurse[40] = "";
  const char* nurseLine = mind.iAmNurse ? nurseText(mind, nurse, sizeof nurse) : "";
  // Room for every part whole; the label keeps what fits.
  char text[128];
  // The name is a string_view, which need not end in a null, so its length is passed along. A
  // nurse who is forcing a door might read "forcing a door 2.5 s" with her state on the second
  // line.
  std::snprintf(text, sizeof text, "%.*s%s%s%s", static_cast<int>(name.size()), name.data(), timer,
                mind.iAmNurse ? "\n" : "", nurseLine);
  draw.label(feet + Vec3{0, AiView::kLabelHeight, 0}, text, AiView::modeColor(mode));
}

/// A cross on the floor with a short post: where a route leads.
void drawTarget(DebugDraw& draw, const Vec3& at, const Color& color) {
  constexpr float kArm = 0.3f;
  draw.line(at + Vec3{-kArm, 0, -kArm}, at + Vec3{kArm, 0, kArm}, color);
  draw.line(at + Vec3{-kArm, 0, kArm}, at + Vec3{kArm, 0, -kArm}, color);
  draw.line(at, at + Vec3{0, 1, 0}, color);
}

void drawRoute(DebugDraw& draw, const NavAgent& agent, const Vec3& feet, const Color& color) {
  // A pending path counts as a route, so its target is drawn even before there are corners to
  // follow.
  if (!agent.hasPath() && !agent.pathPending()) return;
  const Vec3 lift{0, AiView::kFloorLift, 0};
  // Each segment starts where the last one ended, beginning at the feet. With no corners, the
  // start stays there and the faint line below runs straight to the target.
  Vec3 from = feet + lift;
  for (const Vec3& corner : agent.pathCorners()) {
    draw.line(from, corner + lift, color);
    from = corner + lift;
  }
  const Vec3 target = agent.requestedDestination() + lift;
  // A path that ends short of its target (at a closed door, or as near as the mesh gets): the rest faint.
  if (distance(from, target) > 0.05f) draw.line(from, target, {color.r, color.g, color.b, 0.35f});
  drawTarget(draw, target, color);
}

/// The eye camera's frustum from its near to its far plane: both rectangles and the four edges between.
void drawSight(DebugDraw& draw, const Camera& eyes, const Color& color) {
  const Transform& t = eyes.transform();
  const Vec3 at = t.position(), forward = t.forward(), up = t.up(), right = t.right();
  // The tangent of half the vertical angle gives the half height per metre of depth. With a 60
  // degree field of view and aspect 1.5, depth 10 gives a half height of about 5.77 and a half
  // width of about 8.66.
  const float tanHalf = std::tan(eyes.fieldOfView * 0.5f * kDeg2Rad);
  Vec3 corners[2][4];
  const float depths[2] = {eyes.nearClipPlane, eyes.farClipPlane};
  for (int d = 0; d < 2; ++d) {
    const float h = depths[d] * tanHalf, w = h * eyes.aspect;
    const Vec3 centre = at + forward * depths[d];
    corners[d][0] = centre - right * w - up * h;
    corners[d][1] = centre + right * w - up * h;
    corners[d][2] = centre + right * w + up * h;
    corners[d][3] = centre - right * w + up * h;
  }
  for (int i = 0; i < 4; ++i) {
    // The modulo joins corner 3 back to corner 0, which closes each rectangle.
    draw.line(corners[0][i], corners[0][(i + 1) % 4], color);
    draw.line(corners[1][i], corners[1][(i + 1) % 4], color);
    draw.line(corners[0][i], corners[1][i], color);
  }
}

void drawMonster(DebugDraw& draw, const MonsterMind& mind) {
  const NavAgent* agent = mind.myAgent.get();
  const Vec3 position = mind.transform().position();
  // The agent's base offset is taken off the object's position to get down to the floor; without
  // an agent the position itself serves as the feet.
  const Vec3 feet = position - Vec3{0, agent ? agent->baseOffset : 0, 0};
  const Color color = AiView::modeColor(AiView::modeOf(mind));
  drawLabel(draw, mind, feet);
  if (agent) drawRoute(draw, *agent, feet, color);
  if (const MonsterVision* vision = mind.myVision.get())
    if (const Camera* eyes = vision->eyes())
      drawSight(draw, *eyes, mind.canSeePlayer ? AiView::kSightSeeing : AiView::kSight);
  draw.circle(feet + Vec3{0, AiView::kFloorLift, 0}, mind.noticeSoundDistance, AiView::kHearing, 64);
}

/// A post at the door with a ring about its foot.
void drawDoor(DebugDraw& draw, const DoorScript& door) {
  const Vec3 at = door.transform().position();
  const Color color = AiView::doorColor(door);
  draw.line(at, at + Vec3{0, AiView::kDoorMarkHeight, 0}, color);
  draw.circle(at + Vec3{0, AiView::kFloorLift, 0}, 0.35f, color, 12);
  draw.circle(at + Vec3{0, AiView::kDoorMarkHeight, 0}, 0.2f, color, 8);
}

}  // namespace

bool AiView::shown() { return shownFlag(); }

void AiView::setShown(bool on) {
  // The flag is kept here because shown() answers from it rather than asking the World.
  shownFlag() = on;
  if (on) {
    World::get().addSystem(&viewSystem());
  } else {
    World::get().removeSystem(&viewSystem());
  }
}

AiView::Mode AiView::modeOf(const MonsterMind& mind) {
  // The order decides when flags overlap: a relaxing monster is never reported as chasing, and a
  // chasing one is never reported as forcing a door.
  if (mind.isRelaxing) {
    const DoorScript* behind = mind.particularDoorForNewRoute.get();
    // Both references can be empty and would then compare equal, so the first is tested to keep a
    // plain pause from counting as an inspection.
    return behind && behind == mind.openDoorWhichAlreadyInspecting.get() ? Mode::Inspecting : Mode::Pausing;
  }
  if (mind.isChasingPlayer) return Mode::Chasing;
  if (mind.isOpeningTheDoor) return Mode::ForcingDoor;
  return Mode::Patrolling;
}

std::string_view AiView::modeName(Mode mode) {
  switch (mode) {
    case Mode::Patrolling:
      return "patrolling";
    case Mode::Pausing:
      return "pausing";
    case Mode::Chasing:
      return "chasing";
    case Mode::ForcingDoor:
      return "forcing a door";
    case Mode::Inspecting:
      return "inspecting";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

Color AiView::modeColor(Mode mode) {
  switch (mode) {
    case Mode::Patrolling:
      return kPatrolling;
    case Mode::Pausing:
      return kPausing;
    case Mode::Chasing:
      return kChasing;
    case Mode::ForcingDoor:
      return kForcingDoor;
    case Mode::Inspecting:
      return kInspecting;
  }
  return kPausing;
}

Color AiView::doorColor(const DoorScript& door) {
  // The permanent lock is tested first, so a door with both lock flags set gets its colour. The
  // open state matters only for a door with neither.
  if (door.lockedForever) return kDoorLockedForever;
  if (door.locked) return kDoorLocked;
  return door.isOpened ? kDoorOpen : kDoorClosed;
}

void AiView::fill(DebugDraw& draw) {
  std::vector<MonsterMind*>& minds = monsters();
  // The list is refilled on each call, so monsters of an unloaded scene are not kept from an
  // earlier frame.
  World::get().findObjectsOfType(minds);
  for (const MonsterMind* mind : minds)
    if (mind->isActiveAndEnabled()) drawMonster(draw, *mind);
  if (const DoorsManager* doors = DoorsManager::Instance())
    for (const auto* floor : {&doors->doors2, &doors->doors1, &doors->doors0})
      for (const Ref<DoorScript>& ref : *floor)
        if (const DoorScript* door = ref.get(); door && door->gameObject().activeInHierarchy())
          drawDoor(draw, *door);
}

}  // namespace nw::game
