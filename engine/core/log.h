#pragma once
// The debug log: lines go to stderr and to any attached sinks. Tests attach a
// capture sink and assert exact lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yw {

enum class LogLevel { Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, const std::string&)>;

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Sinks are called in the order added, on the thread that logs.
int addSink(Sink sink);
void removeSink(int id);
// Quiet stderr (tests, benchmarks); sinks still receive every line.
void setEchoToStderr(bool on);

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
