#include "modules/server/ServerRecords.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Nuvra::Module::Server {

namespace {

using nlohmann::json;

template <class Int>
void readInt(const json& j, const char* key, Int& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number_integer()) {
    if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(v);
    } else {
      auto v = it->get<std::int64_t>();
      if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) out = static_cast<Int>(v);
    }
  } else if (it->is_number_float()) {
    double d = it->get<double>();
    if (d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        d <= static_cast<double>(std::numeric_limits<Int>::max()))
      out = static_cast<Int>(d);
  }
}

void readText(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

const json* object(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_object() ? &*it : nullptr;
}

void fill(const json& j, ResponseBase& r) { readText(j, "success", r.success); }
void fill(const json& j, LogResponse& r) {
  fill(j, static_cast<ResponseBase&>(r));
  readText(j, "data", r.data);
}
void fill(const json& j, StatusInfo& r) {
  readText(j, "language", r.language);
  readText(j, "version", r.version);
  readInt(j, "version_code", r.version_code);
  readInt(j, "active", r.active);
}
void fill(const json& j, YoutubeInfo& r) {
  readText(j, "link", r.link);
  readText(j, "img", r.img);
}
void fill(const json& j, MoreInfo& r) {
  readInt(j, "view_order", r.view_order);
  readText(j, "package", r.package);
  readText(j, "apple_id", r.apple_id);
  readText(j, "icon", r.icon);
}
void fill(const json& j, AffiliateEvent& r) {
  readText(j, "tbl_key", r.tbl_key);
  readText(j, "event_name", r.event_name);
  readInt(j, "interval", r.interval);
  readText(j, "event_link", r.event_link);
  readText(j, "img_url", r.img_url);
  readText(j, "btn_text", r.btn_text);
  readInt(j, "fix_date", r.fix_date);
}
void fill(const json& j, PopupList& r) {
  readInt(j, "view_order", r.view_order);
  readText(j, "package", r.package);
  readText(j, "apple_id", r.apple_id);
  readText(j, "img_text", r.img_text);
  readText(j, "img_url", r.img_url);
  readText(j, "img", r.img);
  readInt(j, "fix_date", r.fix_date);
}

template <class R>
void readRecord(const json& j, const char* key, std::optional<R>& out) {
  if (const json* o = object(j, key)) {
    R r;
    fill(*o, r);
    out = std::move(r);
  }
}

template <class R>
void readList(const json& j, const char* key, std::vector<R>& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  for (const json& e : *it) {
    if (!e.is_object()) continue;
    R r;
    fill(e, r);
    out.push_back(std::move(r));
  }
}

void fill(const json& j, InitResponse& r) {
  readText(j, "os", r.os);
  readRecord(j, "status_info", r.status_info);
  readRecord(j, "youtube_info", r.youtube_info);
  readRecord(j, "more_info", r.more_info);
  readList(j, "event_info", r.event_info);
  readList(j, "popup_list", r.popup_list);
  readInt(j, "popup_period", r.popup_period);
  readInt(j, "review_preiod", r.review_preiod);
  readInt(j, "time", r.time);
}

}  // namespace

bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

template <class T>
std::shared_ptr<T> ParseRecord(std::string_view body, int maxDepth) {
  if (!JsonDepthWithin(body, maxDepth)) return nullptr;
  json j = json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  auto r = std::make_shared<T>();
  fill(j, *r);
  return r;
}

template std::shared_ptr<InitResponse> ParseRecord<InitResponse>(std::string_view, int);
template std::shared_ptr<LogResponse> ParseRecord<LogResponse>(std::string_view, int);
template std::shared_ptr<ResponseBase> ParseRecord<ResponseBase>(std::string_view, int);
template std::shared_ptr<StatusInfo> ParseRecord<StatusInfo>(std::string_view, int);

}  // namespace Nuvra::Module::Server
