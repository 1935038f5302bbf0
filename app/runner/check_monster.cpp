/*
 * Loads a monster template into an object tree of its own and checks that tree part by part: the
 * components on the root, the eye camera, the trigger volume, and finally every collider. A pass
 * ends early where a part its later tests read is missing, but the other passes still run, so one
 * call can report several unrelated failures. Only a template that fails to load ends the whole
 * check.
 */
#include "app/runner/check_monster.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/scene_file.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "src/game/monster/monster_audio.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_triggers.h"
#include "src/game/monster/monster_vision.h"

namespace nw::runner {

namespace {

void checkCaptions(const SceneObject& root, const game::MonsterAudio& audio,
                   std::span<const std::string> captioned, const ReportFailure& fail) {
  // An empty list means there is nothing to compare with, so the check is skipped instead of
  // reporting every clip.
  if (captioned.empty()) return;
  std::vector<const AudioClip*> clips;
  for (const auto* set : {&audio.footstepsNormal, &audio.footstepsBig})
    for (const auto& c : *set) clips.push_back(c.get());
  clips.push_back(audio.moanSound.get());
  clips.push_back(audio.moanSoundAlt.get());
  // Keyed by name, so a clip found in both footstep sets is reported once. The insert stands last
  // in the condition: only set clips without a caption reach it, and it succeeds only the first
  // time.
  std::set<std::string> reported;
  for (const AudioClip* c : clips)
    if (c && std::find(captioned.begin(), captioned.end(), c->name) == captioned.end() &&
        reported.insert(c->name).second)
      fail(&root, "the monster's clip \"" + c->name +
                      "\" has no caption on the HUD: with captions on it goes unseen");
}

void checkRoot(const SceneObject& root, std::span<const std::string> captioned, const ReportFailure& fail) {
  const auto* agent = root.getComponent<NavAgent>();
  if (!agent)
    fail(&root, "the monster has no NavAgent on its root");
  else if (agent->doorRule != NavDoorRule::CutAtClosed)
    fail(&root, "the monster's NavAgent does not cut its paths at closed doors (doorRule CutAtClosed)");

  const auto* animator = root.getComponent<Animator>();
  // A missing Animator and an Animator without a controller both end up as null here and share one
  // failure.
  const AnimatorController* controller = animator ? animator->controller.get() : nullptr;
  if (!controller) {
    fail(&root, "the monster has no Animator with a controller on its root");
  } else {
    if (controller->findParameter("Walking") < 0)
      fail(&root, "the monster's animator has no bool \"Walking\"");
    // A single event in any state is enough; the event is matched by its function name as text.
    bool steps = false;
    for (const AnimatorState& s : controller->states)
      for (const AnimationEvent& e : s.events) steps = steps || e.function == "PlayFootStep";
    if (!steps) fail(&root, "the monster's animator never calls PlayFootStep: it walks without a sound");
  }

  const auto* mind = root.getComponent<game::MonsterMind>();
  if (!mind)
    fail(&root, "the monster has no MonsterMind on its root");
  else if (mind->enabled())
    fail(&root, "the monster's MonsterMind starts switched on: it must wait for its greeting");

  // The remaining tests all read this component, hence the return when it is absent.
  const auto* audio = root.getComponent<game::MonsterAudio>();
  if (!audio) {
    fail(&root, "the monster has no MonsterAudio beside its animator");
    return;
  }
  if (!audio->footstep.get() || !audio->mouth.get() || audio->footstep.get() == audio->mouth.get())
    fail(&root, "the monster's MonsterAudio needs two audio sources of their own, feet and mouth");
  for (const auto* set : {&audio->footstepsNormal, &audio->footstepsBig}) {
    // Counts different clips, not entries: a set holding A, A and an empty slot counts as one and
    // fails, while A and B pass.
    std::set<const AudioClip*> clips;
    for (const auto& c : *set)
      if (c) clips.insert(c.get());
    if (clips.size() < 2) fail(&root, "a footstep set of the monster holds fewer than two different clips");
  }
  // Only moanSound is required. moanSoundAlt may be unset, but when set it needs a caption like
  // the others.
  if (!audio->moanSound) fail(&root, "the monster has no moan");
  checkCaptions(root, *audio, captioned, fail);
}

// The MonsterVision may sit anywhere in the tree, but its camera must be on the same object.
void checkEyes(const SceneObject& root, const ReportFailure& fail) {
  const auto* vision = root.getComponentInChildren<game::MonsterVision>(true);
  if (!vision) {
    fail(&root, "the monster has no MonsterVision");
    return;
  }
  const SceneObject& eye = vision->gameObject();
  const auto* camera = eye.getComponent<Camera>();
  if (!camera) {
    fail(&eye, "the monster's MonsterVision has no camera on its object");
    return;
  }
  if (eye.compareTag(Camera::kMainCameraTag))
    fail(&eye, "the monster's eye camera is tagged MainCamera: it would be drawn");
  // Each comparison is negated as a whole so that a NaN, which compares false with everything,
  // fails too. A field of view of 60 with planes at 0.1 and 50 passes; 180 degrees or a near plane
  // of 0 does not.
  if (!(camera->fieldOfView > 0 && camera->fieldOfView < 180) || !(camera->nearClipPlane > 0) ||
      !(camera->farClipPlane > camera->nearClipPlane))
    fail(&eye, "the monster's eye camera has no sane frustum (0 < field of view < 180, 0 < near < far)");
}

// Collider, body and layer are all read from the object that holds MonsterTriggers, so a volume on
// a parent or child of it does not count.
void checkVolume(const SceneObject& root, const ReportFailure& fail) {
  const auto* triggers = root.getComponentInChildren<game::MonsterTriggers>(true);
  if (!triggers) {
    fail(&root, "the monster has no MonsterTriggers");
    return;
  }
  const SceneObject& o = triggers->gameObject();
  const auto* volume = o.getComponent<Collider>();
  if (!volume || !volume->isTrigger)
    fail(&o, "the monster's MonsterTriggers has no trigger volume on its object");
  const auto* body = o.getComponent<Rigidbody>();
  if (!body || !body->isKinematic)
    fail(&o, "the monster's trigger volume has no kinematic body: it would not move");
  if (o.layer() != Physics::kIgnoreRaycastLayer)
    fail(&o, "the monster's trigger volume is not on the layer rays ignore");
}

}  // namespace

void checkMonster(const std::string& file, std::span<const std::string> captioned,
                  const ReportFailure& fail) {
  std::string error;
  // The tree is freed when this function returns, so fail may use the object pointers it receives
  // only during the call.
  std::unique_ptr<SceneObject> root = SceneFiles::loadTemplate(file, error);
  if (!root) {
    fail(nullptr, "the monster template cannot be loaded: " + error);
    return;
  }
  checkRoot(*root, captioned, fail);
  checkEyes(*root, fail);
  checkVolume(*root, fail);
  // Covers the root and everything below it, with one failure per solid collider. Triggers are let
  // through, since checkVolume demands one.
  for (const Collider* c : root->getComponentsInChildren<Collider>(true))
    if (!c->isTrigger)
      fail(&c->gameObject(), "a solid collider in the monster: it blocks sight rays and the way");
}

}  // namespace nw::runner
