#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace yw {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, log::Sink>> sinks;
  int nextId = 1;
  bool echo = true;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view line) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const std::string text(line);
  if (r.echo) {
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  }
  for (auto& [id, sink] : r.sinks) sink(level, text);
}

void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

int addSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.emplace_back(r.nextId, std::move(sink));
  return r.nextId++;
}

void removeSink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.sinks, [id](auto& s) { return s.first == id; });
}

void setEchoToStderr(bool on) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.echo = on;
}

}  // namespace log

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

// Sinks run under the registry lock, so the capture has its own lock only for readers.
LogCapture::LogCapture() : state_(new State) {
  State* s = state_;
  id_ = log::addSink([s](LogLevel, const std::string& line) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  log::removeSink(id_);
  delete state_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

int LogCapture::count(std::string_view line) const {
  std::lock_guard lock(state_->mutex);
  return int(std::count(state_->lines.begin(), state_->lines.end(), line));
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace yw
