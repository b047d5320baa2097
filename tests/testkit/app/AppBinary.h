#pragma once
// Runs this build's app binary as a user would, for the end-to-end tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The app plays one game by itself, headless, from a new empty data folder.
// Both names reach a shell, so anything but letters, digits and '_' is refused.
inline AppRun Autoplay(const std::string& game, const std::string& lang) {
  auto plain = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  };
  if (!plain(game) || !plain(lang)) return {-1, "refused to run: game '" + game + "', language '" + lang + "'"};
  return RunApp("--headless --autoplay --fresh --game " + game + " --lang " + lang);
}

// An autoplay run that ended well: exit 0, the game reported finished, and a
// player for every stage it met.
inline ::testing::AssertionResult PlayedThrough(const AppRun& run, const std::string& game) {
  if (run.code != 0) return ::testing::AssertionFailure() << "exit code " << run.code << "\n" << Tail(run.out);
  if (run.out.find("autoplay: " + game + " finished in") == std::string::npos)
    return ::testing::AssertionFailure() << game << " did not finish\n" << Tail(run.out);
  if (const std::size_t at = run.out.find("no player for stage"); at != std::string::npos)
    return ::testing::AssertionFailure() << run.out.substr(at, run.out.find('\n', at) - at);
  return ::testing::AssertionSuccess();
}

// The log's error lines that contain part (a game's name in its content's paths).
inline std::vector<std::string> ErrorLines(const std::string& out, const std::string& part) {
  std::vector<std::string> lines;
  for (std::size_t at = out.find("[error]"); at != std::string::npos; at = out.find("[error]", at + 1)) {
    std::string line = out.substr(at, out.find('\n', at) - at);
    if (line.find(part) != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace testkit
