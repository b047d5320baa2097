/*
 * Checks how XML tables become words, popup data and scene rows, and how text and picture
 * components follow the current language. Most tests write small tables into a private content
 * root and then ask DataManager, XmlManager or GameSceneController for them, so the files must be
 * written before the first lookup. Words and popups depend on each other: a test that needs one of
 * them also writes the other, if only as an empty table. Faults in a table arrive as a TableError
 * that carries the table, row and attribute.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/tables/ChangeByLanguage.h"
#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/tables/TableError.h"
#include "app/tables/XmlManager.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
namespace fs = std::filesystem;

namespace {

// Tables written to a private content root for one test.
class TablesTest : public testkit::ShellTest {
 protected:
  // The process id keeps parallel test processes from deleting each other's tables; within one
  // process the constructor empties the folder before each test.
  fs::path root = fs::temp_directory_path() / ("shell-tables-" + std::to_string(::getpid()));
  TablesTest() {
    fs::remove_all(root);
    fs::create_directories(root / "Xml");
    plat::Resources::setRoots({root});
  }
  ~TablesTest() override { fs::remove_all(root); }
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before a lookup on the next line reads it.
  void write(const std::string& table, const std::string& body) { std::ofstream(root / "Xml" / (table + ".xml")) << body; }
  // Replaces the temporary root set by the constructor, so it has to be called before the test's
  // first lookup.
  void useRealContent() { plat::Resources::setRoots({testkit::sourceDir() / "content"}); }
};

TEST_F(TablesTest, ShippedTablesAreCompleteAndConsistent) {
  useRealContent();
  const auto& words = DataManager::wordConfigs();
  ASSERT_TRUE(words.count("cur_language"));
  EXPECT_EQ(DataManager::GetWord("cur_language", ELanguage::Korean), "한국어");
  EXPECT_EQ(DataManager::GetWord("cur_language", ELanguage::English), "English");

  const auto& popups = DataManager::popupConfigs();
  const std::pair<const char*, const char*> rows[] = {
      {"game_quit", "TwoButton"}, {"force_update", "OneButton"}, {"internet_disconnected", "InternetDisconnect"}};
  for (auto& [key, model] : rows) {
    ASSERT_TRUE(popups.count(key)) << key;
    const PopupData& p = popups.at(key);
    EXPECT_EQ(p.popupModel, model);
    // An empty key stands for a text the popup does not have, so only filled keys must exist in
    // the word table.
    for (const std::string* k : {&p.mainWordKey, &p.btn1WordKey, &p.btn2WordKey})
      if (!k->empty()) {
        EXPECT_TRUE(words.count(*k)) << key << " names the missing word " << *k;
      }
  }
  EXPECT_FALSE(popups.at("game_quit").btn2WordKey.empty());
  EXPECT_EQ(popups.at("force_update").btn2WordKey, "");

  EXPECT_EQ(GameSceneController::GetLobbySceneName(), "Bramblecove_Lobby");
  bool someGameHasTwoScenes = false;
  // The numbers are cast straight to EGameType; 13, for example, is Bramblecove_CrocodileBus. Each
  // of the five needs at least one scene, and at least one of them needs two or more.
  for (int g = 11; g <= 15; ++g) {
    auto names = GameSceneController::GetGameSceneNames(static_cast<EGameType>(g));
    EXPECT_FALSE(names.empty()) << "game " << g;
    someGameHasTwoScenes |= names.size() >= 2;
  }
  EXPECT_TRUE(someGameHasTwoScenes);
  std::set<std::string> unique;
  // insert().second is false for a name already seen, so a scene name may appear only once in the
  // shipped table, even across games. The reader itself accepts repeated names.
  for (const auto& row : GameSceneController::sceneConfigs()) EXPECT_TRUE(unique.insert(row.SceneName).second) << row.SceneName;
}

TEST_F(TablesTest, WordsSplitLinesOnBackslashNAndFallBackToTheKey) {
  // The raw string puts the backslashes into the file as typed. In "second\\n" the first backslash
  // stays and the pair after it becomes a line break, so a doubled backslash is not an escape.
  write("words", R"(<data>
  <w key="two" korWord="첫 줄\n둘째 줄" engWord="first\nsecond\\n"/>
  <w key="plain" korWord="가" engWord="a\"/>
</data>)");
  write("popups", "<data/>");
  EXPECT_EQ(DataManager::GetWord("two", ELanguage::English), "first\nsecond\\\n");
  EXPECT_EQ(DataManager::GetWord("two", ELanguage::Korean), "첫 줄\n둘째 줄");
  EXPECT_EQ(DataManager::GetWord("plain", ELanguage::English), "a\\") << "a lone trailing backslash stays";
  // The row exists but has no text for language value 2: the result is empty and no error is
  // logged. An unknown key is different: it returns the key itself and logs one error.
  EXPECT_EQ(DataManager::GetWord("plain", static_cast<ELanguage>(2)), "");
  EXPECT_EQ(h.log().errorCount(), 0u);
  EXPECT_EQ(DataManager::GetWord("nope", ELanguage::English), "nope");
  EXPECT_EQ(h.log().errorCount(), 1u);
  EXPECT_TRUE(h.log().contains("nope"));
}

TEST_F(TablesTest, PopupRowsWithAndWithoutTheSecondButton) {
  write("words", "<data/>");
  write("popups", R"(<data>
  <p key="two" popupModel="TwoButton" popupSize="800/600" mainWordKey="m" mainFontSize="50" btn1WordKey="a" btn2WordKey="b"/>
  <p key="one" popupModel="OneButton" popupSize="812.5/400.25" mainWordKey="m" mainFontSize="+40" btn1WordKey="a"/>
</data>)");
  const auto& p = DataManager::popupConfigs();
  // The size is two numbers split at the slash, x first; the second row shows that fractions are
  // kept, as in "812.5/400.25".
  EXPECT_EQ(p.at("two").popupSize, plat::Vec2(800, 600));
  EXPECT_EQ(p.at("two").btn2WordKey, "b");
  // A missing btn2WordKey reads as an empty string, while a missing btn1WordKey is a fault, as the
  // table of faults below shows.
  EXPECT_EQ(p.at("one").btn2WordKey, "");
  EXPECT_EQ(p.at("one").popupSize, plat::Vec2(812.5f, 400.25f));
  EXPECT_EQ(p.at("one").mainFontSize, 40);
}

TEST_F(TablesTest, ListTablesKeepFileOrderIncludingEqualRows) {
  // The row elements have four different names, and all are read: only their attributes matter.
  // Enum attributes take either the member name or its decimal value, so "13" and
  // "Bramblecove_CrocodileBus" give the same game.
  write("sceneConfigurations", R"(<data>
  <a packageName="Bramblecove" gameType="Bramblecove_Lobby" sceneType="Lobby" sceneFolder="s/" sceneName="Lobby" sceneExtension=".x"/>
  <b packageName="1" gameType="13" sceneType="Game" sceneFolder="s/" sceneName="C_1" sceneExtension=".x"/>
  <c packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="1" sceneFolder="s/" sceneName="C_1" sceneExtension=".x"/>
  <d packageName="Bramblecove" gameType="Bramblecove_CrocodileBus" sceneType="Game" sceneFolder="" sceneName="C_0" sceneExtension=""/>
</data>)");
  std::vector<SceneData> rows;
  XmlManager::ReadXmlToList("sceneConfigurations", rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].gameType, EGameType::Bramblecove_CrocodileBus) << "decimal values are accepted";
  EXPECT_EQ(rows[2].sceneType, ESceneType::Game);
  EXPECT_EQ(rows[3].SceneName, "C_0");
  // The path is the folder, name and extension joined as they stand: "s/" + "Lobby" + ".x". The
  // table has to supply the slash and the dot.
  EXPECT_EQ(rows[0].ScenePath(), "s/Lobby.x");
  // The result is neither sorted nor freed of duplicates: C_1 stays twice and C_0 stays last, as
  // in the file.
  EXPECT_EQ(GameSceneController::GetGameSceneNames(EGameType::Bramblecove_CrocodileBus),
            (std::vector<std::string>{"C_1", "C_1", "C_0"}));
}

TEST_F(TablesTest, EveryTableFaultNamesTheTableRowAndAttributeAndNothingRunsOnHalfATable) {
  const std::string good = R"(<p key="ok" popupModel="OneButton" popupSize="1/2" mainWordKey="m" mainFontSize="5" btn1WordKey="a"/>)";
  struct Case {
    const char* what;
    const char* body;  // null: no file at all
    // Counts from zero; -1 means the fault belongs to the whole file rather than to a row.
    int row;
    const char* attribute;
    const char* inMessage;
  };
  // The valid row comes first so that the fault sits in row 1, which proves that the row number is
  // counted and not just left at zero.
  const std::string missingAttr = "<data>" + good + R"(<p key="x" popupModel="OneButton" popupSize="1/2" mainWordKey="m" mainFontSize="5"/></data>)";
  const std::string badNumber = "<data>" + good + R"(<p key="x" popupModel="OneButton" popupSize="1/2" mainWordKey="m" mainFontSize="big" btn1WordKey="a"/></data>)";
  const std::string badSize = "<data>" + good + R"(<p key="x" popupModel="OneButton" popupSize="800x600" mainWordKey="m" mainFontSize="5" btn1WordKey="a"/></data>)";
  const std::string dup = "<data>" + good + good + "</data>";
  const std::string stray = "<data>" + good + "stray</data>";
  const std::string noKey = R"(<data><p popupModel="OneButton"/></data>)";
  // The cases hold pointers into the strings above, so those strings must live until the loop is
  // done.
  const Case cases[] = {
      {"missing resource", nullptr, -1, "", "not found"},
      {"malformed XML", "<data><p key='a'></data>", -1, "", "malformed XML"},
      {"wrong root", "<rows/>", -1, "", "root element"},
      {"text between rows", stray.c_str(), 1, "", "only row elements"},
      {"missing attribute", missingAttr.c_str(), 1, "btn1WordKey", "missing"},
      {"unparsable number", badNumber.c_str(), 1, "mainFontSize", "big"},
      {"unparsable size", badSize.c_str(), 1, "popupSize", "800x600"},
      {"duplicate key", dup.c_str(), 1, "key", "duplicate"},
      {"no key", noKey.c_str(), 0, "key", "missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both resets are needed for each case to read its own file instead of what an earlier case
    // left behind. The roots are set again after them.
    DataManager::ResetForTests();
    plat::Resources::resetForTests();
    plat::Resources::setRoots({root});
    write("words", "<data/>");
    fs::remove(root / "Xml" / "popups.xml");
    if (c.body) write("popups", c.body);
    // The second attempt must fail in the same way: a failed read may not leave an empty or
    // half-filled table that later calls take for a good one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        (void)DataManager::popupConfigs();
        ADD_FAILURE() << "no error";
      } catch (const TableError& e) {
        EXPECT_EQ(e.table(), "popups");
        EXPECT_EQ(e.row(), c.row);
        EXPECT_EQ(e.attribute(), c.attribute);
        EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("popups"), std::string::npos) << e.what();
      }
    }
    EXPECT_THROW((void)DataManager::wordConfigs(), TableError) << "words are not served beside a broken popup table";
  }
}

TEST_F(TablesTest, UnknownSceneRowMemberIsAnError) {
  // The game type differs from a valid member name only in case, so this also fixes that names are
  // matched case-sensitively.
  write("sceneConfigurations", R"(<data><s packageName="Bramblecove" gameType="bramblecove_lobby" sceneType="Lobby" sceneFolder="" sceneName="L" sceneExtension=""/></data>)");
  try {
    GameSceneController::GetLobbySceneName();
    ADD_FAILURE() << "no error";
  } catch (const TableError& e) {
    EXPECT_EQ(e.table(), "sceneConfigurations");
    EXPECT_EQ(e.row(), 0);
    EXPECT_EQ(e.attribute(), "gameType");
  }
}

TEST_F(TablesTest, LanguageTextFollowsWhileEnabledAndCatchesUpWhenEnabledAgain) {
  write("words", R"(<data><w key="hi" korWord="안녕" engWord="Hello"/></data>)");
  write("popups", "<data/>");
  plat::SceneObject* label = world().createObject("Label");
  auto* text = label->add<plat::Text>();
  auto* byLang = label->add<TextByLanguage>();
  byLang->key = "hi";
  // The key is set after the component was added, so it is switched off and on to run its enabling
  // step with the key in place. No language has been chosen yet, and the text comes out Korean.
  byLang->setEnabled(false);
  byLang->setEnabled(true);
  EXPECT_EQ(text->text, "안녕");
  GameManager::Instance()->SetLanguage(ELanguage::English);
  EXPECT_EQ(text->text, "Hello");
  byLang->setEnabled(false);
  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  // A disabled component misses the change to Korean and keeps the English text until it is
  // enabled again.
  EXPECT_EQ(text->text, "Hello");
  byLang->setEnabled(true);
  EXPECT_EQ(text->text, "안녕");
}

TEST_F(TablesTest, LanguagePicturePrefersTheImageThenTheSpriteThenNothing) {
  // The checks below compare picture pointers, so the pixel bytes only have to fill a 1x1 picture.
  auto kor = std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
  auto eng = std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{5, 6, 7, 8});
  auto make = [&](plat::SceneObject* o) {
    // The object stays inactive until both pictures are set, so that the component finds them when
    // it is first enabled.
    o->setActive(false);
    auto* u = o->add<UpdateSpriteByLanguage>();
    u->korSprite = plat::Asset<plat::Picture>(kor, "kor");
    u->engSprite = plat::Asset<plat::Picture>(eng, "eng");
    o->setActive(true);
    return u;
  };
  plat::SceneObject* both = world().createObject("both");
  auto* image = both->add<plat::Image>();
  auto* sprite = both->add<plat::Sprite>();
  make(both);
  plat::SceneObject* onlySprite = world().createObject("sprite");
  auto* sprite2 = onlySprite->add<plat::Sprite>();
  make(onlySprite);
  make(world().createObject("neither"));  // nothing to set: no crash

  EXPECT_EQ(image->picture.get(), kor.get());
  EXPECT_EQ(sprite->picture().get(), nullptr) << "the image takes it, the sprite is left alone";
  EXPECT_EQ(sprite2->picture().get(), kor.get());
  GameManager::Instance()->SetLanguage(static_cast<ELanguage>(5));
  EXPECT_EQ(image->picture.get(), eng.get()) << "any language but Korean shows the English picture";
  EXPECT_EQ(sprite2->picture().get(), eng.get());
}

}  // namespace
