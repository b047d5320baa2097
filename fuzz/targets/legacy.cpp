// The legacy more-apps answer, as the legacy client reads it off the wire: a
// loopback server answers the client's request with the input bytes. Only
// the list request runs (never the icon download, whose address would come
// from the input), so nothing leaves this machine.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <thread>

#include "app/core/BuildSettings.h"
#include "fuzz/FuzzSupport.h"
#include "modules/server/ServerManager.h"
#include "platform/core/World.h"
#include "platform/http/HttpClient.h"

namespace {
namespace Core = Nuvra::Module::Core;
namespace Server = Nuvra::Module::Server;

std::unique_ptr<plat::World> g_world;
std::unique_ptr<plat::HttpClient> g_http;
httplib::Server g_server;
std::thread g_thread;
std::mutex g_mutex;
std::string g_body;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  g_server.set_tcp_nodelay(true);  // no waiting on delayed acknowledgements between inputs
  g_server.Post(".*", [](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(g_mutex);
    res.set_content(g_body, "application/json");
  });
  const int port = g_server.bind_to_any_port("127.0.0.1");
  g_thread = std::thread([] { g_server.listen_after_bind(); });
  g_thread.detach();
  while (!g_server.is_running()) std::this_thread::yield();
  Core::BuildSettings::Get().legacyMainInfoUrl =
      "http://127.0.0.1:" + std::to_string(port) + "/quillon_app/phpApp/init_packageApp_info.php";
  Core::BuildSettings::Get().requestTimeoutMs = 2000;
  g_world = std::make_unique<plat::World>();
  g_world->setActiveScene(g_world->createScene("fuzz"));
  g_http = std::make_unique<plat::HttpClient>(*g_world);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_body.assign(reinterpret_cast<const char*>(data), size);
  }
  Server::ServerManager* legacy = Server::ServerManager::Instance();
  legacy->packageName.clear();
  legacy->appImgInfo.clear();
  legacy->moreInfos.clear();
  plat::SequenceRef run = legacy->startSequence(legacy->CLoadRpcMainInfo());
  for (int i = 0; i < 100000 && run.running(); ++i) {
    g_http->waitForActivity(5);
    g_world->step(1.0f / 30.0f);
  }
  if (run.running()) __builtin_trap();  // the client never finished with the answer
  // What was chosen comes from the list.
  if (!legacy->packageName.empty()) {
    bool listed = false;
    for (const auto& m : legacy->moreInfos) listed = listed || m.packName == legacy->packageName;
    if (!listed) __builtin_trap();
  }
  return 0;
}
