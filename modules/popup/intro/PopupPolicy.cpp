/*
 * Lets the user on to the lobby once two toggles are on and the confirm button is tapped. onStart
 * wires the controls; each toggle change moves a counter, which decides whether the button is
 * interactable. Confirming stores the flag that IntroVideo::NextSceneName reads on a later start,
 * then loads the lobby. The two read buttons only open pages and do not affect the counter.
 */
#include "modules/popup/intro/PopupPolicy.h"

#include "app/audio/AudioController.h"
#include "app/core/BuildSettings.h"
#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/core/PrefKeys.h"
#include "app/core/ShellPorts.h"
#include "app/input/RefusedTapFeedback.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "modules/popup/lobby/Lobby.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"

namespace Nuvra::Module::Popup {

using Core::BuildSettings;
using Core::GameManager;

std::string PopupPolicy::ServiceUrl() { return BuildSettings::Get().TermsUrl(GameManager::Language()); }
std::string PopupPolicy::PrivacyUrl() { return BuildSettings::Get().PrivacyUrl(GameManager::Language()); }

// A page outside the app: only past the parent gate.
void PopupPolicy::OpenURL(const std::string& url) {
  Lobby::CreateParentGate([url] { Native::NativeManager::NativeBridge()->OpenWebView(url); }, nullptr);
}

void PopupPolicy::onStart() {
  for (const plat::Ref<plat::Toggle>* t : {&service, &policy}) {
    if (plat::Toggle* toggle = t->get()) toggle->onValueChanged.add(this, &PopupPolicy::OnValueChangeToggle);
  }
  auto wire = [this](const plat::Ref<plat::Button>& b, std::function<void()> fn) {
    if (plat::Button* btn = b.get()) btn->onClick.add(this, std::move(fn));
  };
  // The page follows the language at the moment of the tap.
  wire(serviceRead, [this] { OpenURL(ServiceUrl()); });
  wire(policyRead, [this] { OpenURL(PrivacyUrl()); });
  wire(btnOk, [this] { OnButtonOk(); });
  if (plat::Button* ok = btnOk.get()) {
    ok->interactable = false;
    // The hint component is optional; without it a tap on the switched-off button gets no answer
    // from this screen.
    if (auto* hint = ok->object().get<Core::RefusedTapFeedback>())
      hint->onRefusedTap.add(this, &PopupPolicy::ShowWhatIsMissing);
  }
}

// A tap on the switched-off confirm button: the switches still off pulse and
// the screen says what is missing.
void PopupPolicy::ShowWhatIsMissing() {
  if (Core::AudioController* a = Core::AudioController::Instance()) a->PlayClipByKey("switch_both_on");
  for (const plat::Ref<plat::Toggle>* t : {&service, &policy}) {
    plat::Toggle* toggle = t->get();
    if (!toggle || toggle->isOn()) continue;
    plat::SceneObject* o = &toggle->object();
    // The punch below is tagged with its object so that a further tap can end it here first; two
    // at once would work on the same scale.
    plat::killTweens(o, true);
    plat::punchScale(o, {0.25f, 0.25f, 0}, 0.5f, 4, 1).tag(o);
  }
}

void PopupPolicy::SetOkInteractable() {
  if (plat::Button* ok = btnOk.get()) ok->interactable = _toggleOnCount == 2;
}

void PopupPolicy::OnValueChangeToggle(bool isOn) {
  // Counts changes and not states, so both toggles have to start off: switching both on gives 2,
  // and switching one back gives 1, which disables the button again.
  _toggleOnCount += isOn ? 1 : -1;
  SetOkInteractable();
}

void PopupPolicy::OnButtonOk() {
  // The button stays interactable during the 0.2 s scale-up, so without this a second tap would
  // start another load.
  if (_clicked) return;
  _clicked = true;
  // Stored before the tween and the load, so the consent does not depend on either of them
  // finishing.
  Core::ShellPorts::get().setInt(Core::NuvraPrefKeys::privacyPolicy, 1);
  // Captures nothing and asks for the current world, so the tween can run it without reaching back
  // into this component.
  auto goOn = [] {
    std::string lobby = Core::GameSceneController::GetLobbySceneName();
    plat::SceneLoader* loader = plat::SceneLoader::of(plat::World::current());
    if (!loader || lobby.empty()) {
      plat::Log::error("PopupPolicy: no lobby scene to go on to");
      return;
    }
    loader->loadAsync(lobby)->allowActivation = true;
  };
  plat::SceneObject* target = btnOk ? &btnOk->object() : nullptr;
  // With no button there is no tween whose end could call goOn, so it is called directly.
  if (!target) {
    goOn();
    return;
  }
  plat::scaleTo(target, 1.1f, 0.2f).onComplete(goOn);
}

}  // namespace Nuvra::Module::Popup
