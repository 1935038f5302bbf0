#pragma once
// A sound emitter on a scene object. play() plays its own clip from the start (looping when `loop` is
// set); playOneShot() adds a clip that plays once beside whatever the source plays already, so one-shots
// overlap. stop() ends everything the source plays. Sound runs on real time: a frozen game (time scale 0)
// keeps playing; only the listener volume (AudioListener) silences everything.
//
// `spatialBlend` 0 plays flat (the same in both ears); 1 places the sound at the object's position: full
// volume within minDistance of the listener, falling off as minDistance / distance beyond it, silent past
// maxDistance, and panned towards the side it comes from. Values between blend the two. Disabling the
// source or deactivating its object stops it.

#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/component_types.h"

namespace nw {

/// Which of the player's volume controls a source answers to, besides the master volume.
enum class AudioBus { Effects, Ambience };
std::span<const char* const> enumNames(AudioBus);

class AudioSource : public Behaviour {
 public:
  NW_COMPONENT(AudioSource)
  std::shared_ptr<AudioClip> clip;
  /// 0..1.
  float volume = 1;
  bool loop = false;
  /// Plays the clip whenever the source becomes enabled and active.
  bool playOnAwake = false;
  /// 0 flat .. 1 3D.
  float spatialBlend = 0;
  /// Metres.
  float minDistance = 1;
  float maxDistance = 500;
  AudioBus bus = AudioBus::Effects;

  template <class V>
  void reflect(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("bus", bus);
  }

  /// Plays `clip` from its start (again, when it is playing). Nothing happens without a clip, or while the
  /// source is not active and enabled.
  void play();
  /// Plays `oneShot` once at `volumeScale` × volume, beside what the source already plays.
  void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  /// Ends the clip and every one-shot of this source.
  void stop();
  /// True while the clip or any one-shot of this source still plays.
  bool isPlaying() const;
  /// Seconds into the clip that play() started; 0 when it is not playing.
  float time() const;
  /// How much of its volume reaches ears at `ears` through distance alone, 0..1: 1 for a flat source,
  /// falling off with distance for a 3D one (see above), 0 past maxDistance.
  float attenuationAt(const Vec3& ears) const;

  void onEnable() override {
    if (playOnAwake) play();
  }
  void onDisable() override { stop(); }
};

}  // namespace nw
