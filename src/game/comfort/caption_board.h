#pragma once
// Captions of the sounds a player needs to hear, at the bottom of the HUD while the captions setting is on.
// A sound is captioned by its clip: `captions` names the clips and their texts, whatever source plays
// them (a door's leaves, a room's noise, a monster's voice), so a new sound gets its caption by a line in
// the scene data. Each caption says where the sound comes from as the player's ears hear it (ahead, left,
// right, behind; above or below for another floor), fades with distance as the sound does, and several at
// once take one line each, the nearest lowest, never on top of each other. A sound past its source's
// hearing distance has none. Behind each line a dim box (its backdrop) as wide as the text keeps it readable
// over a bright view.

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/math.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace nw::game {

/// The text shown while a clip plays.
struct SoundCaption {
  /// The clip's name in scene data ("door_open").
  std::string clip;
  std::string english;
  std::string chinese;

  template <class V>
  void reflect(V& v) {
    v("clip", clip);
    v("english", english);
    v("chinese", chinese);
  }
};

enum class CaptionDirection { None, Ahead, Left, Right, Behind, Above, Below };

/// Where a sound at `source` comes from for ears at `ears` (their right and forward axes): None for a flat
/// sound or one at the ears, Above or Below from 2 m of height apart (a floor is 3 m), else the side.
CaptionDirection captionDirection(const Vec3& source, const Transform& ears);

class CaptionBoard : public Behaviour {
 public:
  NW_COMPONENT(CaptionBoard)
  std::vector<SoundCaption> captions;
  /// The caption lines, bottom first; their objects are shown while they hold a caption.
  std::vector<Ref<Text>> lines;
  /// The dim box behind each line, by line (drawn before the lines: earlier in the scene); shown with its
  /// line, as wide as its text and a margin.
  std::vector<Ref<Image>> backdrops;

  template <class V>
  void reflect(V& v) {
    v("captions", captions);
    v("lines", lines);
    v("backdrops", backdrops);
  }

  void lateUpdate() override;

  /// One caption on screen.
  struct Shown {
    std::string text;
    CaptionDirection direction;
    /// How much of the sound's volume reaches the ears through distance, 0..1; the caption's opacity
    /// follows it.
    float heard;
  };
  /// What the board shows this frame, bottom line first (read by tests).
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  void gather();
  /// The listener's transform: the one found last while it stays on, else searched for again, so a frame
  /// with captions does not walk the scene.
  const Transform* findEars();
  void placeBackdrop(size_t line, float y, float height);
  std::vector<Shown> shown_;
  /// The text and size each backdrop was last measured for, and the width found.
  struct Measured {
    std::string text;
    float size = 0;
    float width = 0;
  };
  std::vector<Measured> measured_;
  /// What the audio system reported this frame, kept between frames for its capacity.
  std::vector<AudioSystem::PlayingSound> playing_;
  Ref<AudioListener> listener_;
};

}  // namespace nw::game
