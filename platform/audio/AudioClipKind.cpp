#include "platform/audio/AudioClipKind.h"

#include <typeindex>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Resources.h"

namespace plat {

void registerAudioClipKind() {
  // Registering again would drop the cache (and repeat failure lines).
  if (Resources::hasKind(std::type_index(typeid(AudioClip)))) return;
  Resources::registerKind<AudioClip>("sound", AudioClip::extensions(), [](const ResourceFile& f) {
    return AudioClip::decodeFile(f.path, f.name);
  });
}

}  // namespace plat
