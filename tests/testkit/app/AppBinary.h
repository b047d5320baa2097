#pragma once
// Runs this build's app binary as a user would, for the end-to-end tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

struct AppRun {
  int code = -1;    // exit code; -1 when it did not exit normally
  std::string out;  // stdout and stderr together
  std::filesystem::path mix;  // Autoplay: the recorded mix (WAV), its play log beside it
};

// <build>/tests/<program> -> <build>/app/bramblecove, unless BRAMBLE_BINARY_DIR says otherwise.
// name: bramblecove-dev for the development build.
inline std::filesystem::path AppBinary(const std::string& name = "bramblecove") {
  if (const char* dir = std::getenv("BRAMBLE_BINARY_DIR")) return std::filesystem::path(dir) / "app" / name;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "app" / name;
}

inline bool AppBinaryBuilt() {
  std::error_code ec;
  return !AppBinary().empty() && std::filesystem::exists(AppBinary(), ec);
}

// A command line through the shell, stdout and stderr together. The command
// is built from the test's fixed strings and temporary paths it made.
inline AppRun RunShell(const std::string& command) {
  AppRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// args go to a shell as they stand: pass fixed strings of the test only.
inline AppRun RunApp(const std::string& args, int timeoutSeconds = 600, const std::string& binary = "bramblecove") {
  return RunShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(timeoutSeconds) + " '" +
                  AppBinary(binary).string() + "' " + args);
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
  if (!plain(game) || !plain(lang)) return {-1, "refused to run: game '" + game + "', language '" + lang + "'", {}};
  // What the null device mixed goes to a new temporary folder (its name is ours: letters, digits, '/', '-').
  std::string dir = (std::filesystem::temp_directory_path() / "bramble-mix-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {-1, "cannot make a temporary folder", {}};
  const std::filesystem::path mix = std::filesystem::path(dir) / "mix.wav";
  AppRun run = RunApp("--headless --autoplay --fresh --game " + game + " --lang " + lang + " --record-audio " + mix.string());
  run.mix = mix;
  return run;
}

// The mix of an Autoplay run as a parent hears it: not one clipped sample, and
// no two voice lines ("Sound/Voice/...") at once in the play log. The
// recording is removed afterwards.
inline ::testing::AssertionResult MixIsClean(const AppRun& run) {
  namespace fs = std::filesystem;
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!dir.empty()) fs::remove_all(dir, ec);
    }
  } cleanup{run.mix.parent_path()};
  std::FILE* f = std::fopen(run.mix.c_str(), "rb");
  if (!f) return ::testing::AssertionFailure() << "no recorded mix at " << run.mix;
  unsigned char header[44];
  std::size_t clipped = 0, samples = 0;
  if (std::fread(header, 1, sizeof header, f) != sizeof header || std::memcmp(header, "RIFF", 4) != 0) {
    std::fclose(f);
    return ::testing::AssertionFailure() << run.mix << " is not a WAV file";
  }
  std::int16_t block[4096];
  for (std::size_t n; (n = std::fread(block, sizeof block[0], 4096, f)) > 0;) {
    samples += n;
    for (std::size_t i = 0; i < n; ++i) clipped += block[i] >= 32767 || block[i] <= -32767;
  }
  std::fclose(f);
  if (samples == 0) return ::testing::AssertionFailure() << "the recorded mix is empty";
  if (clipped > 0) return ::testing::AssertionFailure() << clipped << " clipped samples of " << samples;

  struct Line {
    double start, end;
    std::string clip;
  };
  std::vector<Line> voices;
  std::ifstream log(run.mix.string() + ".plays.tsv");
  std::string row;
  std::getline(log, row);  // the header
  while (std::getline(log, row)) {
    std::istringstream cols(row);
    Line l;
    std::string end;
    if (!(cols >> l.start >> end) || !std::getline(cols >> std::ws, l.clip)) continue;
    l.end = std::stod(end) < 0 ? 1e300 : std::stod(end);  // -1: still playing at the end
    if (l.clip.rfind("Sound/Voice/", 0) == 0) voices.push_back(l);
  }
  if (voices.empty()) return ::testing::AssertionFailure() << "no voice line in the play log";
  std::sort(voices.begin(), voices.end(), [](const Line& a, const Line& b) { return a.start < b.start; });
  const Line* longest = &voices[0];  // of the lines so far, the one that ends last
  for (std::size_t i = 1; i < voices.size(); ++i) {
    if (voices[i].start < longest->end)
      return ::testing::AssertionFailure() << voices[i].clip << " starts at " << voices[i].start << " s while "
                                           << longest->clip << " plays until " << longest->end << " s";
    if (voices[i].end > longest->end) longest = &voices[i];
  }
  return ::testing::AssertionSuccess();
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
