#pragma once
// The stand-in of the maker's server on 127.0.0.1, served from a thread of
// the test process: a request is recorded before it is answered, so once the
// client has heard back, the test sees the request and its form.
#include <memory>
#include <string>
#include <vector>

#include "modules/standin/StandinServer.h"

namespace serverpopuptest {

using Request = standin::RecordedRequest;

class StandinProcess {
 public:
  static constexpr const char* kInitPath = standin::StandinServer::kInitPath;
  static constexpr const char* kShowPath = standin::StandinServer::kShowPath;
  static constexpr const char* kClickPath = standin::StandinServer::kClickPath;
  static constexpr const char* kEventPath = standin::StandinServer::kEventPath;

  // Empty error on success.
  std::string start(const std::string& scenario, const std::string& fixturesDir = {}) {
    stop();
    standin::StandinOptions o;
    o.scenario = scenario;
    o.fixturesDir = fixturesDir;
    server_ = std::make_unique<standin::StandinServer>(o);
    if (!server_->start()) {
      const std::string why = server_->lastError();
      server_.reset();
      return "the stand-in did not start: " + why;
    }
    return {};
  }
  void stop() {
    if (server_) server_->stop();
    server_.reset();
  }
  ~StandinProcess() { stop(); }

  std::string baseUrl() const { return server_ ? server_->baseUrl() : std::string(); }
  std::vector<Request> requestsTo(const std::string& path) const {
    return server_ ? server_->requestsTo(path) : std::vector<Request>{};
  }
  std::size_t countTo(const std::string& path) const { return server_ ? server_->countTo(path) : 0; }
  // Held start-up answers ("slow", "late") go now.
  void releaseHeld() {
    if (server_) server_->releaseHeld();
  }

 private:
  std::unique_ptr<standin::StandinServer> server_;
};

}  // namespace serverpopuptest
