/*
 * Turns JSON text from the server into typed records. A body passes a bracket-depth count, then a
 * parse that reports failure without throwing, and only then does the field registry copy its
 * members by name into a fresh record. The registry is filled on demand, just before a record is
 * first read. Text that is too deep, malformed or not an object gives null, so callers must test
 * the result.
 */
#include "modules/server/ServerRecords.h"

#include <mutex>
#include <typeindex>

#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Server {

namespace {

using plat::Json;

// Answers are outside data: see ReadContext::lenient.
class AnswerContext final : public plat::ReadContext {
 public:
  // Needs no return value: fail never returns, it throws SceneError.
  plat::ObjectRef resolveObject(const Json&) override { fail("an answer refers to no objects"); }
  plat::Component* resolveExternalComponent(const Json&) override { return nullptr; }
  [[noreturn]] void fail(const std::string& problem) override { throw plat::SceneError("server answer", "", "", problem); }
  // Dropped, so what the reader reports this way reaches neither the log nor the caller.
  void warn(const std::string&) override {}
  bool lenient() const override { return true; }
};

// The members' names are the protocol's.
void RegisterRecords(plat::TypeRegistry& r) {
  r.record<ResponseBase>("Server.ResponseBase").field("success", &ResponseBase::success);
  // Names its parent instead of repeating the parent's success field.
  r.record<LogResponse>("Server.LogResponse").base<ResponseBase>().field("data", &LogResponse::data);
  r.record<StatusInfo>("Server.StatusInfo")
      .field("language", &StatusInfo::language)
      .field("version", &StatusInfo::version)
      .field("version_code", &StatusInfo::version_code)
      .field("active", &StatusInfo::active);
  r.record<YoutubeInfo>("Server.YoutubeInfo").field("link", &YoutubeInfo::link).field("img", &YoutubeInfo::img);
  r.record<MoreInfo>("Server.MoreInfo")
      .field("view_order", &MoreInfo::view_order)
      .field("package", &MoreInfo::package)
      .field("apple_id", &MoreInfo::apple_id)
      .field("icon", &MoreInfo::icon);
  r.record<AffiliateEvent>("Server.AffiliateEvent")
      .field("tbl_key", &AffiliateEvent::tbl_key)
      .field("event_name", &AffiliateEvent::event_name)
      .field("interval", &AffiliateEvent::interval)
      .field("event_link", &AffiliateEvent::event_link)
      .field("img_url", &AffiliateEvent::img_url)
      .field("btn_text", &AffiliateEvent::btn_text)
      .field("fix_date", &AffiliateEvent::fix_date);
  r.record<PopupList>("Server.PopupList")
      .field("view_order", &PopupList::view_order)
      .field("package", &PopupList::package)
      .field("apple_id", &PopupList::apple_id)
      .field("img_text", &PopupList::img_text)
      .field("img_url", &PopupList::img_url)
      .field("img", &PopupList::img)
      .field("fix_date", &PopupList::fix_date);
  // The strings are the keys looked up in the answer, spelling included: if review_preiod were
  // respelled here, the key would no longer match and the member would stay 0.
  r.record<InitResponse>("Server.InitResponse")
      .field("os", &InitResponse::os)
      .field("status_info", &InitResponse::status_info)
      .field("youtube_info", &InitResponse::youtube_info)
      .field("more_info", &InitResponse::more_info)
      .field("event_info", &InitResponse::event_info)
      .field("popup_list", &InitResponse::popup_list)
      .field("popup_period", &InitResponse::popup_period)
      .field("review_preiod", &InitResponse::review_preiod)
      .field("time", &InitResponse::time);
  r.record<InitRequest>("Server.InitRequest")
      .field("package_name", &InitRequest::package_name)
      .field("os", &InitRequest::os)
      .field("langauge", &InitRequest::langauge);
}

}  // namespace

// Lets other code fill a registry of its own choice; ParseRecord fills plat::types().
void RegisterServerRecords(plat::TypeRegistry& r) { RegisterRecords(r); }

// Counts in one pass without recursion, so the check needs no more stack for deep text than for
// flat. With maxDepth 2, {"a":[1]} reaches 2 and passes, while [[[ fails at its third bracket.
// Whether brackets pair up is left to the parser.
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
  // The last argument turns exceptions off; bad text then yields a discarded value, which the next
  // line tests together with arrays and bare values.
  Json j = Json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  // A static inside a template exists once per T, so registration can run once for each record
  // type parsed, not once overall. Threads that parse the same T for the first time wait here
  // until it is done.
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterRecords(plat::types()); });
  auto r = std::make_shared<T>();
  AnswerContext ctx;
  // The type index selects the registered fields. Nothing is caught here, so a SceneError that
  // leaves the reader also leaves ParseRecord.
  plat::detail::readRecord(std::type_index(typeid(T)), r.get(), j, ctx);
  return r;
}

// The template's body is in this source file, so a new record type needs a line here as well as
// its registration, or callers fail to link.
template std::shared_ptr<InitResponse> ParseRecord<InitResponse>(std::string_view, int);
template std::shared_ptr<LogResponse> ParseRecord<LogResponse>(std::string_view, int);
template std::shared_ptr<ResponseBase> ParseRecord<ResponseBase>(std::string_view, int);
template std::shared_ptr<StatusInfo> ParseRecord<StatusInfo>(std::string_view, int);

}  // namespace Nuvra::Module::Server
