#include <memory>

#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"

namespace Nuvra::Module::Core {
namespace {

// Cancels the request when the sequence is dropped before the answer came.
struct ProbeRequest {
  plat::HttpRequestPtr request;
  ~ProbeRequest() {
    if (!request || request->done() || !plat::World::hasCurrent()) return;
    if (auto* http = plat::World::current().service<plat::HttpClient>()) http->cancel(request);
  }
};

}  // namespace

plat::Task Util::CCheckInternetConnection(std::function<void(bool)> callback) {
  const std::string address = ShellPorts::get().probeAddress();
  bool connected = false;
  if (address.empty()) {
    plat::Log::error("connectivity probe: no probe address is set");
  } else {
    ProbeRequest probe;
    plat::HttpClient& http = plat::HttpClient::of(plat::World::current());
    probe.request = http.head(address, static_cast<int>(ProbeTimeout() * 1000.0f));
    // The frame's ProbeRequest owns the request; the wait only looks at it.
    const plat::HttpRequest* req = probe.request.get();
    co_await plat::until([req] { return req->done(); });
    // ok: no transport error and a 2xx status after redirects.
    connected = req->result().ok;
  }
  internetConnection = connected;
  if (callback) callback(connected);
}

}  // namespace Nuvra::Module::Core
