// The parents' corner as a parent reaches it: the settings panel's button,
// the parent gate passed by touch, then large choices that are stored at once
// (under the keys read back here as written) and the ledger page. The corner
// is drawn off-screen at two screen shapes in both languages and kept as the
// test's artefacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/audio/AudioController.h"
#include "app/core/GameManager.h"
#include "app/parents/NetworkLedger.h"
#include "app/parents/ParentSettings.h"
#include "app/parents/PlayBudget.h"
#include "app/games/lobby/BedtimeScreen.h"
#include "app/input/UserInput.h"
#include "modules/popup/corner/OnOffSwitch.h"
#include "modules/popup/corner/ParentsCorner.h"
#include "modules/popup/corner/SettingPanel.h"
#include "platform/http/NetworkSwitch.h"
#include "platform/render/RenderSurface.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/app/games/lobby/LobbyFixture.h"
#include "tests/testkit/Headless.h"

namespace lobbytest {
namespace {

using Core::ELanguage;
using Saporina::ParentsCorner;

// Adds the way into the corner and picture saving to the lobby fixture. Unlike the plain fixture,
// which only has a fallback size, it draws to real surfaces.
class ParentsCornerTest : public LobbyTest {
 protected:
  // Two proportions, 16:9 here and 4:3 below, so that a layout that only fits one of them shows in
  // the pictures.
  plat::OffscreenSurface wide{1280, 720};
  plat::OffscreenSurface tablet{1024, 768};
  ParentsCornerTest() {
    Core::ParentSettings::ResetForTests();
    Core::NetworkLedger::Open({});  // kept in memory: the fixture's requests are written into it
    render.setSurface(&wide);
  }
  // The surfaces belong to this class and die before the renderer in the base class, so the
  // renderer must let go of them first.
  ~ParentsCornerTest() override {
    render.setSurface(nullptr);
    Core::NetworkLedger::ResetForTests();
    Core::ParentSettings::ResetForTests();
  }

  // Waits first because buttons refuse a press within a second of the last one; without it the
  // second of two clicks would be lost. The frames afterwards let the click take effect.
  void click(const plat::SceneObject& o) {
    waitOutButtonRefusal();
    tapOn(o);
    h.stepFrames(2);
  }
  ParentsCorner* corner() { return world().findComponent<ParentsCorner>(); }
  // Walks the whole way: lobby, settings panel, parents' button, gate, corner. Returns null if the
  // panel or the corner did not appear, so callers must check before using it.
  ParentsCorner* openCorner() {
    openLobby();
    client().AllOrderedResponseDone.raise();
    // The fades have to end before the settings button is tapped.
    settleFades();
    click(lobby()->settingBtn->object());
    auto* panel = world().findComponent<Saporina::SettingPanel>();
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    click(panel->parentsBtn->object());
    EXPECT_EQ(corner(), nullptr) << "the corner waits for the gate";
    // Holds the named colour in each round until the gate closes; only then may the corner exist.
    passGate();
    h.stepFrames(2);
    return corner();
  }
  // Both shapes, into <artefacts>/parents_corner/<name>_<shape>.png.
  void save(const std::string& name) {
    const auto dir = testkit::artefactDir("parents_corner");
    for (auto [surface, shape] : {std::pair{&wide, "1280x720"}, std::pair{&tablet, "1024x768"}}) {
      render.setSurface(surface);
      // The layout has to follow the new surface size before the picture is taken.
      h.stepFrames(2);
      EXPECT_TRUE(surface->savePng(dir / (name + "_" + shape + ".png")));
    }
    // Back to the wide shape with one more frame, because taps are aimed at the layout of the last
    // frame.
    render.setSurface(&wide);
    h.stepFrames(1);
  }
  // The picture's name tells the state: button_yes for the chosen button, button_grey for another.
  // An index out of range throws.
  std::string choiceFace(const std::vector<plat::Ref<Core::CustomUIButton>>& buttons, std::size_t i) {
    return buttons.at(i)->object().get<plat::Image>()->picture.name();
  }
};

TEST_F(ParentsCornerTest, EveryChoiceIsStoredAtOnceAndShownAsChosen) {
  Core::GameManager::Instance()->SetLanguage(ELanguage::English);
  ParentsCorner* c = openCorner();
  ASSERT_NE(c, nullptr);
  // The defaults change nothing and show as chosen.
  EXPECT_NE(choiceFace(c->playTimeBtns, 0).find("button_yes"), std::string::npos);
  EXPECT_NE(choiceFace(c->assistBtns, 0).find("button_yes"), std::string::npos);
  EXPECT_TRUE(c->networkSwitch->IsOn);
  EXPECT_FALSE(c->calmSwitch->IsOn);
  save("corner_en");

  // Each click changes one setting away from its default, with no confirming step in between, and
  // the store is read straight afterwards.
  click(c->playTimeBtns.at(2)->object());
  click(c->assistBtns.at(2)->object());
  click(c->calmBtn->object());
  click(c->voiceBtns.at(1)->object());
  click(c->networkBtn->object());
  auto& kv = plat::keyValueStore();
  // The fallback of -9 is no expected value, so a key that was never written fails the check. Play
  // time is stored in minutes, not as the button's index: button 2 gives 20.
  EXPECT_EQ(kv.getInt("parents_play_minutes", -9), 20);
  EXPECT_EQ(kv.getInt("parents_assist", -9), 2);
  EXPECT_EQ(kv.getInt("parents_calm_motion", -9), 1);
  EXPECT_EQ(kv.getInt("parents_voice_language", -9), 0) << "Korean voices under English text";
  EXPECT_EQ(kv.getInt("parents_network", -9), 0);
  EXPECT_FALSE(plat::NetworkSwitch::on()) << "the switch acts at once";
  EXPECT_EQ(Core::ParentSettings::VoiceLanguage(), ELanguage::Korean);
  EXPECT_NE(choiceFace(c->playTimeBtns, 2).find("button_yes"), std::string::npos);
  // Choosing button 2 must also take the mark off button 0.
  EXPECT_NE(choiceFace(c->playTimeBtns, 0).find("button_grey"), std::string::npos);
  EXPECT_FALSE(c->networkSwitch->IsOn);
  EXPECT_TRUE(c->calmSwitch->IsOn);

  // The first voice button stores -1, which means the voices follow the text language; the second
  // stored 0 for Korean.
  click(c->voiceBtns.at(0)->object());
  // The same button again, so the network goes back on.
  click(c->networkBtn->object());
  EXPECT_EQ(kv.getInt("parents_voice_language", -9), -1);
  EXPECT_EQ(Core::ParentSettings::VoiceLanguage(), ELanguage::English) << "as the text again";
  EXPECT_TRUE(plat::NetworkSwitch::on());

  Core::GameManager::Instance()->SetLanguage(ELanguage::Korean);
  h.stepFrames(1);
  std::vector<plat::Text*> texts;
  world().findComponents(texts);
  // A word missing from the table would show its key, so no visible text may contain the corner_
  // prefix. The path test keeps to texts under the corner, since the lobby and settings panel are
  // in the world too.
  for (plat::Text* t : texts) {
    if (t->object().activeInHierarchy() && t->object().path().rfind("ParentsCorner", 0) == 0) {
      EXPECT_EQ(t->text.find("corner_"), std::string::npos) << "a word the table lacks: " << t->text;
    }
  }
  save("corner_ko");
}

TEST_F(ParentsCornerTest, TheLedgerPageListsWhatWentOutInPlainWordsAndTheBackKeyClosesItFirst) {
  Core::GameManager::Instance()->SetLanguage(ELanguage::English);
  ParentsCorner* c = openCorner();
  ASSERT_NE(c, nullptr);
  // Lets the requests in flight finish, so the ledger has entries to list before the page is
  // opened.
  settleRequests();
  ASSERT_FALSE(Core::NetworkLedger::Entries().empty()) << "the lobby's start-up request and logs";
  click(c->ledgerBtn->object());
  ASSERT_TRUE(c->IsLedgerOpen());
  // A reference to the live text, not a copy, so it changes when the page is written again.
  const std::string& shown = c->ledgerText->text;
  EXPECT_NE(shown.find("Start-up request · 127.0.0.1 · "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" sent, "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("package"), std::string::npos) << "no content, only sizes";
  save("ledger_en");
  Core::GameManager::Instance()->SetLanguage(ELanguage::Korean);
  h.stepFrames(1);
  // The open page is rewritten in the new language without being closed.
  EXPECT_NE(c->ledgerText->text.find("시작 요청"), std::string::npos) << c->ledgerText->text;
  save("ledger_ko");

  // The first press closes the ledger page and leaves the corner open; the second closes the
  // corner.
  plat::PointerInput::instance().pressBack();
  h.stepFrames(2);
  // Looked up afresh, because the earlier pointer would dangle if the corner had closed.
  ASSERT_NE(corner(), nullptr);
  EXPECT_FALSE(corner()->IsLedgerOpen());
  plat::PointerInput::instance().pressBack();
  h.stepFrames(2);
  EXPECT_EQ(corner(), nullptr);
  EXPECT_NE(world().findComponent<Saporina::SettingPanel>(), nullptr) << "back to the settings panel";
}

TEST_F(ParentsCornerTest, VoicesFollowTheVoiceChoiceWhileTextsKeepTheirLanguage) {
  struct Case {
    ELanguage text;
    int storedVoice;  // parents_voice_language
    const char* folder;
  };
  // A stored 0 forces Korean voices and 1 English ones, whatever the text; -1 follows the text. So
  // English text with 0 plays from /ko/, and with -1 from /en/.
  for (Case c : {Case{ELanguage::English, 0, "/ko/"}, Case{ELanguage::Korean, 1, "/en/"},
                 Case{ELanguage::Korean, -1, "/ko/"}, Case{ELanguage::English, -1, "/en/"}}) {
    SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(c.storedVoice));
    // Written straight to the store, past the corner's buttons, so the choice must be picked up
    // from there at the next clip.
    plat::keyValueStore().setInt("parents_voice_language", c.storedVoice);
    Core::GameManager::Instance()->SetLanguage(c.text);
    // The lobby is opened in the first round only; later rounds change language and voice while it
    // is running.
    if (!lobby()) openLobby();
    h.stepFrames(1);
    // The list of plays keeps growing, so only entries after this mark belong to this round. If no
    // title clip played, the voice stays empty and the check fails.
    const std::size_t before = audio.plays().size();
    Core::AudioController::Instance()->PlayClipByKey("title");
    h.stepFrames(1);
    std::string voice;
    for (std::size_t i = before; i < audio.plays().size(); ++i)
      if (audio.plays()[i].clip.find("title") != std::string::npos) voice = audio.plays()[i].clip;
    EXPECT_NE(voice.find(c.folder), std::string::npos) << voice;
    // The word table must still follow the text language, even where the voice differs.
    EXPECT_EQ(Core::DataManager::GetWord("cur_language", Core::GameManager::Language()),
              c.text == ELanguage::Korean ? "한국어" : "English");
  }
}

// The bedtime screen as a family meets it: the day's play time is spent (the
// store says so), so the lobby's games are put away under the night, a
// lullaby plays, and only a parent through the gate brings them back today.
class BedtimeTest : public ParentsCornerTest {
 protected:
  // Runs after the base has reset the settings, so these values stay. Ten minutes are 600 seconds,
  // and 601 is just past them.
  BedtimeTest() {
    // The day string depends on the time zone, so it is fixed before Today is asked for.
    setenv("TZ", "UTC", 1);
    tzset();
    auto& kv = plat::keyValueStore();
    kv.setInt("parents_play_minutes", 10);
    kv.setString("play_day", Core::PlayBudget::Today());
    kv.setFloat("play_seconds", 601);
    // Comes after the store is filled, so the budget starts from the spent day.
    Core::PlayBudget::ResetForTests();
  }
  ~BedtimeTest() override { Core::PlayBudget::ResetForTests(); }
  // Same two shapes as the corner's pictures, but in a folder of their own.
  void saveBedtime(const std::string& name) {
    const auto dir = testkit::artefactDir("bedtime");
    for (auto [surface, shape] : {std::pair{&wide, "1280x720"}, std::pair{&tablet, "1024x768"}}) {
      render.setSurface(surface);
      h.stepFrames(2);
      EXPECT_TRUE(surface->savePng(dir / (name + "_" + shape + ".png")));
    }
    render.setSurface(&wide);
  }
};

TEST_F(BedtimeTest, TheNightCoversTheGamesUntilAParentPassesTheGate) {
  Core::GameManager::Instance()->SetLanguage(ELanguage::English);
  openLobby();
  client().AllOrderedResponseDone.raise();
  settleFades();
  Bramblecove::Bramblecove_Lobby* l = lobby();
  ASSERT_TRUE(l->IsBedtimeShown());
  auto* screen = world().findComponent<Bramblecove::BedtimeScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(l->gameLobby->activeSelf());
  EXPECT_FALSE(l->mainLobby->activeSelf()) << "the games are put away";
  EXPECT_TRUE(musicPlaying("bedtime_lullaby"));
  EXPECT_FALSE(musicPlaying("lobby_bgm"));
  saveBedtime("bedtime_en");
  // Yawns come at intervals, so frames are stepped until one is seen, 300 at most.
  ASSERT_TRUE(settle([&] { return screen->IsYawning(); }, 300)) << "Tovik yawns now and then";
  saveBedtime("bedtime_yawn_en");
  Core::GameManager::Instance()->SetLanguage(ELanguage::Korean);
  h.stepFrames(1);
  saveBedtime("bedtime_ko");

  // A child's taps on the games do nothing.
  for (auto& input : l->contentInputs) EXPECT_FALSE(input->enabled());
  waitOutButtonRefusal();
  // A tap on the night itself must not reach the games behind it.
  tapOn(*screen->object().find("Night"));
  h.stepFrames(2);
  EXPECT_FALSE(l->IsContentStarted());

  waitOutButtonRefusal();
  // Only this button leads to the gate; the screen pointer is not used again after it, as passing
  // the gate removes the screen.
  tapOn(screen->parentBtn->object());
  h.stepFrames(2);
  passGate();
  h.stepFrames(2);
  EXPECT_FALSE(l->IsBedtimeShown());
  EXPECT_EQ(world().findComponent<Bramblecove::BedtimeScreen>(), nullptr);
  EXPECT_TRUE(l->gameLobby->activeSelf()) << "the games are back";
  // The lift is stored as a day, in the same form as play_day, so it counts for today and not for
  // good.
  EXPECT_EQ(plat::keyValueStore().getString("bedtime_lifted_day"), Core::PlayBudget::Today());
  EXPECT_FALSE(Core::PlayBudget::IsTimeUp());
}

}  // namespace
}  // namespace lobbytest
