#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TypeRegistry;
}

namespace Nuvra::Module::Server {

// Records of the maker's server answers. Members are matched by exact name;
// an absent member (or one of another kind, or null) leaves the default:
// empty for texts and lists, none for records, 0 for numbers.

struct ResponseBase {
  std::string success;
};

struct LogResponse : ResponseBase {
  std::string data;
};

struct StatusInfo {
  std::string language;
  std::string version;
  std::int32_t version_code = 0;
  std::int32_t active = 0;
};

struct YoutubeInfo {
  std::string link;
  std::string img;
};

struct MoreInfo {
  std::int32_t view_order = 0;
  std::string package;
  std::string apple_id;
  std::string icon;
};

struct AffiliateEvent {
  std::string tbl_key;
  std::string event_name;
  std::int64_t interval = 0;
  std::string event_link;
  std::string img_url;
  std::string btn_text;
  std::int64_t fix_date = 0;
};

struct PopupList {
  std::int32_t view_order = 0;
  std::string package;
  std::string apple_id;
  std::string img_text;
  std::string img_url;
  std::string img;
  std::int64_t fix_date = 0;
};

struct InitResponse {
  std::string os;
  std::optional<StatusInfo> status_info;
  std::optional<YoutubeInfo> youtube_info;
  std::optional<MoreInfo> more_info;
  // Null elements of the lists are left out.
  std::vector<AffiliateEvent> event_info;
  std::vector<PopupList> popup_list;
  std::int32_t popup_period = 0;
  std::int32_t review_preiod = 0;
  std::int64_t time = 0;
};

// The start-up request's fields as a record (requests are not built from it).
struct InitRequest {
  std::string package_name;
  std::string os;
  std::string langauge;
};

// Registers the records with the field registry under "Server.<Record>"
// (ParseRecord does so itself the first time).
void RegisterServerRecords(plat::TypeRegistry& r);

// Parses one JSON object into a record through the field registry; none when the text is not a JSON
// object, is not valid UTF-8, or nests deeper than maxDepth.
template <class T>
std::shared_ptr<T> ParseRecord(std::string_view body, int maxDepth);

// Whether brackets nest at most maxDepth deep (strings skipped); checked before parsing.
bool JsonDepthWithin(std::string_view text, int maxDepth);

}  // namespace Nuvra::Module::Server
