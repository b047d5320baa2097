/*
 * Dims the background once at creation, then on each enable shows the panel and starts the frame
 * cycle.
 */
#include "app/flow/LoadingSpriteChanger.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace Nuvra::Module::Core {

void LoadingSpriteChanger::onCreate() {
  if (plat::Image* b = bg.get()) b->color.a = bgAlpha;
}

void LoadingSpriteChanger::onEnable() {
  if (plat::SceneObject* panel = loadingPanel.get()) panel->setActive(true);
  // Nothing to animate without frames.
  if (!sprites.empty()) startSequence(CChangeSprite());
}

plat::Task LoadingSpriteChanger::CChangeSprite() {
  std::size_t index = 0;
  while (!sprites.empty()) {
    // Wraps after the last frame, and keeps index in range if the list got shorter during the
    // wait.
    index %= sprites.size();
    if (plat::Image* img = tovik.get()) img->setPicture(sprites[index]);
    ++index;
    co_await plat::seconds(spriteChangeTime);
  }
}

}  // namespace Nuvra::Module::Core
