/*
 * Runs the start-up popups as a coroutine fed by the server's answer. Start hooks Run into the
 * client and calls InitNotice; Run collects the due events, waits while CShowAffiliatePopup shows
 * them one by one, then lets InitFrontAd choose at most one notice. Stamps, times and the rotation
 * position in the key-value store decide what is due, so they carry over between launches.
 * Pictures arrive in callbacks that may outlive the client, so these test their reference to it
 * first. AllOrderedResponseDone is raised by InitFrontAd when there is no notice, otherwise by the
 * notice's picture callback.
 */
#include "modules/popup/lobby/NoticeSequence.h"

#include <algorithm>
#include <charconv>

#include "app/core/GameManager.h"
#include "modules/native/NativeManager.h"
#include "modules/native/SystemBrowser.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/stack/PopupExtension.h"
#include "modules/popup/stack/PopupManager.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"

namespace Nuvra::Module::Server {

using Popup::PopupBase;
using Popup::PopupManager;

namespace {

void ignoreLog(std::shared_ptr<LogResponse>) {}

// Stored times and stamps are whole numbers written by this sequence; anything
// else (a store edited by hand) reads as the fallback.
std::int64_t toInt64(const std::string& text, std::int64_t fallback) {
  // The whole text must be one number: "12" gives 12, while "12x" stops before the end, and an
  // empty or overflowing text reports an error, so these give the fallback.
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  return ec == std::errc() && p == end && !text.empty() ? v : fallback;
}

// Shared by the coroutine and its callbacks: idx is the event now being handled, and isNext[i]
// turns true once event i is finished.
struct AffiliateState {
  std::size_t idx = 0;
  std::vector<bool> isNext;
};

// Closes the popup only while it is still the top one: the gate may pass
// after the popup was closed some other way.
void destroyIfTop(const plat::Ref<PopupBase>& popup) {
  if (!PopupManager::IsExist() || !popup) return;
  // DestroyPopup takes no target, so without this comparison another popup lying on top could be
  // closed instead.
  if (PopupManager::Instance()->Top() == popup.get()) PopupManager::Instance()->DestroyPopup();
}

}  // namespace

std::int64_t NoticeSequence::NowMs() { return plat::wallClock().unixMs(); }

void NoticeSequence::Install() { ServerManagerV2::SetNoticeSteps(&NoticeSequence::Run); }

void NoticeSequence::Start(float waitLimitSeconds, bool awaitConnectivity) {
  Install();
  ServerManagerV2* s = ServerManagerV2::Instance();
  // The flag keeps repeated lobby visits from adding the listener again, which would open several
  // popups for one event. It is added before InitNotice so that an event raised in there is heard.
  if (!s->isPopupOnece && !s->NoticeShown() && !s->forceUpdateHooked) {
    s->forceUpdateHooked = true;
    s->forceUpdateEvent.add([] { Popup::Lobby::OpenForceUpdatePopup(); });
  }
  s->InitNotice(waitLimitSeconds, awaitConnectivity);
}

plat::Task NoticeSequence::Run(ServerManagerV2& client) {
  // The due events are copies, so showing them does not depend on the answer staying in place. A
  // null answer gives an empty list and goes straight on to InitFrontAd.
  std::vector<AffiliateEvent> due = GetShowAffiliateList(client.initResponse.get(), NowMs());
  if (!due.empty()) co_await CShowAffiliatePopup(client, std::move(due));
  InitFrontAd(client);
}

std::vector<AffiliateEvent> NoticeSequence::GetShowAffiliateList(const InitResponse* r, std::int64_t nowMs) {
  std::vector<AffiliateEvent> out;
  if (!r || r->event_info.empty()) return out;
  plat::KeyValueStore& store = plat::keyValueStore();
  for (const AffiliateEvent& e : r->event_info) {
    const std::string resetKey = AFFILIATE_RESET_TIME_KEY + e.tbl_key;
    const std::string lastKey = AFFILIATE_LAST_SHOW_TIME + e.tbl_key;
    const std::string stamp = std::to_string(e.fix_date);
    // Nothing is written here: an event counts as seen only once its popup
    // is on screen (MarkAffiliateShown), so one that was never shown comes back.
    if (stamp != store.getString(resetKey, "-1")) {
      out.push_back(e);
      continue;
    }
    // A missing or unreadable time counts as now, so no time has passed. The interval is compared
    // in milliseconds and must be exceeded: with 60000, an event shown 60000 ms ago waits and one
    // shown 60001 ms ago is due.
    const std::int64_t last = toInt64(store.getString(lastKey, std::to_string(nowMs)), nowMs);
    if (nowMs - last > e.interval) out.push_back(e);
  }
  return out;
}

void NoticeSequence::MarkAffiliateShown(const AffiliateEvent& e, std::int64_t nowMs) {
  plat::KeyValueStore& store = plat::keyValueStore();
  store.setString(AFFILIATE_RESET_TIME_KEY + e.tbl_key, std::to_string(e.fix_date));
  store.setString(AFFILIATE_LAST_SHOW_TIME + e.tbl_key, std::to_string(nowMs));
}

plat::Task NoticeSequence::CShowAffiliatePopup(ServerManagerV2& client, std::vector<AffiliateEvent> events) {
  auto state = std::make_shared<AffiliateState>();
  state->isNext.assign(events.size(), false);
  const plat::Ref<ServerManagerV2> self(&client);
  while (state->idx < events.size()) {
    const std::size_t at = state->idx;
    // A copy that the lambdas capture by value, as the button may be pressed long after this loop
    // turn.
    const AffiliateEvent e = events[at];
    client.DownloadSprite(e.img_url, [state, at, e, self](Texture picture) {
      auto moveOn = [state, at] {
        // Runs its body once per event; a second pass would raise idx again and skip the next
        // event.
        if (state->isNext[at]) return;
        state->isNext[at] = true;
        ++state->idx;
      };
      if (!self) return;
      self->LogEventRequest(e.event_name, "show", ignoreLog);
      auto button = [e](PopupBase* popup) {
        const plat::Ref<PopupBase> shown(popup);
        // Only a passed gate leads on. With no onClosed action, giving up at the gate leaves the
        // popup open and the sequence waiting on it.
        Popup::Lobby::CreateParentGate(
            [e, shown] {
              if (!shown) return;  // the popup went while the gate was open
              Native::SystemBrowser::Open(e.event_link);
              // Closing the popup fires onDestroyed, which is what releases the next event.
              destroyIfTop(shown);
              if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->LogEventRequest(e.event_name, "click", ignoreLog);
            },
            nullptr);
      };
      PopupBase* popup = PopupManager::Instance()->Extension().CreateAffiliateOrNull(picture, e.btn_text, button, 0, false);
      // A popup that cannot be made must not hold the lobby for ever.
      if (!popup) {
        moveOn();
        return;
      }
      MarkAffiliateShown(e, NowMs());
      // Set on the popup itself, so the sequence goes on however the popup is closed, by its
      // button or its exit.
      popup->onDestroyed = moveOn;
    });
    // The frame keeps the state alive; the predicate holds no owner of its own,
    // since a suspended frame that is destroyed may run a temporary's destructor twice.
    AffiliateState* st = state.get();
    // If the callback has already finished, the condition is true at once. With two events idx
    // goes from 0 to 1 to 2, and the loop ends.
    co_await plat::until([st, at] { return st->isNext[at]; });
  }
}

void NoticeSequence::InitFrontAd(ServerManagerV2& client) {
  const InitResponse* r = client.initResponse.get();
  if (IsShowNoticePopup(r, NowSec())) {
    // Must come before GetProperPopupInfo, which reads the position that this call may delete.
    CheckPopUpResetTime(r);
    if (std::optional<PopupList> entry = GetProperPopupInfo(GetValidNuvraAppPopupList(r))) {
      ShowNuvraAppPopup(client, *entry);
      // The waiting period counts from the request, before the picture has arrived.
      plat::keyValueStore().setString(NOTICE_TIME_KEY, std::to_string(NowSec()));
      return;
    }
  }
  // Reached when the period has not passed or no entry is left; the notice path returns above
  // because it raises the event itself.
  client.AllOrderedResponseDone.raise();
}

bool NoticeSequence::IsShowNoticePopup(const InitResponse* r, std::int64_t nowSec) {
  if (!r) return false;
  // The period is in hours: 24 gives 86400 seconds, so 86400 passed is not enough and 86401 is.
  // Widening before the multiplication keeps a large period from overflowing an int.
  return GetPassedTimeSecFromShowNotice(nowSec) > static_cast<std::int64_t>(r->popup_period) * 3600;
}

std::int64_t NoticeSequence::GetPassedTimeSecFromShowNotice(std::int64_t nowSec) {
  // With no stored time the whole Unix time counts as passed, so a first launch normally
  // qualifies.
  return nowSec - toInt64(plat::keyValueStore().getString(NOTICE_TIME_KEY, "0"), 0);
}

std::vector<PopupList> NoticeSequence::GetValidNuvraAppPopupList(const InitResponse* r) {
  std::vector<PopupList> out;
  if (!r) return out;
  const std::string own = ServerManagerV2::PackageName();
  // Leaves out this app itself and keeps the answer's order, on which CheckPopUpResetTime relies
  // when it takes the first entry.
  for (const PopupList& p : r->popup_list)
    if (!p.package.empty() && p.package != own) out.push_back(p);
  return out;
}

void NoticeSequence::CheckPopUpResetTime(const InitResponse* r) {
  const std::vector<PopupList> list = GetValidNuvraAppPopupList(r);
  if (list.empty()) return;
  // The first valid entry's stamp stands for the whole list: when it changes, the stored position
  // is dropped and the rotation starts from 0.
  const std::string stamp = std::to_string(list.front().fix_date);
  plat::KeyValueStore& store = plat::keyValueStore();
  if (stamp != store.getString(POPUP_RESET_TIME_KEY, "-1")) {
    store.deleteKey(NUVRA_POPUP_SHOW_IDX_KEY);
    store.setString(POPUP_RESET_TIME_KEY, stamp);
  }
}

std::optional<PopupList> NoticeSequence::GetProperPopupInfo(std::vector<PopupList> list) {
  if (list.empty()) return std::nullopt;
  // A stable sort keeps entries of equal view_order in the answer's order, so a stored position
  // means the same entry on the next launch.
  std::stable_sort(list.begin(), list.end(),
                   [](const PopupList& a, const PopupList& b) { return a.view_order < b.view_order; });
  int i = plat::keyValueStore().getInt(NUVRA_POPUP_SHOW_IDX_KEY, 0);
  // A negative position (a store edited by hand) starts over too.
  if (i < 0 || i >= static_cast<int>(list.size())) i = 0;
  // Stores the position of the next entry. With three entries, showing index 2 stores 3, which the
  // range check turns back to 0 next time.
  plat::keyValueStore().setInt(NUVRA_POPUP_SHOW_IDX_KEY, i + 1);
  return list[static_cast<std::size_t>(i)];
}

void NoticeSequence::ShowNuvraAppPopup(ServerManagerV2& client, const PopupList& entry) {
  const std::string package = entry.package;
  // The two parts are joined as they are, so any separator must already be in one of them.
  const std::string address = entry.img_url + entry.img;
  const std::string title = entry.img_text;
  client.LogShowRequest(0, 0, 0, 1, package, ignoreLog);
  plat::Log::info(client.object().name() + " >> PopUp PackageName : " + package + " , Img URL : " + address +
                  " , PopupTitle : " + title);
  const plat::Ref<ServerManagerV2> self(&client);
  client.DownloadSprite(address, [self, package, title](Texture picture) {
    if (!self) return;
    // Raised before the popup is made, so whoever waits for it is not held up by the notice, nor
    // by a popup that could not be made.
    self->AllOrderedResponseDone.raise();
    // Every language other than English gets the Korean caption.
    const char* caption =
        Core::GameManager::Language() == Core::ELanguage::English ? STORE_BUTTON_EN : STORE_BUTTON_KO;
    auto button = [package](PopupBase* popup) {
      const plat::Ref<PopupBase> shown(popup);
      Popup::Lobby::CreateParentGate(
          [package, shown] {
            if (!shown) return;  // the popup went while the gate was open
            if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->LogClickRequest(0, 0, 0, 1, package, ignoreLog);
            Native::NativeManager::NativeBridge()->ShowAppPage(package);
            destroyIfTop(shown);
          },
          nullptr);
    };
    PopupManager::Instance()->Extension().CreateAdvertisementOrNull(picture, title, caption, button, 0, false);
  });
}

}  // namespace Nuvra::Module::Server
