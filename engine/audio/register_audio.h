#pragma once

#include <string>

namespace nw {

/// Registers AudioSource and AudioListener for scene files, the "AudioClip" asset loader (a clip named
/// "step_1" is `<generatedDir>/sounds/step_1.wav` when that file exists, else `<contentDir>/sounds/step_1.wav`)
/// and the audio service in the world's frame loop. An empty `generatedDir` searches `contentDir` alone.
void registerAudioComponents(std::string contentDir, std::string generatedDir = {});

}  // namespace nw
