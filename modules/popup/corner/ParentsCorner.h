#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Image;
class Text;
}  // namespace plat
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Saporina {

class OnOffSwitch;

// The parents' corner, opened from the settings panel once the parent gate is
// passed: the daily play time, the assist level, calm motion, the voice
// language, the network switch and the ledger of what was sent. Every choice
// is stored at once (ParentSettings) and kept across starts.
class ParentsCorner : public plat::Component {
 public:
  using Button = Nuvra::Module::Core::CustomUIButton;
  static constexpr const char* TEMPLATE = "ParentsCorner";
  // Lines of the ledger shown, newest first.
  static constexpr int LEDGER_LINES = 12;

  // Off, 10, 20, 30, 45 minutes (ParentSettings::PLAY_MINUTE_CHOICES, in order).
  std::vector<plat::Ref<Button>> playTimeBtns;
  // Standard, easier, easiest.
  std::vector<plat::Ref<Button>> assistBtns;
  // As the text, Korean, English.
  std::vector<plat::Ref<Button>> voiceBtns;
  plat::Ref<Button> calmBtn;
  plat::Ref<OnOffSwitch> calmSwitch;
  plat::Ref<Button> networkBtn;
  plat::Ref<OnOffSwitch> networkSwitch;
  plat::Ref<Button> ledgerBtn;
  plat::ObjectRef ledgerPage;
  plat::Ref<plat::Text> ledgerText;
  plat::Ref<Button> ledgerBackBtn;
  // Faces of a chosen and a not chosen button.
  plat::Asset<plat::Picture> chosenSprite;
  plat::Asset<plat::Picture> otherSprite;

  // Opens the corner behind the parent gate.
  static void OpenBehindGate();
  static ParentsCorner* Open();

  void Close();
  // The back key: closes the ledger page when it is open, else the corner.
  void OnBackKey();
  void UpdateUI();
  void ChoosePlayTime(int index);
  void ChooseAssist(int index);
  void ChooseVoice(int index);
  void ToggleCalm();
  void ToggleNetwork();
  void OpenLedger();
  void CloseLedger();
  bool IsLedgerOpen() const;

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void ShowChoice(const std::vector<plat::Ref<Button>>& buttons, int chosen);
  void FillLedger();
  plat::Connections subscriptions_;
};

}  // namespace Saporina
