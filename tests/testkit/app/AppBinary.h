#pragma once
// Runs this build's app binary as a user would, for the end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testkit {

struct AppRun {
  int code = -1;    // exit code; -1 when it did not exit normally
  std::string out;  // stdout and stderr together
};

// <build>/tests/<program> -> <build>/app/bramblecove, unless BRAMBLE_BINARY_DIR says otherwise.
inline std::filesystem::path AppBinary() {
  if (const char* dir = std::getenv("BRAMBLE_BINARY_DIR")) return std::filesystem::path(dir) / "app" / "bramblecove";
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "app" / "bramblecove";
}

inline bool AppBinaryBuilt() {
  std::error_code ec;
  return !AppBinary().empty() && std::filesystem::exists(AppBinary(), ec);
}

// args go to a shell as they stand: pass fixed strings of the test only.
inline AppRun RunApp(const std::string& args, int timeoutSeconds = 600) {
  AppRun r;
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(timeoutSeconds) + " '" +
                          AppBinary().string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The end of a long output, for failure messages.
inline std::string Tail(const std::string& out, std::size_t n = 4000) {
  return out.substr(out.size() > n ? out.size() - n : 0);
}

}  // namespace testkit
