#pragma once
#include <string>

#include "app/core/ELanguage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Text;
class Image;
class Sprite;
}  // namespace plat

namespace Nuvra::Module::Core {

// Follows the current language while enabled; a disabled one catches up when
// it is enabled again.
class ChangeByLanguage : public plat::Component {
 public:
  std::string key;
  virtual void UpdateByLanguage(ELanguage language) = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Connection language_;
};

// Shows the word `key` of the word table.
class TextByLanguage : public ChangeByLanguage {
 public:
  plat::Ref<plat::Text> text;
  void UpdateByLanguage(ELanguage language) override;

 protected:
  void onCreate() override;
};

// Shows korSprite for Korean and engSprite for any other language, on the
// object's UI image, else its sprite.
class UpdateSpriteByLanguage : public ChangeByLanguage {
 public:
  plat::Ref<plat::Image> image;
  plat::Ref<plat::Sprite> spriteRenderer;
  plat::Asset<plat::Picture> korSprite;
  plat::Asset<plat::Picture> engSprite;
  void UpdateByLanguage(ELanguage language) override;

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
