#pragma once

#include <string>

namespace nw {

/// Registers AudioSource and AudioListener for scene files, the "AudioClip" asset loader (a clip named
/// "step_1" is `<contentDir>/sounds/step_1.wav`) and the audio service in the world's frame loop.
void registerAudioComponents(std::string contentDir);

}  // namespace nw
