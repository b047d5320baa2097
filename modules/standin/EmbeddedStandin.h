#pragma once
// The calls the launcher makes for "--server embedded": the stand-in of the
// maker's server on a free loopback port for the rest of the process, with
// the build's settings pointed at it. Header-only, so the app library itself
// does not depend on the stand-in.
#include <memory>
#include <string>

#include "app/core/BuildSettings.h"
#include "platform/scene/Resources.h"
#include "modules/standin/StandinServer.h"

namespace standin {

namespace detail {
inline std::unique_ptr<StandinServer>& embeddedServer() {
  static std::unique_ptr<StandinServer> server;
  return server;
}
}  // namespace detail

// Returns the running server, or none with the reason in error. Calling it
// again returns the same server.
inline StandinServer* StartEmbedded(const std::string& scenario = "normal", std::string* error = nullptr) {
  std::unique_ptr<StandinServer>& server = detail::embeddedServer();
  if (server && server->running()) return server.get();
  StandinOptions o;
  o.scenario = scenario;
  o.ownPackage = Nuvra::Module::Core::BuildSettings::Get().packageName;
  // The fixtures ship with the content ("standin/<scenario>.json").
  if (auto normal = plat::Resources::resolve("standin/normal", {".json"})) o.fixturesDir = normal->parent_path().string();
  server = std::make_unique<StandinServer>(o);
  if (!server->start()) {
    if (error) *error = server->lastError();
    server.reset();
    return nullptr;
  }
  Nuvra::Module::Core::BuildSettings::PointAtServer(server->baseUrl());
  return server.get();
}

// Stops the server and joins its threads; call it before main returns. Left to
// the exit-time destructors, a request still being read would meet the server
// library's own statics already destroyed.
inline void StopEmbedded() {
  std::unique_ptr<StandinServer>& server = detail::embeddedServer();
  if (server) server->stop();
  server.reset();
}

}  // namespace standin
