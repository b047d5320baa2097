// The server's answers as the client reads them: what it sends is never
// trusted to be well formed, and a part that cannot be read keeps its default.
#include <gtest/gtest.h>

#include <string>

#include "modules/server/ServerRecords.h"

namespace {

namespace Server = Nuvra::Module::Server;

// The values checked below are all non-empty and non-zero, so a member that was skipped cannot
// pass by keeping an empty or zero default.
TEST(ServerRecords, AWellFormedStartUpAnswerFillsEveryRecord) {
  auto r = Server::ParseRecord<Server::InitResponse>(R"({
    "os": "android", "popup_period": 3, "review_preiod": 7, "time": 1700000000123,
    "status_info": {"language": "ko", "version": "1.2.3", "version_code": 12, "active": 1},
    "youtube_info": {"link": "https://example.test/v", "img": "https://example.test/v.png"},
    "more_info": {"view_order": 4, "package": "p", "apple_id": "a", "icon": "https://example.test/i.png"},
    "event_info": [{"tbl_key": "e1", "event_name": "n", "interval": 5, "event_link": "l", "img_url": "u",
                    "btn_text": "b", "fix_date": 1700000000000}],
    "popup_list": [{"view_order": 2, "package": "q", "apple_id": "z", "img_text": "t", "img_url": "v", "img": "w",
                    "fix_date": 9}]
  })",
                                                         64);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->os, "android");
  EXPECT_EQ(r->popup_period, 3);
  // The JSON key has this same spelling; under another one it would count as unknown and the
  // default would stay.
  EXPECT_EQ(r->review_preiod, 7);
  EXPECT_EQ(r->time, 1700000000123);
  ASSERT_TRUE(r->status_info);
  EXPECT_EQ(r->status_info->language, "ko");
  EXPECT_EQ(r->status_info->version, "1.2.3");
  EXPECT_EQ(r->status_info->version_code, 12);
  EXPECT_EQ(r->status_info->active, 1);
  ASSERT_TRUE(r->youtube_info && r->more_info);
  EXPECT_EQ(r->youtube_info->img, "https://example.test/v.png");
  EXPECT_EQ(r->more_info->view_order, 4);
  EXPECT_EQ(r->more_info->icon, "https://example.test/i.png");
  ASSERT_EQ(r->event_info.size(), 1u);
  EXPECT_EQ(r->event_info[0].tbl_key, "e1");
  EXPECT_EQ(r->event_info[0].interval, 5);
  EXPECT_EQ(r->event_info[0].fix_date, 1700000000000);
  EXPECT_EQ(r->event_info[0].btn_text, "b");
  ASSERT_EQ(r->popup_list.size(), 1u);
  EXPECT_EQ(r->popup_list[0].img, "w");
  EXPECT_EQ(r->popup_list[0].fix_date, 9);

  // success is a text field: it is sent as the string "true", not as a JSON boolean.
  auto log = Server::ParseRecord<Server::LogResponse>(R"({"success": "true", "data": "ok"})", 64);
  ASSERT_TRUE(log);
  EXPECT_EQ(log->success, "true");
  EXPECT_EQ(log->data, "ok");
}

TEST(ServerRecords, MembersOfAnotherKindNullOrUnknownKeepTheirDefaults) {
  // Values are not converted across kinds: interval "5" is a string and stays 0. fix_date
  // 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum, so it stays 0 too. Of the
  // four event_info elements only the object survives, and popup_list, given an object instead of
  // an array, stays empty rather than gaining one entry.
  auto r = Server::ParseRecord<Server::InitResponse>(R"({
    "os": 5, "status_info": "soon", "youtube_info": null, "more_info": [1],
    "popup_period": 2.9, "review_preiod": 1e12, "time": -1, "unknown": {"x": [1, 2]},
    "event_info": [null, 3, {"tbl_key": "kept", "interval": "5", "fix_date": 18446744073709551615}, []],
    "popup_list": {"view_order": 1}
  })",
                                                         64);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->os, "");
  EXPECT_FALSE(r->status_info);
  EXPECT_FALSE(r->youtube_info);
  EXPECT_FALSE(r->more_info);
  EXPECT_EQ(r->popup_period, 2) << "a whole number written as a float";
  EXPECT_EQ(r->review_preiod, 0) << "out of range";
  EXPECT_EQ(r->time, -1);
  ASSERT_EQ(r->event_info.size(), 1u) << "elements that are not records are left out";
  EXPECT_EQ(r->event_info[0].tbl_key, "kept");
  EXPECT_EQ(r->event_info[0].interval, 0);
  EXPECT_EQ(r->event_info[0].fix_date, 0);
  EXPECT_TRUE(r->popup_list.empty());
}

TEST(ServerRecords, AnAnswerThatIsNoJsonObjectIsNone) {
  // The second argument of ParseRecord limits nesting: 70 brackets exceed 64, although the text is
  // otherwise well formed.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  // [1] and "text" are valid JSON but no objects, { is cut short, and the byte 0xff is never valid
  // UTF-8. Each gives no record at all, not one filled with defaults.
  for (const std::string& body : {std::string("[1]"), std::string("\"text\""), std::string("{"), std::string(""),
                                  std::string("{\"os\": \"\xff\"}"), "{\"os\": " + deep + "}"}) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(Server::ParseRecord<Server::InitResponse>(body, 64));
  }
}

}  // namespace
