// bramblecove-server: the stand-in of the maker's server, standalone.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "modules/standin/StandinServer.h"

namespace {
// The handler does nothing but set this flag, as little else is allowed inside a signal handler.
// The loop in main polls it and does the actual shutdown.
volatile std::sig_atomic_t g_quit = 0;
void onSignal(int) { g_quit = 1; }

// The caller picks the stream: stdout when help was asked for, stderr after an unknown argument.
void usage(std::FILE* out) {
  std::fprintf(out,
               "usage: bramblecove-server [--port N] [--scenario NAME] [--fixtures DIR] [--own-package ID] "
               "[--slow-ms N]\n"
               "Serves the maker's protocol on 127.0.0.1 from scenario files and prints each request.\n"
               "Scenarios:");
  for (const auto& s : standin::StandinServer::scenarios()) std::fprintf(out, " %s", s.c_str());
  std::fprintf(out, "\n");
}
}  // namespace

int main(int argc, char** argv) {
  standin::StandinOptions opt;
  opt.port = 8080;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference and advances it, so the argument loop steps over the value it has
    // just used. An option standing last on the line ends the program with status 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--port") {
      opt.port = std::atoi(value("--port").c_str());
      if (opt.port < 0 || opt.port > 65535) {
        std::fprintf(stderr, "--port wants 0-65535\n");
        return 2;
      }
    } else if (a == "--scenario") {
      opt.scenario = value("--scenario");
    } else if (a == "--fixtures") {
      opt.fixturesDir = value("--fixtures");
    } else if (a == "--own-package") {
      opt.ownPackage = value("--own-package");
    } else if (a == "--slow-ms") {
      opt.slowMs = std::atoi(value("--slow-ms").c_str());
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }
  // Before serving: a client may answer-and-stop us as soon as we listen.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  standin::StandinServer server(opt);
  // A server that cannot start exits with 1, which keeps it apart from the 2 given for bad
  // arguments.
  if (!server.start()) {
    std::fprintf(stderr, "bramblecove-server: %s\n", server.lastError().c_str());
    return 1;
  }
  std::printf("serving scenario %s on %s\n", server.scenario().c_str(), server.baseUrl().c_str());
  // Output to a pipe is buffered, so without the flush a program waiting for this line might not
  // see it.
  std::fflush(stdout);
  // Counts the requests already printed. Each round fetches the whole list and prints only its new
  // tail: with 3 shown and 5 in the list, entries 3 and 4 are printed.
  std::size_t shown = 0;
  while (!g_quit) {
    // Also bounds how long a signal waits to be noticed, about a tenth of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto reqs = server.requests();
    for (; shown < reqs.size(); ++shown) {
      std::printf("%s %s", reqs[shown].method.c_str(), reqs[shown].path.c_str());
      // Bodies of 512 bytes or more are left out; the method and path are still printed.
      if (!reqs[shown].body.empty() && reqs[shown].body.size() < 512) std::printf(" %s", reqs[shown].body.c_str());
      std::printf("\n");
    }
    std::fflush(stdout);
  }
  server.stop();
  return 0;
}
