#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

// One request as the stand-in saw it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
  // The URL-encoded form, decoded, in the order it was sent.
  std::vector<std::pair<std::string, std::string>> form;
  // Value of a form field; empty when absent (use has() to tell).
  std::string field(const std::string& name) const;
  bool has(const std::string& name) const;
};

struct StandinOptions {
  std::string scenario = "normal";
  // Folder of the scenario files; empty: the one beside the sources.
  std::string fixturesDir;
  int port = 0;  // 0: any free port
  // The package the client calls its own ("{own_package}" in fixtures).
  std::string ownPackage = "com.nuvra.bramblecove";
  // How long the "slow" and "late" scenarios hold their start-up answer.
  int slowMs = 20000;
};

// The stand-in of the maker's server on 127.0.0.1: the start-up, show, click
// and event log endpoints, the legacy endpoint, pictures and the probe,
// answering from scenario files and recording every request.
class StandinServer {
 public:
  explicit StandinServer(StandinOptions options = {});
  ~StandinServer();
  StandinServer(const StandinServer&) = delete;
  StandinServer& operator=(const StandinServer&) = delete;

  // Binds and serves on a thread of its own; false when the port is taken
  // or the scenario is unknown (lastError() says which).
  bool start();
  void stop();
  bool running() const { return running_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>", no trailing slash.
  std::string baseUrl() const;
  const std::string& lastError() const { return lastError_; }

  // Switches scenario while serving; false for an unknown name.
  bool setScenario(const std::string& name);
  std::string scenario() const;
  static std::vector<std::string> scenarios();

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;
  std::size_t countTo(const std::string& path) const;
  void clearRequests();
  // Lets every held start-up answer ("slow", "late") go now, and later ones at once.
  void releaseHeld();

  // Paths of the protocol, as served.
  static constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2/";
  static constexpr const char* kShowPath = "/rpc/mobile/advertise/show/";
  static constexpr const char* kClickPath = "/rpc/mobile/advertise/click/";
  static constexpr const char* kEventPath = "/rpc/mobile/advertise/event/";
  static constexpr const char* kLegacyPath = "/quillon_app/phpApp/init_packageApp_info.php";
  static constexpr const char* kProbePath = "/probe";
  static constexpr const char* kPicturesPath = "/pictures/";

 private:
  struct Scenario;
  void install();
  void record(const void* request);
  bool loadScenario(const std::string& name, Scenario& out, std::string& error) const;
  std::string substitute(std::string text) const;
  // Sleeps up to ms, waking early when the server stops; false when it stops.
  bool holdFor(int ms);
  // holdFor, also ended by releaseHeld().
  bool holdAnswer(int ms);

  StandinOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  bool released_ = false;  // under mutex_
  int port_ = 0;
  std::string lastError_;

  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  std::shared_ptr<const Scenario> scenario_;
  std::vector<RecordedRequest> requests_;
};

// Where a server without a fixtures folder of its own reads its scenarios:
// "tools/server/fixtures" of the working folder, unless set. The tests and the
// standalone server set the source tree's folder (SourceFixtures.cpp); the app
// passes the copy in its content.
std::string defaultFixturesDir();
void setDefaultFixturesDir(std::string dir);

// Small PNG pictures of the stand-in, drawn in code: a w × h square of one colour.
std::string makePng(int w, int h, unsigned rgba);
// What "/pictures/<name>" serves for a name ending in ".png": the affiliate and
// notice pictures are 720 × 440 cards, the two lobby icons 160 × 160 tiles,
// anything else an 8 × 8 square of the name's colour.
std::string pictureFor(const std::string& name);

}  // namespace standin
