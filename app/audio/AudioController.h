#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioClipActivator.h"
#include "app/core/Singleton.h"

namespace Nuvra::Module::Core {

// The scene's sound keys: collects the activators on its object and its active
// descendants once, when created, so game code plays sounds by key.
class AudioController : public Singleton<AudioController> {
 public:
  // In hierarchy order; activators added or activated later are not in it.
  std::vector<plat::Ref<AudioClipActivator>> audioClips;

  // The first activator with that key, or none.
  AudioClipActivator* GetClipByKey(std::string_view activatorKey) const;
  // A key no activator has writes one error line and plays nothing.
  void PlayClipByKey(const std::string& key);
  void AppendClipByKey(const std::string& key);
  void StopClipByKey(const std::string& key);

 protected:
  void onCreate() override;

 private:
  AudioClipActivator* Require(const std::string& key) const;
};

}  // namespace Nuvra::Module::Core
