#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/server/ServerRecords.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Server {

class ServerManagerV2;

// The once-per-run popup sequence after a start-up answer that asks for no
// update: the due affiliate popups one after another, then perhaps one notice
// popup from the rotation, then AllOrderedResponseDone. Timing and rotation
// live in the key-value store; "now" is always the device's clock.
class NoticeSequence {
 public:
  // Key prefixes, followed by the event's "tbl_key".
  static constexpr const char* AFFILIATE_RESET_TIME_KEY = "affilate_reset_time_key_";
  static constexpr const char* AFFILIATE_LAST_SHOW_TIME = "affilate_last_show_time_";
  static constexpr const char* POPUP_RESET_TIME_KEY = "POPUP_RESET_TIME_KEY";
  static constexpr const char* NUVRA_POPUP_SHOW_IDX_KEY = "NUVRA_POPUP_SHOW_IDX_KEY";
  static constexpr const char* NOTICE_TIME_KEY = "NOTICE_TIME_KEY";
  static constexpr const char* STORE_BUTTON_EN = "Go to Store";
  static constexpr const char* STORE_BUTTON_KO = "앱스토어 가기";

  // Makes the client run these steps, and open the force-update popup when the
  // answer asks for an update.
  static void Install();
  // Install, then the client's InitNotice(waitLimitSeconds, awaitConnectivity):
  // what the lobby calls on each visit until the popups have been shown.
  static void Start(float waitLimitSeconds = 0, bool awaitConnectivity = false);

  // The steps themselves, run on the client once its answer is there.
  static plat::Task Run(ServerManagerV2& client);

  // Due events in "event_info" order: new or re-stamped, or shown more than
  // their interval ago. Reads the store only.
  static std::vector<AffiliateEvent> GetShowAffiliateList(const InitResponse* r, std::int64_t nowMs);
  // The event's popup is on screen: its stamp and showing time are stored.
  static void MarkAffiliateShown(const AffiliateEvent& e, std::int64_t nowMs);
  static bool IsShowNoticePopup(const InitResponse* r, std::int64_t nowSec);
  static std::int64_t GetPassedTimeSecFromShowNotice(std::int64_t nowSec);
  static void CheckPopUpResetTime(const InitResponse* r);
  static std::vector<PopupList> GetValidNuvraAppPopupList(const InitResponse* r);
  // The next entry of the rotation by "view_order"; advances the stored position.
  static std::optional<PopupList> GetProperPopupInfo(std::vector<PopupList> list);

  static std::int64_t NowMs();
  static std::int64_t NowSec() { return NowMs() / 1000; }

 private:
  static plat::Task CShowAffiliatePopup(ServerManagerV2& client, std::vector<AffiliateEvent> events);
  static void InitFrontAd(ServerManagerV2& client);
  static void ShowNuvraAppPopup(ServerManagerV2& client, const PopupList& entry);
};

}  // namespace Nuvra::Module::Server
