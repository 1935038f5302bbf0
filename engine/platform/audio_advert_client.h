#pragma once
// An audio-advert client: fetches an audio advert in the background and, once it is ready, plays it with a
// banner at the top-left corner of the screen. State changes are reported on the game thread.

#include <functional>

namespace nw {

enum class AudioAdvertState {
  /// Made, not asked to prepare yet.
  Initial,
  /// Fetching an advert.
  Preparing,
  /// An advert was fetched and can be shown.
  ReadyForPlayback,
  /// The advert is showing.
  Playing,
  /// The advert finished or was closed.
  Completed,
  /// Nothing could be fetched or played.
  Failed,
};

/// "initial", "preparing", "ready for playback", "playing", "completed", "failed".
const char* audioAdvertStateName(AudioAdvertState state);

class AudioAdvertClient {
 public:
  virtual ~AudioAdvertClient() = default;

  /// The preview creative the client's requests ask for.
  virtual void setPreview(int creative) = 0;
  /// `callback` is called with each new state, on the game thread, never from inside the call that caused it.
  /// A later subscription replaces an earlier one.
  virtual void onStateChanged(std::function<void(AudioAdvertState)> callback) = 0;
  /// Starts fetching an advert in the background.
  virtual void prepare() = 0;
  /// Lays the advert's banner out again for the current screen orientation.
  virtual void rotate() = 0;
  /// Shows the fetched advert's banner at the top-left corner in its own size, on the user-interface layer.
  virtual void show() = 0;
};

}  // namespace nw
