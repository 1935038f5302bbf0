#pragma once
// The sound device: an SDL audio device whose own thread pulls the engine's mixer.

#include <memory>

#include "engine/audio/audio_mixer.h"

namespace nw {

/// Opens the default sound device (48 kHz float stereo, or what the device offers). When there is none, logs
/// one line saying why and returns the null back end, so the game plays on silently.
std::unique_ptr<AudioBackend> openSoundDevice();

}  // namespace nw
