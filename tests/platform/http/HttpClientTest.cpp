/*
 * Drives the HTTP client against a real server in the same process, reached over loopback.
 * Handlers run on the server's threads and write into locals of the test, while the client's
 * callbacks run on the test thread during a frame step. A test therefore starts requests, calls
 * settle() to alternate socket waits with frames, and only then reads what either side recorded.
 * The last tests cover the process-wide network switch, its URL host parser and the one client
 * kept per world.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/http/NetworkSwitch.h"
#include "tests/testkit/Headless.h"

namespace {

using plat::FormFields;
using plat::HttpClient;
using plat::HttpResult;

// A loopback server whose handlers the tests write.
class LoopbackServer {
 public:
  // Binding happens before the thread starts, so port_ is already set when a test calls url(). The
  // wait for is_running() keeps the destructor's stop() from coming before the server listens,
  // which could leave join() waiting.
  LoopbackServer() {
    port_ = svr.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr.listen_after_bind(); });
    while (!svr.is_running()) std::this_thread::yield();
  }
  // The order matters: release frees handlers sitting in stall(), stop() ends the accept loop, and
  // join() can then return promptly. Without release, the join could wait out the rest of a 5 s
  // stall.
  ~LoopbackServer() {
    release = true;
    svr.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  httplib::Server svr;
  // Atomic because the test thread sets it while handler threads poll it.
  std::atomic<bool> release{false};
  // Holds a handler until the test ends (or 5 s), standing for a server that never answers.
  void stall() {
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  int port_ = 0;
  std::thread thread_;
};

// A loopback port nothing listens on: bound, noted and closed again.
int unusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so sin_port stays 0 and bind() lets the system choose a free port; getsockname() then
  // reads the choice back into the same struct.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class HttpClientTest : public testkit::HeadlessTest {
 protected:
  // The server goes last, so the client's kept-alive connections are closed first.
  LoopbackServer server;
  // Tied to the fixture's world, so h.stepFrames() is what delivers its callbacks.
  HttpClient client{world()};

  // Steps frames, waiting on the sockets between them, until every request finished.
  void settle() {
    // The limit of 1000 rounds turns a request that never finishes into failed expectations
    // instead of a hung test.
    for (int i = 0; i < 1000 && client.inFlight() > 0; ++i) {
      client.waitForActivity(10);
      h.stepFrames(1);
    }
    // If nothing was in flight on entry the loop runs no frame at all, so this step delivers an
    // answer that is already waiting.
    h.stepFrames(1);
  }
};

TEST_F(HttpClientTest, PostSendsFieldsInOrderEncodedAndAnswersDuringTheFrameStep) {
  std::string seenBody, seenType;
  // Runs on a server thread. The strings it fills are read only after settle(), when the answer
  // has come back.
  server.svr.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenType = req.get_header_value("Content-Type");
    res.set_content("{\"ok\":1}", "application/json");
  });
  int calls = 0;
  HttpResult got;
  FormFields form;
  form.add("package_name", "com.x.y").add("a b", "1&2=3").add("hangul", "한").add("n", 7).add("empty", "");
  auto req = client.post(server.url("/form"), form, [&](const HttpResult& r) {
    ++calls;
    got = r;
  });
  // Nothing is answered outside the frame step.
  for (int i = 0; i < 50 && !req->done(); ++i) client.waitForActivity(10);
  EXPECT_EQ(calls, 0);
  settle();
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "{\"ok\":1}");
  // Fields keep the order of the add() calls. A space becomes %20 and not a plus sign, "1&2=3"
  // becomes 1%262%3D3 so that it cannot split the form, the Hangul syllable is escaped as its
  // three UTF-8 bytes, and an empty value keeps its "=".
  EXPECT_EQ(seenBody, "package_name=com.x.y&a%20b=1%262%3D3&hangul=%ED%95%9C&n=7&empty=");
  EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, GetReturnsBinaryBytesAndHeadReportsStatus) {
  // The explicit length of 7 keeps the bytes after the embedded NUL; built from the literal alone,
  // the string would end after 4.
  const std::string bytes("\x89PNG\0\x01\xff", 7);
  server.svr.Get("/pic", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(bytes, "image/png");
  });
  HttpResult g, hd;
  client.get(server.url("/pic"), [&](const HttpResult& r) { g = r; });
  // httplib answers HEAD through the Get handler, so the same route serves both requests and only
  // the body is left out.
  client.head(server.url("/pic"), 2000, [&](const HttpResult& r) { hd = r; });
  settle();
  EXPECT_TRUE(g.ok);
  EXPECT_EQ(g.body, bytes);
  EXPECT_TRUE(hd.ok);
  EXPECT_EQ(hd.status, 200);
  EXPECT_TRUE(hd.body.empty());
}

TEST_F(HttpClientTest, FailuresAnswerOnceWithAnErrorText) {
  server.svr.Get("/500", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  server.svr.Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  const int closedPort = unusedPort();
  struct Case {
    std::string url;
    // 0 stands for a request that got no HTTP answer, such as a refused connection or a scheme the
    // client does not accept.
    long status;
    // When empty, only the presence of some error text is checked, since its wording is not fixed
    // here.
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {server.url("/500"), 500, "HTTP 500"},
      {server.url("/404"), 404, "HTTP 404"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 0, ""},
      {"file:///etc/hostname", 0, ""},
      {"ftp://127.0.0.1/x", 0, ""},
      {"not a url", 0, ""},
  };
  std::vector<int> calls(cases.size(), 0);
  std::vector<HttpResult> got(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    client.get(cases[i].url, [&, i](const HttpResult& r) {
      // The index is captured by value because the loop is over when the answers arrive in
      // settle(). Counting per index shows a request that answers twice as well as one that never
      // does.
      ++calls[i];
      got[i] = r;
    });
  settle();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(calls[i], 1);
    EXPECT_FALSE(got[i].ok);
    EXPECT_EQ(got[i].status, cases[i].status);
    EXPECT_FALSE(got[i].error.empty());
    if (!cases[i].errorPart.empty()) {
      EXPECT_NE(got[i].error.find(cases[i].errorPart), std::string::npos);
    }
  }
  EXPECT_TRUE(got[3].body.empty());  // the local file was never read
}

TEST_F(HttpClientTest, SlowAnswersTimeOutAtTheRequestsOwnLimit) {
  server.svr.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.stall();
    res.set_content("late", "text/plain");
  });
  HttpResult g, hd;
  plat::HttpOptions opt;
  // get() takes its limit through the options, head() as an argument. Both are far below the 5 s
  // stall, so the client must give up first.
  opt.timeoutMs = 150;
  client.get(server.url("/slow"), [&](const HttpResult& r) { g = r; }, opt);
  client.head(server.url("/slow"), 150, [&](const HttpResult& r) { hd = r; });
  settle();
  EXPECT_TRUE(g.timedOut);
  EXPECT_FALSE(g.ok);
  EXPECT_TRUE(hd.timedOut);
}

TEST_F(HttpClientTest, BodiesOverTheCapAreRefusedWithOrWithoutALength) {
  const std::string big(64 * 1024, 'x');
  server.svr.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
  server.svr.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    // No length is announced, so the client can only notice the excess while reading: 16 writes of
    // 8 KiB make 128 KiB against a cap of 16 KiB. A failed write ends the provider once the client
    // has hung up.
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 16 && !server.release; ++i)
        if (!sink.write(big.data(), 8 * 1024)) return false;
      sink.done();
      return true;
    });
  });
  client.settings().maxResponseBytes = 16 * 1024;
  HttpResult a, b, c;
  client.get(server.url("/sized"), [&](const HttpResult& r) { a = r; });
  client.get(server.url("/chunked"), [&](const HttpResult& r) { b = r; });
  plat::HttpOptions roomy;
  // The request's own cap overrides the client's: 64 KiB fits under 128 KiB though it exceeds the
  // 16 KiB setting.
  roomy.maxResponseBytes = 128 * 1024;
  client.get(server.url("/sized"), [&](const HttpResult& r) { c = r; }, roomy);
  settle();
  EXPECT_TRUE(a.tooLarge);
  EXPECT_FALSE(a.ok);
  EXPECT_TRUE(a.body.empty());
  EXPECT_TRUE(b.tooLarge);
  EXPECT_FALSE(b.ok);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.body.size(), big.size());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndCallbacksMayChainRequests) {
  server.svr.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.stall();
    res.set_content("late", "text/plain");
  });
  server.svr.Get("/n", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("i"), "text/plain");
  });
  int cancelledCalls = 0;
  auto slow = client.get(server.url("/slow"), [&](const HttpResult&) { ++cancelledCalls; });
  std::vector<std::string> order;
  client.get(server.url("/n?i=1"), [&](const HttpResult& r) {
    order.push_back(r.body);
    client.get(server.url("/n?i=2"), [&](const HttpResult& r2) { order.push_back(r2.body); });
  });
  h.stepFrames(1);
  client.cancel(slow);
  EXPECT_TRUE(slow->done());
  settle();
  // A request chained during the last frame of the first settle() is finished by this second one.
  settle();
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpClientTest, TheNetworkSwitchStopsEveryRequestAndItsObserverHearsEachExchange) {
  std::atomic<int> hits{0};
  server.svr.Post("/log", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("{\"result\":1}", "application/json");
  });
  std::vector<plat::NetworkUse> heard;
  plat::NetworkSwitch::setObserver([&](const plat::NetworkUse& u) { heard.push_back(u); });
  // The switch is static and its observer refers to the local heard. Declared after heard, this
  // guard is destroyed before it, even when an ASSERT leaves the test early.
  struct Reset {
    ~Reset() { plat::NetworkSwitch::resetForTests(); }
  } reset;

  plat::NetworkSwitch::set(false);
  std::vector<HttpResult> off;
  client.post(server.url("/log"), FormFields().add("a", "1"), [&](const HttpResult& r) { off.push_back(r); });
  client.get(server.url("/picture.png"), [&](const HttpResult& r) { off.push_back(r); });
  client.head(server.url("/probe"), 1000, [&](const HttpResult& r) { off.push_back(r); });
  EXPECT_TRUE(off.empty()) << "answered from the frame step, like any request";
  h.stepFrames(1);
  ASSERT_EQ(off.size(), 3u);
  for (const HttpResult& r : off) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "network is off");
  }
  EXPECT_EQ(hits, 0);
  EXPECT_TRUE(heard.empty()) << "nothing left the device";

  plat::NetworkSwitch::set(true);
  plat::HttpOptions opt;
  opt.kind = "log";
  bool ok = false;
  client.post(server.url("/log"), FormFields().add("package", "x"), [&](const HttpResult& r) { ok = r.ok; }, opt);
  settle();
  EXPECT_TRUE(ok);
  EXPECT_EQ(hits, 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, "log");
  EXPECT_EQ(heard[0].host, "127.0.0.1");
  // The form body alone is 9 bytes, so the count must be greater than that.
  EXPECT_GT(heard[0].bytesSent, std::string("package=x").size()) << "the request line and headers count too";
  EXPECT_GE(heard[0].bytesReceived, std::string("{\"result\":1}").size());
  EXPECT_TRUE(heard[0].ok);
}

TEST(NetworkSwitch, HostOfKeepsOnlyTheHost) {
  // Covers lower-casing, dropping port, user info, IPv6 brackets and fragment, and an empty result
  // for text that is no URL.
  const std::pair<const char*, const char*> cases[] = {
      {"https://Server.Example:8443/rpc/init?x=1", "server.example"},
      {"http://user:pw@127.0.0.1:9/a", "127.0.0.1"},
      {"http://[::1]:8080/", "::1"},
      {"https://host.example#frag", "host.example"},
      {"not a url", ""},
  };
  for (auto [url, host] : cases) EXPECT_EQ(plat::NetworkSwitch::hostOf(url), host) << url;
}

TEST(HttpClientOf, MakesOneClientPerWorldAndItGoesWithTheWorld) {
  testkit::Headless h;
  HttpClient& a = HttpClient::of(h.world());
  HttpClient& b = HttpClient::of(h.world());
  EXPECT_EQ(&a, &b);
  // The client is also registered as a service of the world, so a lookup by type finds the same
  // instance.
  EXPECT_EQ(h.world().service<HttpClient>(), &a);
  EXPECT_NE(h.world().findObject("HttpClient"), nullptr);
}

}  // namespace
