/*
 * Sends each log line to the terminal sink and then to the added sinks, in the order they were
 * added. One mutex guards the sink list and is held while the sinks write, so lines from different
 * threads do not mix and a sink must not log from its own write. Terminal and file output share
 * one mark-up scanner, which either turns colour tags into ANSI codes or drops them.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <mutex>

namespace plat {
namespace {

struct LogState {
  std::mutex mutex;  // background threads (downloads, loads) may log
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<LogSink> terminal = std::make_shared<TerminalLogSink>();
  bool terminalEnabled = true;
};

// Never destroyed: objects destroyed at exit (the store saving its last
// change) may still log after every other static is gone.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

// Only the listed names have a colour of their own, and orange borrows yellow's code. Any name
// starting with '#' gives cyan whatever its digits, and other names give the reset code, so their
// text shows in the default colour.
const char* ansiFor(std::string_view name) {
  struct Named {
    std::string_view name;
    const char* code;
  };
  static const Named table[] = {{"red", "\x1b[31m"},   {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"},
                                {"blue", "\x1b[34m"},  {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},
                                {"white", "\x1b[37m"}, {"orange", "\x1b[33m"},  {"grey", "\x1b[90m"}};
  for (const auto& n : table)
    if (n.name == name) return n.code;
  if (!name.empty() && name[0] == '#') return "\x1b[36m";
  return "\x1b[0m";
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Normal, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.terminalEnabled) s.terminal->write(level, line);
  for (auto& sink : s.sinks) sink->write(level, line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

// Compares pointers, so a sink added twice is removed entirely by one call. Because of the lock,
// no write through the log is still running in the sink once this returns.
void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::erase(s.sinks, sink);
}

void Log::setTerminalEnabled(bool enabled) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.terminalEnabled = enabled;
}

bool TerminalLogSink::coloursFor(int fd) {
  // The conventions of terminal programs: NO_COLOR set to anything, or a dumb terminal, means none.
  const char* noColor = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as not set.
  if (noColor && *noColor) return false;
  const char* term = std::getenv("TERM");
  if (term && std::string_view(term) == "dumb") return false;
  return isatty(fd) == 1;
}

void TerminalLogSink::write(LogLevel level, std::string_view line) {
  std::FILE* out = level == LogLevel::Error ? stderr : stdout;
  // Decided per line and per stream, so errors can stay coloured on a terminal while stdout goes
  // to a file.
  const bool colours = coloursFor(fileno(out));
  std::string text = colours ? markupToAnsi(line) : stripMarkup(line);
  if (level == LogLevel::Error && colours) text = "\x1b[31m[error]\x1b[0m " + text;
  else if (level == LogLevel::Error) text = "[error] " + text;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

// If the file cannot be opened, file_ stays null and write drops its lines silently.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}
void FileLogSink::write(LogLevel level, std::string_view line) {
  if (!file_) return;
  if (level == LogLevel::Error) std::fputs("[error] ", file_);
  const std::string text = stripMarkup(line);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

bool CaptureLogSink::contains(std::string_view text) const { return count(text) > 0; }
// Counts matching lines, not matches: a line holding the text twice counts once, and an empty text
// matches every line.
std::size_t CaptureLogSink::count(std::string_view text) const {
  return std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}
std::size_t CaptureLogSink::errorCount() const {
  return std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.level == LogLevel::Error; });
}

namespace {
// Splits the text into tags and single plain characters. For "<color=red>Hi</color>" it calls
// open("red"), plain('H'), plain('i') and close(). Tags are not paired, so a lone closing tag
// still calls close.
template <class OnOpen, class OnClose, class OnText>
void scanMarkup(std::string_view text, OnOpen open, OnClose close, OnText plain) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      auto end = text.find('>', i);
      // An opening tag without its '>' is passed on as plain text, character by character.
      if (end != std::string_view::npos) {
        open(text.substr(i + 7, end - i - 7));
        i = end + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      close();
      i += 8;
      continue;
    }
    plain(text[i]);
    ++i;
  }
}
}  // namespace

std::string markupToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  scanMarkup(
      text, [&](std::string_view name) { out += ansiFor(name); }, [&] { out += "\x1b[0m"; },
      [&](char c) { out += c; });
  return out;
}

std::string stripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  scanMarkup(text, [](std::string_view) {}, [] {}, [&](char c) { out += c; });
  return out;
}

}  // namespace plat
