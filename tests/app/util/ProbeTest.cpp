/*
 * Runs the internet check against a real server on the loopback address. Each test sets the
 * address in ShellPorts and starts the check as a sequence on a component. The answer comes back
 * through Util::internetConnection and, if one was given, a callback. Requests need real time and
 * their results arrive with world frames, so the tests wait for network activity and step a frame
 * in turn.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "platform/http/HttpClient.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

namespace {

// A small real HTTP server on 127.0.0.1 (one thread, one connection at a
// time): "/ok" answers 200, "/error" 503, "/slow" holds its answer until the
// server is shut down.
class ProbeServer {
 public:
  ProbeServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays zero, which makes bind pick a free one; getsockname then reads it back for
    // url().
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    // Started last, when the socket is listening. It must not move to the initializer list: the
    // mutex, condition variable and flag are declared after thread_ and would not exist yet.
    thread_ = std::thread([this] { serve(); });
  }
  ~ProbeServer() {
    {
      // The flag changes under the mutex so that a held "/slow" request cannot miss the wake-up
      // between testing the flag and going to sleep.
      std::lock_guard lock(m_);
      stopping_ = true;
    }
    cv_.notify_all();
    ::shutdown(fd_, SHUT_RDWR);
    // The notify frees a held answer and the shutdown ends a blocked accept, so the thread can
    // finish. The socket is closed only after the join, when the thread no longer uses it.
    thread_.join();
    ::close(fd_);
  }
  std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void serve() {
    while (true) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[1024];
      // A request may arrive in pieces; the blank line marks the end of its headers.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      const char* status = "200 OK";
      // The spaces tie the match to the path in the request line, as in "GET /error HTTP/1.1".
      if (req.find(" /error ") != std::string::npos) status = "503 Service Unavailable";
      if (req.find(" /slow ") != std::string::npos) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return stopping_; });
      }
      // The client of a "/slow" request may be gone by now. MSG_NOSIGNAL makes send return an
      // error then, instead of raising a signal that ends the process.
      std::string answer = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
      std::lock_guard lock(m_);
      if (stopping_) return;
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

// A loopback port nothing listens on.
int closedPort() {
  // Binds to a free port, notes its number and closes the socket again without ever listening on
  // it.
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

struct Runner : plat::Component {};

class ProbeTest : public testkit::ShellTest {
 protected:
  // Declared before the client and so destroyed after it: the client is gone before the server
  // shuts down.
  ProbeServer server;
  plat::HttpClient http{world()};
  Runner* runner = world().createObject("runner")->add<Runner>();

  std::optional<bool> probe(const std::string& address) {
    ShellPorts::get().probeAddress = [address] { return address; };
    std::optional<bool> answer;
    runner->startSequence(Util::CCheckInternetConnection([&](bool c) { answer = c; }));
    // The number of rounds is limited so that a lost answer ends in an empty result, which the
    // caller checks, and not in a hang.
    for (int i = 0; i < 2000 && !answer; ++i) {
      http.waitForActivity(20);
      h.stepFrames(1);
    }
    return answer;
  }
};

TEST_F(ProbeTest, ConnectedOnlyForASuccessfulAnswerInTime) {
  Util::SetProbeTimeoutForTests(0.3f);
  const struct {
    const char* what;
    std::string address;
    bool connected;
  } cases[] = {
      {"200", server.url("/ok"), true},
      {"error status", server.url("/error"), false},
      {"refused connection", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", false},
      {"200 again after failures", server.url("/ok"), true},
      {"slower than the time-out", server.url("/slow"), false},  // holds the server: last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the opposite of the expected value, so a probe that never writes the flag fails.
    Util::internetConnection = !c.connected;
    std::optional<bool> answer = probe(c.address);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.connected);
    EXPECT_EQ(Util::internetConnection, c.connected);
  }
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(ProbeTest, WithoutCallbackOnlyTheFlagChangesAndAnAbandonedProbeIsReleased) {
  ShellPorts::get().probeAddress = [this] { return server.url("/ok"); };
  runner->startSequence(Util::CCheckInternetConnection());
  for (int i = 0; i < 2000 && !Util::internetConnection; ++i) {
    http.waitForActivity(20);
    h.stepFrames(1);
  }
  EXPECT_TRUE(Util::internetConnection);

  ShellPorts::get().probeAddress = [this] { return server.url("/slow"); };
  runner->startSequence(Util::CCheckInternetConnection());
  h.stepFrames(2);
  EXPECT_EQ(http.inFlight(), 1u);
  // Disabling the owner ends its sequence, and the open request is dropped with it. The flag is
  // still true from the first probe, so a late "not connected" would show.
  runner->setEnabled(false);  // the owner goes away mid-probe
  EXPECT_EQ(http.inFlight(), 0u);
  EXPECT_TRUE(Util::internetConnection) << "an abandoned probe reports nothing";
}

TEST_F(ProbeTest, NoAddressMeansNotConnectedWithAnErrorLine) {
  Util::internetConnection = true;
  ShellPorts::get().probeAddress = [] { return std::string(); };
  std::optional<bool> answer;
  runner->startSequence(Util::CCheckInternetConnection([&](bool c) { answer = c; }));
  // No frame has been stepped: with an empty address the answer comes within startSequence itself.
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  EXPECT_FALSE(Util::internetConnection);
  EXPECT_EQ(h.log().errorCount(), 1u);
}

}  // namespace
