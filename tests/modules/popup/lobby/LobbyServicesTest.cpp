// The lobby's more-apps, video-channel and force-update services against the
// stand-in's start-up answer, and the parent gate in front of them.
#include "tests/modules/popup/ServerPopupFixture.h"

#include "app/core/GameManager.h"
#include "app/input/BackKey.h"
#include "modules/popup/keyed/Popup.h"

namespace serverpopuptest {
namespace {

using Popup::Lobby;

class LobbyServicesTest : public ServerPopupTest {
 protected:
  // Serves the given start-up answer in place of the scenario's, then waits for the start-up
  // request to finish. A failed fatal assertion ends only this helper, so the calling test still
  // runs on.
  void answerWith(const nlohmann::json& init) {
    serveInit(init);
    ASSERT_TRUE(settle([&] { return client().InitRequestDone(); }));
  }
  void waitForStartUp() { ASSERT_TRUE(settle([&] { return client().InitRequestDone(); })); }
  // Read afresh at each call, so a settle condition can poll it while requests are still arriving.
  std::vector<Request> clicks() const { return server.requestsTo(StandinProcess::kClickPath); }
};

TEST_F(LobbyServicesTest, MoreAppsAndTheVideoChannelLogAndLeaveOnlyOnceTheGateIsPassed) {
  waitForStartUp();
  Lobby::GotoMoreAppV2();
  ASSERT_NE(gate(), nullptr);
  gate()->Close();
  h.stepFrames(2);
  // Without this wait an empty click list could just mean that a request was still on its way.
  settleRequests();
  EXPECT_TRUE(clicks().empty()) << "a closed gate does nothing else";
  EXPECT_FALSE(h.log().contains("DummyNativeManager - MoreApp()"));

  Lobby::GotoMoreAppV2();
  passGate();
  EXPECT_TRUE(h.log().contains("DummyNativeManager - MoreApp() com.nuvra.sibling.more"));
  ASSERT_TRUE(settle([&] { return clicks().size() == 1; }));
  // These flags mark where the click came from: the lobby button sends home 1 and popup 0, while
  // the start-up notice sends home 0 and popup 1.
  EXPECT_EQ(clicks()[0].field("home"), "1");
  EXPECT_EQ(clicks()[0].field("popup"), "0");
  EXPECT_EQ(clicks()[0].field("click_package"), "com.nuvra.sibling.more");

  // The more-apps tap has already logged a click, so the order check below must look only at lines
  // added from here on.
  const std::size_t from = h.log().lines.size();
  Lobby::GotoYoutube();
  EXPECT_TRUE(opened.empty());
  passGate();
  EXPECT_EQ(opened, (std::vector<std::string>{server.baseUrl() + "/pages/channel"}));
  // Gives an index into the whole log, not one relative to from, so two results can be compared
  // directly.
  auto lineOf = [&](const std::string& text) {
    for (std::size_t i = from; i < h.log().lines.size(); ++i)
      if (h.log().lines[i].text.find(text) != std::string::npos) return i;
    return std::string::npos;
  };
  const std::size_t request = lineOf("/rpc/mobile/advertise/click/");
  ASSERT_NE(request, std::string::npos);
  EXPECT_LT(request, lineOf("DummyNativeManager - ShowYoutube(")) << "the click log goes out before the channel opens";
  ASSERT_TRUE(settle([&] { return clicks().size() == 2; }));
  EXPECT_EQ(clicks()[1].field("click_package"), "youtube");
}

TEST_F(LobbyServicesTest, MissingTargetsAskNothingAndAChannelThatIsNotAWebAddressStaysShut) {
  // The package is present but empty, and the link is a well-formed address with a scheme that is
  // not a web one. The first stops before the gate, the second only after it.
  answerWith({{"more_info", {{"package", ""}}}, {"youtube_info", {{"link", "javascript:alert(1)"}}}});
  Lobby::GotoMoreAppV2();
  EXPECT_EQ(gate(), nullptr) << "no package: no gate";
  Lobby::GotoYoutube();
  // The channel's gate still opens here, because the link is refused only when it is about to be
  // opened.
  passGate();
  settleRequests();
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(h.log().contains("DummyNativeManager - ShowYoutube("));
  ASSERT_EQ(clicks().size(), 1u) << "the tap on the channel button is still counted";
  EXPECT_EQ(clicks()[0].field("click_package"), "youtube");
}

TEST_F(LobbyServicesTest, WithoutAStartUpAnswerMoreAppsAndTheChannelDoNothing) {
  server.stop();
  Core::BuildSettings::PointAtServer("http://127.0.0.1:1");
  // Done means finished, not succeeded: the flag turns true after a failed request too, and only
  // the empty initResponse tells the difference.
  waitForStartUp();
  ASSERT_FALSE(client().initResponse);
  Lobby::GotoMoreAppV2();
  Lobby::GotoYoutube();
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(LobbyServicesTest, OneGateAtATime) {
  int passed = 0, closedFirst = 0, closedSecond = 0;
  Popup::ParentGate* first = Lobby::CreateParentGate([&] { ++passed; }, [&] { ++closedFirst; });
  ASSERT_NE(first, nullptr);
  // The refused call must also drop its closed callback, since no gate exists that could run it;
  // closedSecond staying 0 checks this.
  EXPECT_EQ(Lobby::CreateParentGate(nullptr, [&] { ++closedSecond; }), nullptr) << "a second gate while one is open";
  h.stepFrames(1);
  passGate();
  EXPECT_EQ(passed, 1);
  // Passing the gate also closes it, so both callbacks of the first gate run, once each.
  EXPECT_EQ(closedFirst, 1);
  EXPECT_EQ(closedSecond, 0);
  EXPECT_NE(Lobby::CreateParentGate(nullptr, nullptr), nullptr) << "free again once it closed";
}

TEST_F(LobbyServicesTest, ForceUpdateQuitsOpensTheStorePageAndSilencesTheBackKey) {
  int backs = 0;
  auto* screen = world().createObject("Screen");
  // This handler is registered before the popup opens, so it would count the back press below if
  // the popup let the press through.
  Core::BackKey::AddBackKeyFunction(screen, [&] { ++backs; });
  Lobby::OpenForceUpdatePopup();
  h.stepFrames(1);
  EXPECT_TRUE(Core::GameManager::ApplicationQuit);
  plat::PointerInput::instance().pressBack();
  h.stepFrames(2);
  EXPECT_EQ(backs, 0);
  auto* popup = world().findComponent<Popup::Popup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(opened.empty());
  // The popup's button only opens the gate. Quitting and opening the page both hang on how that
  // gate ends, hence the zero counts before passGate().
  tap(popup->buttons.at(0)->object());
  h.stepFrames(2);
  EXPECT_TRUE(opened.empty()) << "the store page waits for the parent gate";
  EXPECT_EQ(quits, 0);
  passGate();
  EXPECT_EQ(quits, 1) << "an out-of-date app quits once the page is open";
  EXPECT_EQ(opened, (std::vector<std::string>{Core::BuildSettings::Get().StorePageUrl(Core::BuildSettings::Get().packageName)}));
}

TEST_F(LobbyServicesTest, ForceUpdateQuitsAlsoWhenTheGateIsClosed) {
  Lobby::OpenForceUpdatePopup();
  h.stepFrames(1);
  auto* popup = world().findComponent<Popup::Popup>();
  ASSERT_NE(popup, nullptr);
  tap(popup->buttons.at(0)->object());
  h.stepFrames(2);
  ASSERT_NE(gate(), nullptr);
  // Closing instead of passing leaves the store page shut but must still quit, so an out-of-date
  // app cannot be kept running by refusing the gate.
  gate()->Close();
  h.stepFrames(2);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace serverpopuptest
