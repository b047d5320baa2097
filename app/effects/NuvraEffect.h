#pragma once
#include "app/core/Singleton.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"

namespace Nuvra {

class Effect_Bling;
class Effect_Twinkle;
class Effect_Click;
class Effect_Praise;

// The games' one entry point to the reward and touch effects. Keeps the four
// effect templates, loaded once by name, and plays a fresh copy of one in the
// active scene on each call. A template that cannot be loaded writes one error
// line when the manager is made, and its calls then show nothing.
class NuvraEffect : public Nuvra::Module::Core::PersistentSingleton<NuvraEffect> {
 public:
  static constexpr const char* CLICK_TEMPLATE = "Effect_Click";
  static constexpr const char* DRAG_TEMPLATE = "Effect_Drag";
  static constexpr const char* BLING_TEMPLATE = "Effect_Bling";
  static constexpr const char* TWINKLE_TEMPLATE = "Effect_Twinkle";
  static constexpr const char* PRAISE_TEMPLATE = "Effect_Praise";
  static constexpr float SCREEN_TWINKLE_FILL = 0.96f;
  // Under calm motion the screen twinkle keeps to a small field in the middle.
  static constexpr float CALM_TWINKLE_WIDTH = 4.2f;
  static constexpr float CALM_TWINKLE_HEIGHT = 2.8f;

  // Found or created in the current world (tests make many worlds).
  static NuvraEffect* Instance();
  static bool IsExist();
  static void ResetForTests();

  plat::Asset<plat::Template> effClick;
  plat::Asset<plat::Template> effDrag;
  plat::Asset<plat::Template> effBling;
  plat::Asset<plat::Template> effTwinkle;
  plat::Asset<plat::Template> effPraise;

  // Positions are world points; pass an object's `position().xy()`.
  // Games pass distance 1.2, scale 1.7, delay 0, count 1 (nine sparkles).
  Effect_Bling* ShowBling(plat::Vec2 position, float distance, float scale, float delay, float count);
  Effect_Twinkle* ShowTwinkle(plat::Vec2 centerPosition, plat::Vec2 activeSize, float twincleScale, float delay,
                              float cntVal);
  // Over 0.96 × the camera's visible world size, centred on the origin.
  Effect_Twinkle* ShowTwinkleOnScreen();
  Effect_Click* ShowEffect(plat::Vec2 position);
  // The spoken, pictured praise that closes a stage, in the middle of the camera's view.
  Effect_Praise* ShowPraise();

 protected:
  void onCreate() override;

 private:
  static plat::Ref<NuvraEffect>& registered();
};

}  // namespace Nuvra
