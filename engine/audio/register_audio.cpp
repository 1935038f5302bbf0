/*
 * Connects audio to the engine: component types for scene files, a loader that turns sound names
 * into clips, and the audio service in the world's frame loop.
 */
#include "engine/audio/register_audio.h"

#include <filesystem>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_read.h"
#include "engine/core/text_format.h"

namespace nw {

void registerAudioComponents(std::string contentDir, std::string generatedDir) {
  registerComponentType<AudioSource>("AudioSource");
  registerComponentType<AudioListener>("AudioListener");
  Assets::registerLoader(AudioClip::kAssetKind, [dir = std::move(contentDir), gen = std::move(generatedDir)](
                                                    const std::string& name, std::string& error) {
    if (!staysInsideFolder(name)) {
      error = "sound name \"" + printableText(name) + "\" must name a file inside the sounds folder";
      return std::shared_ptr<Asset>();
    }
    const std::string file = "/sounds/" + name + ".wav";
    std::error_code ec;
    // With `ec` passed, a failed lookup counts as "not there" instead of throwing, and the content
    // folder is used. A generated file that exists but does not parse is an error, with no second
    // try.
    const bool generated = !gen.empty() && std::filesystem::exists(gen + file, ec);
    return std::shared_ptr<Asset>(AudioClip::load((generated ? gen : dir) + file, name, error));
  });
  World::get().addSystem(&AudioSystem::instance());
}

}  // namespace nw
