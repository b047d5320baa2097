/*
 * Shows the parents' settings and writes each choice straight to ParentSettings. The Choose and
 * Toggle methods do not touch the widgets; redrawing goes through the onChanged subscription to
 * UpdateUI, so a change made elsewhere is shown the same way. Buttons are wired once in onStart,
 * while the subscriptions last from enable to disable. The ledger is a page inside the same
 * object, filled from NetworkLedger when it opens and again when the language changes while it is
 * open.
 */
#include "modules/popup/corner/ParentsCorner.h"

#include <string>

#include "app/core/GameManager.h"
#include "app/parents/NetworkLedger.h"
#include "app/parents/ParentSettings.h"
#include "app/input/CustomUIButton.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/corner/OnOffSwitch.h"
#include "app/tables/DataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Saporina {

using Nuvra::Module::Core::CustomUIButton;
using Nuvra::Module::Core::DataManager;
using Nuvra::Module::Core::EAssistLevel;
using Nuvra::Module::Core::ELanguage;
using Nuvra::Module::Core::GameManager;
using Nuvra::Module::Core::NetworkLedger;
using Nuvra::Module::Core::ParentSettings;

void ParentsCorner::OpenBehindGate() {
  // Open runs as the callback for a passed gate; nothing is asked for when the gate merely closes.
  Nuvra::Module::Popup::Lobby::CreateParentGate([] { Open(); }, nullptr);
}

ParentsCorner* ParentsCorner::Open() {
  // Keeps to one corner at a time. A null result can therefore mean that a corner is already
  // there, as well as that the template failed to load.
  if (plat::World::current().findComponent<ParentsCorner>()) return nullptr;
  auto t = plat::Resources::load<plat::Template>(TEMPLATE);
  if (!t) {
    plat::Log::error("the parents' corner template \"" + std::string(TEMPLATE) + "\" is missing");
    return nullptr;
  }
  plat::SceneObject* obj = plat::instantiate(*t);
  return obj ? obj->getInChildren<ParentsCorner>(true) : nullptr;
}

void ParentsCorner::onEnable() {
  subscriptions_ += ParentSettings::onChanged.connect(this, &ParentsCorner::UpdateUI);
  // A closed ledger needs no refresh here, because OpenLedger fills it again before showing it.
  subscriptions_ += GameManager::onLanguageChanged.connect([this](ELanguage) {
    if (IsLedgerOpen()) FillLedger();
  });
}

void ParentsCorner::onDisable() { subscriptions_.reset(); }

void ParentsCorner::onStart() {
  auto wire = [this](const plat::Ref<Button>& b, void (ParentsCorner::*fn)()) {
    if (Button* btn = b.get()) btn->onComplete.add(this, fn);
  };
  // The position in the list becomes the argument of fn. An empty entry is skipped but keeps its
  // number, so with entry 1 unset, entry 2 still sends 2.
  auto wireList = [this](const std::vector<plat::Ref<Button>>& list, void (ParentsCorner::*fn)(int)) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Button* btn = list[i].get()) btn->onComplete.add(this, [this, fn, i] { (this->*fn)(static_cast<int>(i)); });
  };
  wireList(playTimeBtns, &ParentsCorner::ChoosePlayTime);
  wireList(assistBtns, &ParentsCorner::ChooseAssist);
  wireList(voiceBtns, &ParentsCorner::ChooseVoice);
  wire(calmBtn, &ParentsCorner::ToggleCalm);
  wire(networkBtn, &ParentsCorner::ToggleNetwork);
  wire(ledgerBtn, &ParentsCorner::OpenLedger);
  wire(ledgerBackBtn, &ParentsCorner::CloseLedger);
  UpdateUI();
}

// A chosen value of -1 matches no position, so the buttons all get the face for not chosen. A face
// that is unset leaves the picture as it is.
void ParentsCorner::ShowChoice(const std::vector<plat::Ref<Button>>& buttons, int chosen) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Button* b = buttons[i].get();
    plat::Image* img = b ? b->object().get<plat::Image>() : nullptr;
    if (!img) continue;
    const plat::Asset<plat::Picture>& face = static_cast<int>(i) == chosen ? chosenSprite : otherSprite;
    if (face) img->setPicture(face);
  }
}

void ParentsCorner::UpdateUI() {
  int play = 0;
  for (std::size_t i = 0; i < std::size(ParentSettings::PLAY_MINUTE_CHOICES); ++i)
    if (ParentSettings::PLAY_MINUTE_CHOICES[i] == ParentSettings::PlayMinutes()) play = static_cast<int>(i);
  // A run's own budget (--play-minutes) matches no button: none is shown chosen.
  bool listed = false;
  // Tells a real match at position 0 from no match, since play is 0 in both cases. With the
  // choices off, 10, 20, 30 and 45, a budget of 20 gives position 2, and 25 gives -1.
  for (int m : ParentSettings::PLAY_MINUTE_CHOICES) listed = listed || m == ParentSettings::PlayMinutes();
  ShowChoice(playTimeBtns, listed ? play : -1);
  // Uses the level's numeric value as the button position, the reverse of the cast in
  // ChooseAssist.
  ShowChoice(assistBtns, static_cast<int>(ParentSettings::Assist()));
  const auto voice = ParentSettings::VoiceChoice();
  // Button 0 stands for no voice choice, so the languages are shifted by one. This agrees with
  // ChooseVoice as long as Korean is 0 and English is 1 in ELanguage.
  ShowChoice(voiceBtns, !voice ? 0 : 1 + static_cast<int>(*voice));
  if (OnOffSwitch* s = calmSwitch.get()) s->SetEnabled(ParentSettings::CalmMotion());
  if (OnOffSwitch* s = networkSwitch.get()) s->SetEnabled(ParentSettings::NetworkOn());
}

void ParentsCorner::ChoosePlayTime(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(ParentSettings::PLAY_MINUTE_CHOICES))) return;
  ParentSettings::SetPlayMinutes(ParentSettings::PLAY_MINUTE_CHOICES[index]);
}

void ParentsCorner::ChooseAssist(int index) {
  // Guards the cast below, so that only 0, 1 or 2 becomes an assist level.
  if (index < 0 || index > 2) return;
  ParentSettings::SetAssist(static_cast<EAssistLevel>(index));
}

// An index other than 0, 1 or 2 changes nothing.
void ParentsCorner::ChooseVoice(int index) {
  if (index == 0) ParentSettings::SetVoiceChoice(std::nullopt);
  else if (index == 1) ParentSettings::SetVoiceChoice(ELanguage::Korean);
  else if (index == 2) ParentSettings::SetVoiceChoice(ELanguage::English);
}

void ParentsCorner::ToggleCalm() { ParentSettings::SetCalmMotion(!ParentSettings::CalmMotion()); }

void ParentsCorner::ToggleNetwork() { ParentSettings::SetNetworkOn(!ParentSettings::NetworkOn()); }

bool ParentsCorner::IsLedgerOpen() const {
  plat::SceneObject* page = ledgerPage.get();
  return page && page->activeSelf();
}

void ParentsCorner::FillLedger() {
  plat::Text* text = ledgerText.get();
  if (!text) return;
  const ELanguage lang = GameManager::Language();
  const auto& entries = NetworkLedger::Entries();
  if (entries.empty()) {
    text->setText(DataManager::GetWord("ledger_empty", lang));
    return;
  }
  std::string lines;
  int shown = 0;
  // Walks from the back, where the newest entries are, and puts the line break before each line
  // but the first, so the text does not end in one.
  for (auto it = entries.rbegin(); it != entries.rend() && shown < LEDGER_LINES; ++it, ++shown)
    lines += (shown ? "\n" : "") + NetworkLedger::Describe(*it, lang);
  // With 15 entries, 12 are shown and the last line says that 3 earlier ones exist.
  if (entries.size() > static_cast<std::size_t>(LEDGER_LINES)) {
    const std::string more = std::to_string(entries.size() - LEDGER_LINES);
    lines += lang == ELanguage::Korean ? "\n… 그 전에 " + more + "건 더" : "\n… and " + more + " earlier";
  }
  text->setText(lines);
}

void ParentsCorner::OpenLedger() {
  // Filled before the page is activated, so it does not appear with old text. An entry added while
  // the page is open shows only at the next fill.
  FillLedger();
  if (plat::SceneObject* page = ledgerPage.get()) page->setActive(true);
}

void ParentsCorner::CloseLedger() {
  if (plat::SceneObject* page = ledgerPage.get()) page->setActive(false);
}

void ParentsCorner::Close() { world().destroy(&object()); }

void ParentsCorner::OnBackKey() {
  if (IsLedgerOpen()) {
    CloseLedger();
    return;
  }
  Close();
}

}  // namespace Saporina
