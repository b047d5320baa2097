#pragma once
// The one call the launcher makes for "--server embedded": the stand-in of the
// maker's server on a free loopback port for the rest of the process, with
// the build's settings pointed at it. Header-only, so the app library itself
// does not depend on the stand-in.
#include <memory>
#include <string>

#include "app/core/BuildSettings.h"
#include "platform/scene/Resources.h"
#include "tools/server/StandinServer.h"

namespace standin {

// Returns the running server, or none with the reason in error. Calling it
// again returns the same server.
inline StandinServer* StartEmbedded(const std::string& scenario = "normal", std::string* error = nullptr) {
  static std::unique_ptr<StandinServer> server;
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

}  // namespace standin
