#include "engine/audio/register_audio.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"

namespace nw {

void registerAudioComponents(std::string contentDir) {
  registerComponentType<AudioSource>("AudioSource");
  registerComponentType<AudioListener>("AudioListener");
  Assets::registerLoader(
      AudioClip::kAssetKind, [dir = std::move(contentDir)](const std::string& name, std::string& error) {
        return std::shared_ptr<Asset>(AudioClip::load(dir + "/sounds/" + name + ".wav", name, error));
      });
  World::get().addSystem(&AudioSystem::instance());
}

}  // namespace nw
