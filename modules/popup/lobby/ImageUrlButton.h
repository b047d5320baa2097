#pragma once
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {
class Image;
}

namespace MoreApp {

// A lobby icon that keeps the scene's picture until the server's icon of its
// kind has arrived, and switches to it as soon as it does.
class ImageUrlButton : public plat::Component {
 public:
  plat::Ref<plat::Image> image;
  Nuvra::Module::Server::EImageType imageType = Nuvra::Module::Server::EImageType::moreImageType;

  void InfoSpriteEvent(Nuvra::Module::Server::EImageType type);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void Show(Nuvra::Module::Server::EImageType type);
  plat::Connection infoSprite_;
  plat::Ref<Nuvra::Module::Server::ServerManagerV2> client_;
};

}  // namespace MoreApp
