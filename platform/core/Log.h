#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Normal, Error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(LogLevel level, std::string_view line) = 0;
};

// The process log. Lines keep their colour mark-up (<color=red>..</color>);
// the terminal sink turns it into terminal colours or strips it.
class Log {
 public:
  static void info(std::string_view line);
  static void error(std::string_view line);
  static void write(LogLevel level, std::string_view line);

  // Sinks are shared by the whole process; the terminal sink is installed by default.
  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  static void setTerminalEnabled(bool enabled);
};

// Writes to stderr (errors) and stdout. Colour mark-up becomes terminal
// colours on a terminal, unless NO_COLOR is set or TERM is "dumb"; files and
// pipes get the text without it.
class TerminalLogSink : public LogSink {
 public:
  void write(LogLevel level, std::string_view line) override;
  static bool coloursFor(int fd);
};

// Appends lines to a file, without their colour mark-up.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  void write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps lines for tests to inspect.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void write(LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }
  bool contains(std::string_view text) const;
  std::size_t count(std::string_view text) const;
  std::size_t errorCount() const;
  std::vector<Line> lines;
};

// Converts <color=name|#RRGGBB>..</color> mark-up to ANSI colours.
std::string markupToAnsi(std::string_view text);
// Removes the mark-up, keeping the text.
std::string stripMarkup(std::string_view text);

}  // namespace plat
