// The lobby as a parent sees it: the settings panel and its language choice,
// which must change every text and every voice, and the quit popup. The
// screens are drawn off-screen and saved beside the test as its artefacts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioClipPicker.h"
#include "app/audio/AudioController.h"
#include "app/core/GameManager.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/corner/SettingPanel.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/app/games/lobby/LobbyFixture.h"
#include "tests/testkit/Headless.h"

namespace lobbytest {
namespace {

using Core::ELanguage;

// Whether the UTF-8 text holds a Hangul syllable (U+AC00..U+D7A3).
bool hasHangul(const std::string& s) {
  // Moves on by one byte, not one character: starts inside a character fail the lead-byte test
  // below. The bound keeps the third byte in range, so texts under three bytes skip the loop.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
         b2 = static_cast<unsigned char>(s[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    // Joins 4, 6 and 6 payload bits. For the bytes EA B0 80 that is 0xA000 | 0xC00 | 0 = 0xAC00,
    // the first Hangul syllable.
    unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (cp >= 0xAC00 && cp <= 0xD7A3) return true;
  }
  return false;
}

bool hasLatinLetter(const std::string& s) {
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

class LobbyScreensTest : public LobbyTest {
 protected:
  plat::OffscreenSurface surface{1280, 720};
  LobbyScreensTest() { render.setSurface(&surface); }
  // The surface belongs to this class and is destroyed before the base's renderer, so the renderer
  // must let go of it first.
  ~LobbyScreensTest() override { render.setSurface(nullptr); }

  void save(const std::string& name) {
    // A frame is stepped first so that the picture shows the changes made just before the call.
    h.stepFrames(1);
    const auto dir = testkit::artefactDir("lobby_screens");
    EXPECT_TRUE(surface.savePng(dir / name));
  }

  // Every shown text that is not written in lang; the language list names
  // each language in its own words and is left out.
  std::vector<std::string> textsNotIn(ELanguage lang) {
    std::vector<plat::Text*> texts;
    world().findComponents(texts);
    std::vector<std::string> wrong;
    for (plat::Text* t : texts) {
      // Hidden texts are skipped, so a screen is only covered while it is active; the test
      // therefore switches the later screens on one at a time.
      if (!t->object().activeInHierarchy() || t->text.empty()) continue;
      if (t->object().path().find("LanguageList") != std::string::npos) continue;
      // Korean text may mix in Latin letters as long as it has one Hangul syllable, while English
      // text must have a letter and no Hangul at all. A text of digits alone counts as wrong in
      // both.
      bool ok = lang == ELanguage::Korean ? hasHangul(t->text) : hasLatinLetter(t->text) && !hasHangul(t->text);
      if (!ok) wrong.push_back(t->object().path() + ": " + t->text);
    }
    return wrong;
  }

  // The keys of the scene whose clip is picked by language.
  std::vector<std::string> voicedKeys() {
    std::vector<Core::AudioClipActivator*> activators;
    world().findComponents(activators);
    std::vector<std::string> keys;
    for (auto* a : activators)
      if (dynamic_cast<Core::PickAudioClipRandomByLanguage*>(a->clipPicker.get())) keys.push_back(a->activatorKey);
    return keys;
  }
};

TEST_F(LobbyScreensTest, TheSettingsPanelSwitchesEveryTextAndVoiceAndTheBackKeyAsksBeforeQuitting) {
  // Starting in English makes the Korean round a real change, and ending the rounds with English
  // leaves the quit popup to be checked in English.
  Core::GameManager::Instance()->SetLanguage(ELanguage::English);
  openLobby();
  // The server holds its start-up answer in this scenario, so the event is raised by hand to open
  // the lobby's gate.
  client().AllOrderedResponseDone.raise();
  settleFades();
  Bramblecove_Lobby* l = lobby();
  save("lobby_main.png");

  waitOutButtonRefusal();
  tapOn(l->settingBtn->object());
  ASSERT_TRUE(settleFor([&] { return world().findComponent<Saporina::SettingPanel>() != nullptr; }));
  h.stepSeconds(0.5f);
  Saporina::SettingPanel* panel = world().findComponent<Saporina::SettingPanel>();
  save("settings_en.png");

  const std::vector<std::string> keys = voicedKeys();
  EXPECT_EQ(keys.size(), 6u) << "the title and the five game titles";
  struct Case {
    ELanguage lang;
    int listIndex;
    const char* folder;
  };
  for (Case c : {Case{ELanguage::Korean, 0, "/ko/"}, Case{ELanguage::English, 1, "/en/"}}) {
    SCOPED_TRACE(c.folder);
    waitOutButtonRefusal();
    tapOn(panel->languageBtn->object());
    h.stepFrames(2);
    ASSERT_TRUE(panel->languageObj->activeInHierarchy());
    if (c.lang == ELanguage::Korean) save("settings_language_list.png");
    waitOutButtonRefusal();
    tapOn(*panel->languageObj->find("Lang" + std::to_string(c.listIndex)));
    h.stepFrames(2);
    EXPECT_EQ(Core::GameManager::Language(), c.lang);
    EXPECT_FALSE(panel->languageObj->activeInHierarchy());

    EXPECT_EQ(textsNotIn(c.lang), std::vector<std::string>{}) << "the lobby and the panel";
    // The game screen and each title card, as they are shown later.
    std::vector<plat::SceneObject*> later = {l->gameLobby.get()};
    for (auto& card : l->contentHUDs) later.push_back(card.get());
    for (plat::SceneObject* o : later) {
      // Shown only for the check and hidden again, so that the next screen is checked by itself
      // and the lobby is left as it was.
      o->setActive(true);
      EXPECT_EQ(textsNotIn(c.lang), std::vector<std::string>{}) << o->name();
      o->setActive(false);
    }
    const std::string title = c.lang == ELanguage::Korean ? "title_ko" : "title_en";
    EXPECT_NE(l->appTitle->get<plat::Sprite>()->picture().name().find(title), std::string::npos);

    for (const std::string& key : keys) {
      Core::AudioController::Instance()->PlayClipByKey(key);
      h.stepFrames(1);
      ASSERT_FALSE(audio.plays().empty());
      // The newest play must be the one just asked for, from the folder of the chosen language:
      // "/ko/" followed by the key in the first round.
      EXPECT_NE(audio.plays().back().clip.find(c.folder + key), std::string::npos) << audio.plays().back().clip;
    }
    if (c.lang == ELanguage::Korean) save("settings_ko.png");
  }

  waitOutButtonRefusal();
  tapOn(*panel->object().find("Panel/Close"));
  ASSERT_TRUE(settleFor([&] { return world().findComponent<Saporina::SettingPanel>() == nullptr; }));

  plat::PointerInput::instance().pressBack();
  h.stepSeconds(0.5f);
  auto* quit = world().findComponent<Popup::Popup>();
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(textsNotIn(ELanguage::English), std::vector<std::string>{}) << "the quit popup";
  save("quit_popup.png");
  quit->ClickButton(1);  // stay
  h.stepFrames(2);
  EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace lobbytest
