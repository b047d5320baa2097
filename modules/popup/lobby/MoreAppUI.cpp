/*
 * Swaps a waiting picture for the front and icon images once ServerManager has loaded. A missing
 * sprite does not hold the swap back: the icon then keeps the picture it had.
 */
#include "modules/popup/lobby/MoreAppUI.h"

#include "modules/server/ServerManager.h"
#include "platform/ui/Image.h"

namespace Nuvra::Module::Popup {

using Server::ServerManager;

namespace {
void setShown(const plat::Ref<plat::Image>& image, bool shown) {
  if (image) image->object().setActive(shown);
}
}  // namespace

void MoreAppUI::onStart() {
  setShown(frontImage, false);
  setShown(backImage, true);
  if (ServerManager::isLoaded) {
    Fill();
    return;
  }
  // Subscribes only while loading is unfinished; an already loaded client is handled above without
  // waiting for an event.
  ServerManager::OnLoadComplete.add(this, &MoreAppUI::Fill);
}

void MoreAppUI::Fill() {
  if (iconImage && ServerManager::IsExist()) {
    if (const auto& sprite = ServerManager::Instance()->MoreAppThumbsSprite)
      iconImage->setPicture(plat::Asset<plat::Picture>(sprite, "legacy icon"));
  }
  setShown(frontImage, true);
  setShown(iconImage, true);
  setShown(backImage, false);
}

}  // namespace Nuvra::Module::Popup
