#pragma once
// The debug log. Every line goes to the attached sinks (tests attach a capture
// sink and assert exact lines), to the log file once one is open, and to stderr
// when its level is at or above the stderr threshold.
//
// Levels, least to most severe: debug, info, warning, error. The components'
// own texts and lines nobody needs unless looking for a fault (an optional file
// that is absent) come in through debug(); info() is for what the engine tells
// a curious user (the GL version, a gamepad connected).
//
// The log file is <folder>/yardworks.log, appended to and buffered; at 5 MB it
// is rotated to yardworks.log.1 (older ones to .2 and .3, the fourth dropped).
// Writing a line allocates nothing once the buffers have grown.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yw {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, const std::string&)>;

void debug(std::string_view line);
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Sinks are called in the order added, on the thread that logs.
int addSink(Sink sink);
void removeSink(int id);

// Lines at `level` and above are echoed to stderr (default: warnings and errors).
void setStderrLevel(LogLevel level);
// true echoes every line, false none (tests, benchmarks); sinks and the file still get them.
void setEchoToStderr(bool on);
// "error", "warn", "info", "debug"; empty for anything else.
std::optional<LogLevel> parseLevel(std::string_view name);

// Opens <folder>/yardworks.log for appending (closing any open one) and writes
// a line marking the start of the run. False with `error` set when it cannot.
bool openFile(const std::string& folder, std::string* error = nullptr);
// Flushes and closes the file; lines logged afterwards reach only sinks and stderr.
void closeFile();
// Writes out what the file buffer holds (warnings and errors flush at once).
void flush();
// The open file's path, empty when none.
std::string filePath();

inline constexpr const char* kFileName = "yardworks.log";
inline constexpr long long kRotateBytes = 5LL * 1024 * 1024;
inline constexpr int kKeptFiles = 3;

}  // namespace log

// Records every line while alive. Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view line) const;
  int count(std::string_view line) const;
  void clear();

 private:
  struct State;
  State* state_;
  int id_;
};

}  // namespace yw
