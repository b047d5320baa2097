#pragma once
// Runs the built app as a separate process, as a user or a script would.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace robustness {

struct AppRun {
  int code = -1;     // exit code; -1 when killed by a signal
  std::string out;   // stdout and stderr together
  bool contains(const std::string& s) const { return out.find(s) != std::string::npos; }
};

inline std::filesystem::path appBinary(const char* name = "bramblecove") {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path().parent_path() / "app" / name;
}

// args are fixed strings of the tests, already quoted for the shell. A run
// that hangs is ended by `timeout` (exit 124) rather than stalling the suite.
// launcher: a fixed command the app is started through (env, prlimit), or none.
// binary: bramblecove, or bramblecove-dev for the development flags.
inline AppRun runApp(const std::string& args, int hangLimitSeconds = 600, const std::string& launcher = "",
                     const char* binary = "bramblecove") {
  AppRun r;
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL " + std::to_string(hangLimitSeconds) +
                    " " + launcher + " '" + appBinary(binary).string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A file's bytes as they stand (empty when it cannot be read).
inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace robustness
