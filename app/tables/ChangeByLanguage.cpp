/*
 * Enabling a component connects it to the language event and applies the current language at once;
 * disabling drops the connection. The subclasses look up their display component in onCreate and
 * write to it on each update, doing nothing when it is gone.
 */
#include "app/tables/ChangeByLanguage.h"

#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Core {

void ChangeByLanguage::onEnable() {
  language_ = GameManager::onLanguageChanged.connect([this](ELanguage l) { UpdateByLanguage(l); });
  UpdateByLanguage(GameManager::Language());
}

void ChangeByLanguage::onDisable() {
  language_.reset();
}

void TextByLanguage::onCreate() { text = get<plat::Text>(); }

void TextByLanguage::UpdateByLanguage(ELanguage language) {
  // An unknown key shows up on screen as the key itself, because GetWord returns it.
  if (plat::Text* t = text.get()) t->setText(DataManager::GetWord(key, language));
}

void UpdateSpriteByLanguage::onCreate() {
  image = get<plat::Image>();
  spriteRenderer = get<plat::Sprite>();
}

void UpdateSpriteByLanguage::UpdateByLanguage(ELanguage language) {
  const plat::Asset<plat::Picture>& pic = language == ELanguage::Korean ? korSprite : engSprite;
  if (plat::Image* i = image.get()) i->setPicture(pic);
  else if (plat::Sprite* s = spriteRenderer.get()) s->setPicture(pic);
}

}  // namespace Nuvra::Module::Core
