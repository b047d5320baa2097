/*
 * Makes popups from rows of an XML table and checks what each row produces, how a popup ends and
 * what its opener is told. The fixture writes its own rows and words to a temporary folder and
 * puts that folder first among the resource roots, so the keys used here resolve to them while the
 * templates come from the shipped content. A test asks PopupController for a key, attaches button
 * actions and an onPopupDestroyed listener, then steps a frame. A tap runs the action and marks
 * the popup for destruction at once; the listener hears of it when the popup is really gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/keyed/PopupController.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/modules/popup/PopupFixture.h"

using namespace Nuvra::Module::Core;
using Nuvra::Module::Popup::Popup;
using Nuvra::Module::Popup::PopupController;
using Nuvra::Module::Popup::PopupError;
namespace fs = std::filesystem;

namespace {

// at() throws when the template has no button i, so a wrong index shows as a failure.
std::string caption(Popup& p, int i) { return p.buttons.at(i)->object().getInChildren<plat::Text>(true)->text; }

class KeyedPopupTest : public popuptest::AppUiTest {
 protected:
  // Popup rows and words of our own in front of the shipped content (whose templates are used).
  fs::path root = fs::temp_directory_path() / ("keyed-popups-" + std::to_string(::getpid()));
  // The folder name carries the process id, so test processes running side by side do not
  // overwrite or remove each other's files.
  KeyedPopupTest() {
    fs::create_directories(root / "Xml");
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the roots are switched. Two rows are deliberately awkward: "tell" names a
    // second word that words.xml does not hold, and "odd" asks for a model that cannot be made.
    std::ofstream(root / "Xml" / "popups.xml") << R"(<data>
  <popup key="ask" popupModel="TwoButton" popupSize="700/400" mainWordKey="ask_text" mainFontSize="48" btn1WordKey="yes" btn2WordKey="no"/>
  <popup key="tell" popupModel="OneButton" popupSize="600/300" mainWordKey="tell_text" mainFontSize="40" btn1WordKey="yes" btn2WordKey="never_read"/>
  <popup key="offline" popupModel="InternetDisconnect" popupSize="600/300" mainWordKey="tell_text" mainFontSize="40" btn1WordKey="yes"/>
  <popup key="odd" popupModel="ThreeButton" popupSize="600/300" mainWordKey="tell_text" mainFontSize="40" btn1WordKey="yes"/>
</data>)";
    std::ofstream(root / "Xml" / "words.xml") << R"(<data>
  <word key="ask_text" korWord="물어봐요" engWord="Asking"/>
  <word key="tell_text" korWord="알려요" engWord="Telling"/>
  <word key="yes" korWord="네" engWord="Yes"/>
  <word key="no" korWord="아니요" engWord="No"/>
</data>)";
    auto roots = plat::Resources::roots();
    // The first root wins, so these tables hide the shipped ones of the same name.
    roots.insert(roots.begin(), root);
    plat::Resources::setRoots(roots);
  }
  ~KeyedPopupTest() override { fs::remove_all(root); }

  // Use this when the popup is only looked at afterwards. Tests that must attach something before
  // the first frame call GetPopupByKey directly and step the frame themselves.
  Popup* open(const std::string& key) {
    Popup* p = PopupController::Instance()->GetPopupByKey(key);
    h.stepFrames(1);  // start step and first layout
    return p;
  }
};

TEST_F(KeyedPopupTest, RowsChooseTheTemplateSizeAndTextsInTheLanguageOfCreation) {
  GameManager::Instance()->SetLanguage(ELanguage::English);
  Popup* two = open("ask");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->object().name(), "TwoButtonPopup");
  EXPECT_EQ(two->object().parent(), nullptr) << "a top-level object";
  EXPECT_EQ(two->object().scene(), world().activeScene());
  EXPECT_EQ(two->mainText->text, "Asking");
  EXPECT_EQ(two->mainText->fontSize, 48);
  // The row's popupSize of 700/400 lands on the parent of the main text as width and height.
  EXPECT_EQ(two->mainText->object().parent()->get<plat::UIRect>()->size(), (plat::Vec2{700, 400}));
  EXPECT_EQ(caption(*two, 0), "Yes");
  EXPECT_EQ(caption(*two, 1), "No");

  // The row's second word does not exist, so looking it up would raise the error count; an
  // unchanged count shows that it was left alone.
  const std::size_t errorsBefore = h.log().errorCount();
  Popup* one = open("tell");
  EXPECT_EQ(one->object().name(), "OneButtonPopup");
  ASSERT_EQ(one->buttons.size(), 1u);
  EXPECT_EQ(caption(*one, 0), "Yes");
  EXPECT_EQ(h.log().errorCount(), errorsBefore) << "a one-button row never looks up its second word";
  EXPECT_EQ(open("offline")->object().name(), "InternetPopup");

  GameManager::Instance()->SetLanguage(ELanguage::Korean);
  h.stepFrames(2);
  EXPECT_EQ(two->mainText->text, "Asking") << "open popups keep their texts";
  EXPECT_EQ(caption(*two, 1), "No");
  // The same key now gives Korean while the first popup still shows English, so the language is
  // read when a popup is made.
  EXPECT_EQ(open("ask")->mainText->text, "물어봐요");
}

TEST_F(KeyedPopupTest, RowsThatCannotBeMadeFailToTheCallerAndLeaveNothing) {
  // Fetching the controller and stepping a frame first puts whatever they create into the count,
  // so a difference later can only come from the failed calls.
  PopupController::Instance();
  h.stepFrames(1);
  const std::size_t objects = world().objectCount();
  EXPECT_THROW(PopupController::Instance()->GetPopupByKey("no_such_key"), PopupError);
  // Unlike the key above, this row exists; it fails because of its popup model.
  EXPECT_THROW(PopupController::Instance()->GetPopupByKey("odd"), PopupError);
  EXPECT_EQ(world().objectCount(), objects);
}

TEST_F(KeyedPopupTest, ATapRunsTheOpenersActionThenClosesThenRaisesDestroyedOnce) {
  Popup* p = open("ask");
  plat::ObjectRef popupObj(&p->object());
  std::vector<std::string> order;
  // The opener attaches in the same frame the popup was made, as callers do.
  Popup* q = PopupController::Instance()->GetPopupByKey("ask");
  plat::ObjectRef qObj(&q->object());
  // The entry differs if the popup is already being destroyed when the action runs, so the final
  // comparison also proves that the action comes before the close.
  q->SetButtonAction(0, [&] { order.push_back(qObj->isDestroying() ? "action after close" : "action"); });
  q->onPopupDestroyed.add([&] { order.push_back("destroyed"); });
  h.stepFrames(1);

  tap(q->buttons[0]->object());
  ASSERT_TRUE(qObj) << "closing waits for the end of the frame";
  EXPECT_TRUE(qObj->isDestroying());
  // Added by the test itself between the tap and the next frame, as a marker: "destroyed" has to
  // land after it.
  order.push_back("closed");
  h.stepFrames(1);
  EXPECT_FALSE(qObj);
  EXPECT_EQ(order, (std::vector<std::string>{"action", "closed", "destroyed"}));
  EXPECT_TRUE(popupObj) << "other popups are independent";

  // The second button closes too; actions attached to other buttons do not run.
  bool zeroRan = false;
  p->SetButtonAction(0, [&] { zeroRan = true; });
  int destroyed = 0;
  p->onPopupDestroyed.add([&] { ++destroyed; });
  waitOutButtonRefusal();
  tap(p->buttons[1]->object());
  h.stepFrames(2);
  EXPECT_FALSE(popupObj);
  EXPECT_FALSE(zeroRan);
  // Two frames have passed since the tap, so a listener raised again on the second would show as
  // 2.
  EXPECT_EQ(destroyed, 1);
}

TEST_F(KeyedPopupTest, QuitConfirmationPausesAndAnyWayOutResumes) {
  struct Case {
    const char* how;
    int button;  // -1: the back key
    bool quits;
  };
  for (const Case c : {Case{"confirm", 0, true}, Case{"cancel", 1, false}, Case{"back key", -1, false}}) {
    SCOPED_TRACE(c.how);
    bool quit = false;
    GameManager::Instance()->Pause();
    Popup* p = PopupController::Instance()->GetPopupByKey("ask");
    p->SetButtonAction(0, [&] { quit = true; });
    // Resuming hangs on the popup's destruction and not on a button, so confirm, cancel and the
    // back key all lead to it.
    p->onPopupDestroyed.add([] { GameManager::Instance()->Resume(); });
    h.stepFrames(1);
    EXPECT_TRUE(GameManager::IsPause());
    if (c.button >= 0) tap(p->buttons[c.button]->object());
    else plat::PointerInput::instance().pressBack();
    h.stepFrames(2);
    EXPECT_EQ(quit, c.quits);
    EXPECT_FALSE(GameManager::IsPause());
    // Lets the refusal time run out, so that the tap of the next case is not swallowed.
    waitOutButtonRefusal();
  }
}

TEST_F(KeyedPopupTest, ClickButtonActsAsATapAndASceneChangeRaisesDestroyed) {
  Popup* p = open("ask");
  int ran = 0, destroyed = 0;
  p->SetButtonAction(1, [&] { ++ran; });
  p->onPopupDestroyed.add([&] { ++destroyed; });
  p->ClickButton(1);
  // The first click has already closed the popup, but it lives until the frame is stepped, so this
  // call still reaches a valid object.
  p->ClickButton(7);  // no such button: a log line, nothing else
  h.stepFrames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(h.log().contains("no button 7"));

  Popup* left = open("tell");
  left->onPopupDestroyed.add([&] { ++destroyed; });
  left->SetScale(2);
  EXPECT_TRUE(h.log().contains("not implemented"));
  // Popups belong to the active scene, so unloading it destroys this one. The count goes from 1 to
  // 2 with no frame stepped in between.
  world().unloadScene(world().activeScene());
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
