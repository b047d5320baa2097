/*
 * Puts a downloaded server picture into an image: once on creation if it is already there, and
 * again when the client announces this component's image type while it is enabled. A picture still
 * missing leaves the present one untouched.
 */
#include "modules/popup/lobby/ImageUrlButton.h"

#include "platform/ui/Image.h"

namespace MoreApp {

using Nuvra::Module::Server::EImageType;
using Nuvra::Module::Server::ServerManagerV2;

void ImageUrlButton::Show(EImageType type) {
  if (!client_ || !image) return;
  const auto& sprite = client_->moreInfoSprite[static_cast<std::size_t>(type)];
  if (sprite) image->setPicture(plat::Asset<plat::Picture>(sprite, "server icon"));
}

void ImageUrlButton::onCreate() {
  client_ = plat::Ref<ServerManagerV2>(ServerManagerV2::Instance());
  Show(imageType);
}

void ImageUrlButton::onEnable() {
  if (!client_) client_ = plat::Ref<ServerManagerV2>(ServerManagerV2::Instance());
  // The connected() test keeps a repeated enable from subscribing twice.
  if (client_ && !infoSprite_.connected()) infoSprite_ = client_->infoSpriteEvent.connect(this, &ImageUrlButton::InfoSpriteEvent);
}

void ImageUrlButton::onDisable() { infoSprite_.reset(); }

void ImageUrlButton::InfoSpriteEvent(EImageType type) {
  if (type == imageType) Show(type);
}

}  // namespace MoreApp
