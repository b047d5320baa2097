// The start-up popup sequence over real HTTP against the stand-in: affiliate
// popups one after another, the notice rotation, the stored timing rules, and
// the parent gate in front of every way out of the app.
#include "tests/modules/popup/ServerPopupFixture.h"

#include "app/core/GameManager.h"
#include "modules/popup/keyed/Popup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace serverpopuptest {
namespace {

using Popup::PopupBase;
using Server::AffiliateEvent;
using Server::NoticeSequence;

// Returns the top popup only if it is of kind T, and null when there is no manager yet or another
// kind is on top. That makes it usable as a polling condition before the first popup exists.
template <class T>
T* topAs(ServerPopupTest& t) {
  return dynamic_cast<T*>(Popup::PopupManager::IsExist() ? Popup::PopupManager::Instance()->Top() : nullptr);
}

class NoticeSequenceTest : public ServerPopupTest {
 protected:
  explicit NoticeSequenceTest(const std::string& scenario = "affiliates") : ServerPopupTest(scenario) {
    Core::GameManager::Instance()->SetLanguage(Core::ELanguage::English);
  }
  // Starts the sequence and counts in done how often the lobby is released, so a test can tell a
  // single release from a repeated one. The counter is attached after Start(), so it sees releases
  // that come once Start() has returned.
  void start() {
    NoticeSequence::Start();
    client().AllOrderedResponseDone.add([this] { ++done; });
  }
  // Waits for the affiliate popup with this button caption; the caption keeps a popup that is
  // still closing from being taken for the next one. The result of settle is not checked, so on a
  // timeout the final lookup gives null or whatever affiliate is on top, and callers must test for
  // null.
  Popup::Affiliate* waitForAffiliate(const std::string& caption) {
    settle([&] {
      auto* a = topAs<Popup::Affiliate>(*this);
      return a && a->confirmText->getText() == caption;
    });
    settleRequests();  // its show log has gone out
    h.stepFrames(12);  // scaled in and laid out
    waitOutButtonRefusal();
    // Looked up again because frames have run since the wait, and the popup on top may have
    // changed.
    return topAs<Popup::Affiliate>(*this);
  }
  // Works like waitForAffiliate but goes by kind alone, as the sequence shows one notice after the
  // affiliates.
  Popup::Advertisement* waitForNotice() {
    settle([&] { return topAs<Popup::Advertisement>(*this) != nullptr; });
    settleRequests();
    h.stepFrames(12);
    waitOutButtonRefusal();
    return topAs<Popup::Advertisement>(*this);
  }
  void tapAndSettle(const plat::SceneObject& o) {
    tap(o);
    h.stepFrames(2);
    waitOutButtonRefusal();
  }
  std::string stored(const std::string& key) { return plat::keyValueStore().getString(key, "<none>"); }

  int done = 0;
};

TEST_F(NoticeSequenceTest, FirstRunShowsEachAffiliateInTurnThenTheNextNoticeAndReleasesTheLobby) {
  // Read before the sequence starts, because the stored show time is compared with it to the
  // millisecond.
  const std::int64_t now = h.clock().unixMs();
  start();
  Popup::Affiliate* spring = waitForAffiliate("Open");
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->affiliateImage->picture) << "the event's picture";
  EXPECT_EQ(popups().ActiveCount(), 1) << "one affiliate at a time";
  ASSERT_EQ(events("show").size(), 1u);
  EXPECT_EQ(events("show")[0].field("event_name"), "spring_event");
  // Two keys are kept per event: the event's own fix_date stamp and the time of the last showing.
  // Both end in the event's tbl_key, so events do not disturb each other's history.
  EXPECT_EQ(stored("affilate_reset_time_key_spring"), "202601");
  EXPECT_EQ(stored("affilate_last_show_time_spring"), std::to_string(now));
  // Stopped here, the next run still shows the second event: it is stamped
  // only once its own popup shows.
  EXPECT_EQ(stored("affilate_reset_time_key_summer"), "<none>");
  EXPECT_EQ(stored("affilate_last_show_time_summer"), "<none>");
  EXPECT_EQ(done, 0);

  tapAndSettle(spring->exitButton->object());
  Popup::Affiliate* summer = waitForAffiliate("Go");
  ASSERT_NE(summer, nullptr);
  ASSERT_EQ(events("show").size(), 2u);
  EXPECT_EQ(events("show")[1].field("event_name"), "summer_event");
  EXPECT_EQ(done, 0);

  // The notice time is stored in whole seconds, unlike the affiliates' milliseconds. It is read
  // before the tap, since closing the last affiliate is what moves the sequence on to the notice.
  const std::int64_t noticeAsked = h.clock().unixMs() / 1000;
  tapAndSettle(summer->exitButton->object());
  Popup::Advertisement* notice = waitForNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(done, 1) << "the lobby is released as the notice popup opens";
  EXPECT_EQ(notice->titleText->getText(), "Sibling One") << "lowest view_order first; this app's own entry skipped";
  EXPECT_EQ(notice->confirmText->getText(), "Go to Store");
  EXPECT_TRUE(notice->advertisementImage->picture);
  auto shows = server.requestsTo(StandinProcess::kShowPath);
  ASSERT_EQ(shows.size(), 1u);
  // Compares the whole form, so an extra field fails here as well as a missing or changed one.
  EXPECT_EQ(shows[0].form, (decltype(shows[0].form){{"package", Core::BuildSettings::Get().packageName},
                                                     {"os", "android"},
                                                     {"country", "english"},
                                                     {"home", "0"},
                                                     {"list", "0"},
                                                     {"banner", "0"},
                                                     {"popup", "1"},
                                                     {"popup_package", "com.nuvra.sibling.one"}}));
  EXPECT_EQ(stored(NoticeSequence::NOTICE_TIME_KEY), std::to_string(noticeAsked));
  // The stored index is the position of the next entry, not of the one on screen: showing the
  // first entry, index 0, leaves 1.
  EXPECT_EQ(plat::keyValueStore().getInt(NoticeSequence::NUVRA_POPUP_SHOW_IDX_KEY), 1);
  // The rotation keeps the stamp it was started under; a different one from the server makes it
  // start over.
  EXPECT_EQ(stored(NoticeSequence::POPUP_RESET_TIME_KEY), "777");

  tapAndSettle(notice->exitButton->object());
  EXPECT_EQ(popups().ActiveCount(), 0);
  EXPECT_TRUE(events("click").empty());
  EXPECT_EQ(server.countTo(StandinProcess::kClickPath), 0u);
  EXPECT_TRUE(opened.empty()) << "closing leaves nothing opened";
  EXPECT_EQ(done, 1);
}

TEST_F(NoticeSequenceTest, AffiliateLinksAndTheStoreButtonWaitForTheParentGate) {
  start();
  Popup::Affiliate* spring = waitForAffiliate("Open");
  ASSERT_NE(spring, nullptr);
  // Passing the gate later destroys this popup. The reference then turns false, where the plain
  // pointer would dangle.
  const plat::Ref<PopupBase> springRef(spring);

  // A gate closed without passing does nothing else.
  tapAndSettle(spring->confirmButton->object());
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(opened.empty());
  gate()->Close();
  h.stepFrames(2);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(springRef) << "still open";
  EXPECT_TRUE(events("click").empty());

  tapAndSettle(spring->confirmButton->object());
  passGate();
  EXPECT_EQ(opened, (std::vector<std::string>{server.baseUrl() + "/pages/spring"}));
  EXPECT_FALSE(springRef) << "the button closes its popup";
  // The click log travels over HTTP, so it has to be waited for, while the opened page is already
  // recorded when passGate() returns.
  ASSERT_TRUE(settle([&] { return events("click").size() == 1; }));
  EXPECT_EQ(events("click")[0].field("event_name"), "spring_event");

  Popup::Affiliate* summer = waitForAffiliate("Go");
  ASSERT_NE(summer, nullptr);
  tapAndSettle(summer->exitButton->object());
  Popup::Advertisement* notice = waitForNotice();
  ASSERT_NE(notice, nullptr);
  tapAndSettle(notice->confirmButton->object());
  ASSERT_NE(gate(), nullptr);
  // Checked while the gate is still up, so a store page opened too early cannot hide behind the
  // check after passGate().
  EXPECT_FALSE(h.log().contains("DummyNativeManager - ShowAppPage()"));
  passGate();
  EXPECT_TRUE(h.log().contains("DummyNativeManager - ShowAppPage() com.nuvra.sibling.one"));
  ASSERT_TRUE(settle([&] { return server.countTo(StandinProcess::kClickPath) == 1; }));
  const Request click = server.requestsTo(StandinProcess::kClickPath)[0];
  EXPECT_EQ(click.field("popup"), "1");
  EXPECT_EQ(click.field("home"), "0");
  EXPECT_EQ(click.field("click_package"), "com.nuvra.sibling.one");
  EXPECT_EQ(popups().ActiveCount(), 0);
  EXPECT_EQ(opened.size(), 1u) << "the store page goes through the bridge, not the browser";
}

TEST_F(NoticeSequenceTest, LinksThatAreNotWebAddressesAreNeverOpened) {
  // No popup_list is given, so the sequence has no notice to show and ends after the two events.
  nlohmann::json init = {{"status_info", {{"version", "0.0.1"}}},
                         {"popup_period", 24},
                         {"event_info", nlohmann::json::array()}};
  // The link also serves as key and name, which gives the two events separate stored histories;
  // with a shared key, showing the first would make the second not due.
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd"})
    init["event_info"].push_back({{"tbl_key", link},
                                  {"event_name", link},
                                  {"interval", 1},
                                  {"event_link", link},
                                  {"img_url", server.baseUrl() + "/pictures/affiliate1.png"},
                                  {"btn_text", "Open"},
                                  {"fix_date", 1}});
  serveInit(init);
  start();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Both events have the same caption. This works because passing the gate closes the first
    // popup even though its link is refused, so the next wait can only find the second.
    Popup::Affiliate* a = waitForAffiliate("Open");
    ASSERT_NE(a, nullptr);
    tapAndSettle(a->confirmButton->object());
    passGate();
  }
  EXPECT_TRUE(settle([&] { return done == 1; })) << "the sequence goes on";
  EXPECT_TRUE(opened.empty());
  // One refusal is logged for each of the two events.
  EXPECT_EQ(h.log().count("not a web address"), 2u);
}

TEST_F(NoticeSequenceTest, AffiliateEventsAreDueWhenNewRestampedOrStrictlyPastTheirInterval) {
  plat::KeyValueStore& store = plat::keyValueStore();
  // The time is passed in as an argument, so these rules are checked without moving any clock.
  const std::int64_t now = 1'800'000'000'000;
  auto event = [](std::int64_t fixDate) {
    AffiliateEvent e;
    e.tbl_key = "k";
    // One hour in milliseconds, the same unit as now and the stored show time.
    e.interval = 3'600'000;
    e.fix_date = fixDate;
    return e;
  };
  // One stored state with the event's stamp and the expected verdict. A null pointer means the key
  // is left out, which is not the same as an empty value.
  struct Case {
    const char* name;
    const char* storedStamp;  // nullptr: none stored
    const char* lastShown;    // nullptr: none stored
    std::int64_t fixDate;
    bool due;
  };
  // The two values straddle the limit. At 3,600,000 ms the elapsed time equals the interval and
  // the event is not due; at 3,600,001 ms it is.
  const std::string hourAgo = std::to_string(now - 3'600'000);
  const std::string hourAndAMsAgo = std::to_string(now - 3'600'001);
  const std::string aMinuteAgo = std::to_string(now - 60'000);
  const Case cases[] = {
      {"never seen", nullptr, nullptr, 5, true},
      {"exactly one interval ago", "5", hourAgo.c_str(), 5, false},
      {"a millisecond later", "5", hourAndAMsAgo.c_str(), 5, true},
      {"same stamp, never shown: counts as just now", "5", nullptr, 5, false},
      {"new stamp restarts the history", "5", aMinuteAgo.c_str(), 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends by marking the event as shown, which writes both keys, so they must be
    // cleared before the next state is set up.
    store.deleteKey("affilate_reset_time_key_k");
    store.deleteKey("affilate_last_show_time_k");
    if (c.storedStamp) store.setString("affilate_reset_time_key_k", c.storedStamp);
    if (c.lastShown) store.setString("affilate_last_show_time_k", c.lastShown);
    Server::InitResponse r;
    r.event_info = {event(c.fixDate)};
    // In the fourth case a missing show time reads as now, so the elapsed time is 0. In the last
    // one the stamps 6 and 5 differ, so the event is due although only a minute has passed.
    EXPECT_EQ(NoticeSequence::GetShowAffiliateList(&r, now).size(), c.due ? 1u : 0u);
    EXPECT_EQ(store.getString("affilate_reset_time_key_k", "none"), c.storedStamp ? c.storedStamp : "none")
        << "reading the due list stores nothing";
    // Finding due events and recording a showing are separate steps: the list only reads, and this
    // call writes both the stamp and the time.
    NoticeSequence::MarkAffiliateShown(event(c.fixDate), now);
    EXPECT_EQ(store.getString("affilate_reset_time_key_k"), std::to_string(c.fixDate));
    EXPECT_EQ(store.getString("affilate_last_show_time_k"), std::to_string(now));
    EXPECT_TRUE(NoticeSequence::GetShowAffiliateList(&r, now).empty()) << "shown: not due again at once";
  }

  // The notice: strictly more than popup_period hours since the last one.
  Server::InitResponse r;
  r.popup_period = 24;
  const std::int64_t nowSec = now / 1000;
  store.deleteKey(NoticeSequence::NOTICE_TIME_KEY);
  EXPECT_TRUE(NoticeSequence::IsShowNoticePopup(&r, nowSec)) << "never shown";
  // popup_period counts hours, so 24 gives 24 * 3600 = 86,400 seconds. Exactly that long ago is
  // not yet due; one second more is.
  store.setString(NoticeSequence::NOTICE_TIME_KEY, std::to_string(nowSec - 86'400));
  EXPECT_FALSE(NoticeSequence::IsShowNoticePopup(&r, nowSec));
  EXPECT_TRUE(NoticeSequence::IsShowNoticePopup(&r, nowSec + 1));
  EXPECT_FALSE(NoticeSequence::IsShowNoticePopup(nullptr, nowSec + 1)) << "no start-up answer";
}

TEST_F(NoticeSequenceTest, RotationFollowsViewOrderSkipsThisAppAndRestartsOnANewStamp) {
  ASSERT_TRUE(settle([&] { return client().InitRequestDone(); }));
  ASSERT_TRUE(client().initResponse);
  // Works on a copy, so the edits to stamps and entries below leave the client's own answer alone.
  Server::InitResponse r = *client().initResponse;  // view_order 3, 1, 0 (this app), 2
  std::vector<std::string> shown;
  std::vector<int> positions;
  // One turn of the rotation. The stamp check comes before the pick because it may reset the
  // stored position, and the position is recorded after the pick has advanced it.
  auto next = [&] {
    NoticeSequence::CheckPopUpResetTime(&r);
    auto entry = NoticeSequence::GetProperPopupInfo(NoticeSequence::GetValidNuvraAppPopupList(&r));
    shown.push_back(entry ? entry->package : "<none>");
    positions.push_back(plat::keyValueStore().getInt(NoticeSequence::NUVRA_POPUP_SHOW_IDX_KEY));
  };
  for (int i = 0; i < 4; ++i) next();
  EXPECT_EQ(shown, (std::vector<std::string>{"com.nuvra.sibling.one", "com.nuvra.sibling.two",
                                             "com.nuvra.sibling.three", "com.nuvra.sibling.one"}));
  // After the third pick the stored position is 3, past the end of three valid entries. The fourth
  // pick therefore wraps to index 0 and stores 1 again.
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 1}));

  // A new stamp on the first valid entry in server order starts over.
  next();
  // The pick just made was the second sibling, so without a reset the third would follow, and
  // getting the first proves the restart. Entry 0 has view_order 3, so the stamp is taken in
  // server order, not display order.
  r.popup_list[0].fix_date = 778;
  shown.clear();
  next();
  EXPECT_EQ(shown, (std::vector<std::string>{"com.nuvra.sibling.one"}));
  EXPECT_EQ(plat::keyValueStore().getString(NoticeSequence::POPUP_RESET_TIME_KEY), "778");

  // Nothing valid: no entry, no stored position touched.
  r.popup_list = {r.popup_list[2]};  // this app only
  // The remaining entry is this app's own, which the filter drops; picking from the empty list
  // must then give no entry.
  EXPECT_TRUE(NoticeSequence::GetValidNuvraAppPopupList(&r).empty());
  EXPECT_FALSE(NoticeSequence::GetProperPopupInfo(NoticeSequence::GetValidNuvraAppPopupList(&r)));
}

TEST_F(NoticeSequenceTest, WithoutADueNoticeTheLobbyIsReleasedRightAfterTheLastAffiliate) {
  // The last notice is stored as shown right now, so no time has passed and the notice is not due.
  plat::keyValueStore().setString(NoticeSequence::NOTICE_TIME_KEY, std::to_string(h.clock().unixMs() / 1000));
  start();
  for (const char* caption : {"Open", "Go"}) {
    Popup::Affiliate* a = waitForAffiliate(caption);
    ASSERT_NE(a, nullptr) << caption;
    // Checked before each close, so a release after the first affiliate would be caught while the
    // second is still to come.
    EXPECT_EQ(done, 0);
    tapAndSettle(a->exitButton->object());
  }
  EXPECT_EQ(done, 1);
  // Gives a notice that opens late the time to appear before its absence is checked.
  h.stepFrames(30);
  EXPECT_EQ(popups().ActiveCount(), 0) << "no notice popup";
  EXPECT_EQ(server.countTo(StandinProcess::kShowPath), 0u);
}

// Runs the same fixture once per scenario name; the parameter interface is mixed in because the
// base is a plain fixture.
class NoticeScenarioTest : public NoticeSequenceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The parameter can already be read in the constructor, since the framework sets it before it
  // builds the fixture.
  NoticeScenarioTest() : NoticeSequenceTest(GetParam()) {}
};

TEST_P(NoticeScenarioTest, NothingToShowReleasesAtOnceAndAForcedUpdateShowsOnlyItsPopup) {
  const bool forced = std::string(GetParam()) == "force_update";
  start();
  ASSERT_TRUE(settle([&] { return client().InitRequestDone(); }));
  h.stepFrames(30);
  settleRequests();
  // A forced update holds the lobby back for good. The failed and unreadable answers must release
  // it just like an answer with nothing to show, or the player would be stuck at start-up.
  EXPECT_EQ(done, forced ? 0 : 1);
  EXPECT_FALSE(Popup::PopupManager::IsExist() && popups().ActiveCount() > 0) << "no server popup";
  EXPECT_EQ(events("show").size(), 0u);
  // The force-update popup is not on the server popup stack, so it is searched for in the world
  // and does not raise the active count above.
  auto* keyed = world().findComponent<Popup::Popup>();
  EXPECT_EQ(keyed != nullptr, forced) << "the force-update popup";
  EXPECT_EQ(Core::GameManager::ApplicationQuit, forced);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NoticeScenarioTest,
                         ::testing::Values("no_popups", "force_update", "server_error", "malformed_json"));

}  // namespace
}  // namespace serverpopuptest
