/*
 * Runs HTTP requests over one curl multi handle. send() prepares a transfer and puts it in
 * active_; poll(), called from beforeFrame, moves transfers on, has finish() turn curl's outcome
 * into an HttpResult, and passes the request through finished_ to its callback. A request refused
 * by the switch or by curl goes straight to finished_, so callbacks run from poll() and not inside
 * send(). curl holds raw pointers into each request, so the request must stay alive until
 * release() has dropped the handle.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/http/NetworkSwitch.h"

namespace plat {

namespace {

constexpr const char* kNetworkOff = "network is off";

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<HttpRequest*>(user);
  return r ? HttpClient::appendBody(*r, data, size * count) : 0;
}

// Owns the client that HttpClient::of makes for a world without one.
class HttpClientHost : public Component {
 public:
  std::unique_ptr<HttpClient> client;

 protected:
  void onCreate() override { client = std::make_unique<HttpClient>(world()); }
  void onDestroy() override { client.reset(); }
};

}  // namespace

std::string urlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      // c is unsigned, which keeps both table indexes within 0 to 15. A space is 0x20: 0x20 >> 4
      // is 2 and 0x20 & 15 is 0, giving "%20".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormFields::encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out.push_back('&');
    out += urlEncode(name);
    out.push_back('=');
    out += urlEncode(value);
  }
  return out;
}

std::size_t HttpClient::appendBody(HttpRequest& r, const char* data, std::size_t n) {
  // The cap is inclusive: with cap_ 10 and 8 bytes held, 2 more fit, while 3 more make 11 and are
  // refused whole. The flag lets finish() tell this abort from other write errors.
  if (r.result_.body.size() + n > r.cap_) {
    r.result_.tooLarge = true;
    return 0;  // curl aborts the transfer with a write error
  }
  r.result_.body.append(data, n);
  return n;
}

HttpClient::HttpClient(World& world, HttpSettings settings) : world_(world), settings_(settings) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  active_.reserve(32);
  finished_.reserve(32);
  world_.addSystem(this);
  world_.setService<HttpClient>(this);
}

HttpClient::~HttpClient() {
  // Whoever still waits on a request sees it end, without a callback.
  for (auto& r : active_) {
    release(*r);
    r->callback_ = {};
    r->result_.done = true;
    r->result_.ok = false;
    r->result_.error = "cancelled";
  }
  active_.clear();
  // Runs after the loop above, because curl wants each easy handle removed from the multi handle
  // before that is cleaned up.
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  world_.removeSystem(this);
  if (world_.service<HttpClient>() == this) world_.setService<HttpClient>(nullptr);
}

HttpClient& HttpClient::of(World& world) {
  if (HttpClient* c = world.service<HttpClient>()) return *c;
  SceneObject* obj = world.createObject("HttpClient");
  world.keepAcrossScenes(obj);
  // The client is read straight after add, so this relies on onCreate having run by then.
  return *obj->add<HttpClientHost>()->client;
}

HttpRequestPtr HttpClient::post(std::string url, const FormFields& form, HttpCallback done, HttpOptions opt) {
  return send(HttpMethod::Post, std::move(url), form.encode(), std::move(done), opt);
}

HttpRequestPtr HttpClient::get(std::string url, HttpCallback done, HttpOptions opt) {
  return send(HttpMethod::Get, std::move(url), {}, std::move(done), opt);
}

HttpRequestPtr HttpClient::head(std::string url, int timeoutMs, HttpCallback done) {
  HttpOptions opt;
  opt.timeoutMs = timeoutMs;
  opt.kind = "probe";
  return send(HttpMethod::Head, std::move(url), {}, std::move(done), opt);
}

HttpRequestPtr HttpClient::send(HttpMethod method, std::string url, std::string body, HttpCallback done,
                                HttpOptions opt) {
  auto r = std::make_shared<HttpRequest>();
  r->url_ = std::move(url);
  r->postBody_ = std::move(body);
  r->callback_ = std::move(done);
  r->cap_ = opt.maxResponseBytes ? opt.maxResponseBytes : settings_.maxResponseBytes;
  // Numbered before the switch is asked, so refused requests also have their place when poll()
  // sorts by sending order.
  r->sent_ = ++sent_;
  const long timeout = opt.timeoutMs > 0 ? opt.timeoutMs : settings_.timeoutMs;
  r->kind_ = opt.kind;
  if (!NetworkSwitch::on()) {
    // Nothing leaves the device; the caller hears it like any failed request.
    r->result_.error = kNetworkOff;
    r->result_.done = true;
    finished_.push_back(r);
    return r;
  }

  CURL* e = curl_easy_init();
  r->easy_ = e;
  curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->cap_));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  switch (method) {
    case HttpMethod::Get:
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post: {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // curl does not copy the body, so this points into postBody_, which lives as long as the
      // request. The size is given because curl would otherwise stop at the first zero byte.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->postBody_.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->postBody_.size()));
      curl_slist* h = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // A header name with nothing after the colon removes curl's own Expect header, which can
      // make larger posts wait for a 100 Continue.
      h = curl_slist_append(h, "Expect:");
      r->headers_ = h;
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, h);
      break;
    }
  }
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (added != CURLM_OK) {
    r->result_.error = curl_multi_strerror(added);
    r->result_.done = true;
    curl_easy_cleanup(e);
    r->easy_ = nullptr;
    // Still answered from the frame step, like every other request.
    finished_.push_back(r);
    return r;
  }
  active_.push_back(r);
  return r;
}

// Clears each pointer after freeing it, so a second call does nothing. The header list goes after
// the handle, which uses it without a copy.
void HttpClient::release(HttpRequest& r) {
  if (r.easy_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r.easy_));
    curl_easy_cleanup(static_cast<CURL*>(r.easy_));
    r.easy_ = nullptr;
  }
  if (r.headers_) {
    curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
    r.headers_ = nullptr;
  }
}

void HttpClient::cancel(const HttpRequestPtr& request) {
  if (!request || request->done()) return;
  auto it = std::find(active_.begin(), active_.end(), request);
  if (it == active_.end()) return;
  release(*request);
  request->callback_ = {};
  request->result_.done = true;
  request->result_.ok = false;
  request->result_.error = "cancelled";
  // Comes last: cancelAll() passes a reference to an element of active_, and after the erase that
  // reference no longer names this request.
  active_.erase(it);
}

void HttpClient::cancelAll() {
  while (!active_.empty()) cancel(active_.back());
}

// Needs easy_ still open, since status and sizes are read from it; release() therefore comes after
// the last getinfo call. The callback is left to poll().
void HttpClient::finish(HttpRequest& r, int code) {
  HttpResult& res = r.result_;
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(r.easy_), CURLINFO_RESPONSE_CODE, &status);
  res.status = status;
  const auto c = static_cast<CURLcode>(code);
  if (c == CURLE_OK) {
    res.ok = status >= 200 && status < 300;
    if (!res.ok) res.error = "HTTP " + std::to_string(status);
  } else {
    res.ok = false;
    res.timedOut = c == CURLE_OPERATION_TIMEDOUT;
    // The cap shows up in two ways: curl's own size check gives this code, while after a refusal
    // in appendBody() the flag is already set and curl reports a write error.
    if (c == CURLE_FILESIZE_EXCEEDED) res.tooLarge = true;
    if (res.tooLarge)
      res.error = "response larger than " + std::to_string(r.cap_) + " bytes";
    else
      res.error = curl_easy_strerror(c);
  }
  // Drops the partial body of an oversized answer; other failures keep what arrived, such as the
  // page sent with a 404.
  if (!res.ok && res.tooLarge) res.body.clear();
  res.done = true;
  NetworkUse use;
  use.kind = r.kind_ ? r.kind_ : "request";
  use.host = NetworkSwitch::hostOf(r.url_);
  CURL* e = static_cast<CURL*>(r.easy_);
  long requestHeaders = 0, answerHeaders = 0;
  curl_off_t up = 0, down = 0;
  curl_easy_getinfo(e, CURLINFO_REQUEST_SIZE, &requestHeaders);
  curl_easy_getinfo(e, CURLINFO_HEADER_SIZE, &answerHeaders);
  curl_easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &up);
  curl_easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &down);
  use.bytesSent = static_cast<std::size_t>(requestHeaders) + static_cast<std::size_t>(up > 0 ? up : 0);
  use.bytesReceived = static_cast<std::size_t>(answerHeaders) + static_cast<std::size_t>(down > 0 ? down : 0);
  use.ok = res.ok;
  release(r);
  NetworkSwitch::report(use);
}

void HttpClient::poll() {
  if (!active_.empty()) {
    CURLM* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    while (settings_.waitForAnswers && running > 0) {
      curl_multi_poll(m, nullptr, 0, 100, nullptr);
      curl_multi_perform(m, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpRequest* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
      auto it = std::find_if(active_.begin(), active_.end(), [raw](const HttpRequestPtr& p) { return p.get() == raw; });
      if (it == active_.end()) continue;
      // Holds its own reference: the erase may drop the last other one, and finish() still needs
      // the request.
      HttpRequestPtr r = *it;
      active_.erase(it);
      // The result is passed by value because msg is no longer valid once finish() releases the
      // handle.
      finish(*r, msg->data.result);
      finished_.push_back(std::move(r));
    }
  }
  if (finished_.empty()) return;
  // Callbacks may start new requests; they land in active_, never in the list being delivered.
  std::vector<HttpRequestPtr> deliver;
  // Requests refused while callbacks run are pushed to finished_, so they wait for the next poll()
  // instead of changing the vector being walked.
  deliver.swap(finished_);
  // Completion order depends on the network: requests 1 and 2 finishing as 2, 1 are still
  // delivered as 1, 2.
  if (settings_.waitForAnswers)
    std::sort(deliver.begin(), deliver.end(),
                     [](const HttpRequestPtr& a, const HttpRequestPtr& b) { return a->sent_ < b->sent_; });
  for (auto& r : deliver) {
    // Taken out of the request so that whatever it captured is let go after this one call, even if
    // the caller keeps the request.
    HttpCallback cb = std::move(r->callback_);
    r->callback_ = {};
    if (cb) {
      try {
        cb(r->result_);
      } catch (const std::exception& ex) {
        Log::error(std::string("request callback failed: ") + ex.what());
      }
    }
  }
  deliver.clear();
  if (finished_.empty()) finished_.swap(deliver);  // keep the reserved buffer
}

void HttpClient::waitForActivity(int maxMs) {
  if (active_.empty() || maxMs <= 0) return;
  int fds = 0;
  // Only waits; arriving data is taken in by the next poll().
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, &fds);
}

}  // namespace plat
