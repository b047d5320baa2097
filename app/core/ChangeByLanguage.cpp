/*
 * Ties a component's language handling to its enabled span: subscribe, then apply the current
 * language at once.
 */
#include "app/core/ChangeByLanguage.h"

#include "app/core/DataManager.h"
#include "app/core/GameManager.h"

namespace Nuvra::Module::Core {

void ChangeByLanguage::onEnable() {
  plat::Ref<ChangeByLanguage> self(this);
  // Holds a Ref and tests it at each call, so the handler does nothing once the component is gone.
  token_ = GameManager::onLanguageChanged.add([self](ELanguage l) {
    if (ChangeByLanguage* c = self.get()) c->UpdateByLanguage(l);
  });
  UpdateByLanguage(GameManager::Language());
}

void ChangeByLanguage::onDisable() {
  GameManager::onLanguageChanged.remove(token_);
  token_ = 0;
}

void TextByLanguage::onCreate() { text = get<UiText>(); }

// A missing text component is tolerated; the word is then not looked up.
void TextByLanguage::UpdateByLanguage(ELanguage language) {
  if (UiText* t = text.get()) t->SetText(DataManager::GetWord(key, language));
}

}  // namespace Nuvra::Module::Core
