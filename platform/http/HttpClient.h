#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace plat {

// Name/value pairs sent as an application/x-www-form-urlencoded body, in the
// order they were added.
class FormFields {
 public:
  FormFields& add(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value)});
    return *this;
  }
  FormFields& add(std::string name, long long value) { return add(std::move(name), std::to_string(value)); }
  FormFields& add(std::string name, int value) { return add(std::move(name), std::to_string(value)); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // "a=1&b=x%20y": names and values percent-encoded (space as %20, unreserved kept).
  std::string encode() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

std::string urlEncode(std::string_view text);

enum class HttpMethod { Get, Post, Head };

// What a finished request reports. `ok` means the exchange worked and the
// status was 2xx; otherwise `error` says why (transport failure, time-out,
// size cap, or "HTTP <status>").
struct HttpResult {
  bool done = false;
  bool ok = false;
  long status = 0;  // 0 when no answer arrived
  std::string body;
  std::string error;
  bool timedOut = false;
  bool tooLarge = false;
};

using HttpCallback = std::function<void(const HttpResult&)>;

struct HttpSettings {
  int timeoutMs = 15000;
  std::size_t maxResponseBytes = 8u << 20;
  int maxRedirects = 3;
  // Set: each frame's step waits until every request sent before it has its
  // answer (or its time-out), and delivers them in the order they were sent,
  // so a run against the same server gets its answers at the same frames
  // (headless runs, replays). Clear: answers come at the first frame they are in.
  bool waitForAnswers = false;
};

// Per-request overrides; zero keeps the client's setting.
struct HttpOptions {
  int timeoutMs = 0;
  std::size_t maxResponseBytes = 0;
  // What the request is for, in the network ledger ("start-up", "log", "picture", ...).
  const char* kind = nullptr;
};

// A request in flight; reads done once its result is final.
class HttpRequest {
 public:
  const HttpResult& result() const { return result_; }
  bool done() const { return result_.done; }

 private:
  friend class HttpClient;
  HttpResult result_;
  HttpCallback callback_;
  std::size_t cap_ = 0;
  std::uint64_t sent_ = 0;  // order of sending
  std::string url_;
  std::string postBody_;
  const char* kind_ = nullptr;
  void* easy_ = nullptr;
  void* headers_ = nullptr;
};
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// HTTP over the non-blocking curl interface, polled once per frame before the
// components run; results and callbacks are delivered on the main thread
// during that step, in order of completion. Only http and https addresses
// are fetched; redirects stay within those schemes.
//
// Constructing one registers it with the world (as a system and a service);
// destroying it cancels what is in flight without calling back. While the
// NetworkSwitch is off nothing is sent: requests fail with "network is off"
// at the next frame; each exchange made is reported to the switch's observer.
class HttpClient : public WorldSystem {
 public:
  explicit HttpClient(World& world, HttpSettings settings = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of the world, made on first use when no one installed one
  // (it then lives on a persistent object "HttpClient").
  static HttpClient& of(World& world);

  HttpSettings& settings() { return settings_; }

  HttpRequestPtr post(std::string url, const FormFields& form, HttpCallback done = {}, HttpOptions opt = {});
  HttpRequestPtr get(std::string url, HttpCallback done = {}, HttpOptions opt = {});
  // A HEAD with its own time-out; for reachability checks (kind "probe").
  HttpRequestPtr head(std::string url, int timeoutMs, HttpCallback done = {});
  HttpRequestPtr send(HttpMethod method, std::string url, std::string body, HttpCallback done, HttpOptions opt);

  // Drops a request: it completes as an error "cancelled" without a callback.
  void cancel(const HttpRequestPtr& request);
  void cancelAll();

  std::size_t inFlight() const { return active_.size(); }
  // Moves transfers on and delivers finished ones (the frame step calls it).
  void poll();
  // Blocks up to maxMs for network activity of the requests in flight; for
  // drivers without a frame cap and for tests stepping frames.
  void waitForActivity(int maxMs);

  void beforeFrame(World&) override { poll(); }

  // The transfer's body sink; enforces the size cap.
  static std::size_t appendBody(HttpRequest& r, const char* data, std::size_t n);

 private:
  void finish(HttpRequest& r, int curlCode);
  void release(HttpRequest& r);

  World& world_;
  HttpSettings settings_;
  void* multi_ = nullptr;
  std::vector<HttpRequestPtr> active_;
  std::vector<HttpRequestPtr> finished_;  // scratch, reserved
  std::uint64_t sent_ = 0;
};

}  // namespace plat
