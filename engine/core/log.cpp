/*
 * Passes each line, under one mutex, to stderr, then the log file, then the sinks. The shared
 * state sits in a single Registry, and LogFile has no lock of its own but relies on its callers
 * holding the registry's. LogCapture attaches itself as a sink and keeps its lines behind a second
 * mutex. Because sinks run with the registry mutex held and that mutex is not recursive, a sink
 * must not log, nor add or remove sinks.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace yw {
namespace {

constexpr std::size_t kFileBuffer = 64 * 1024;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  long long bytes = 0;
  bool failed = false;  // a write failed: said once, then the file is left alone
  std::chrono::steady_clock::time_point opened;
  std::vector<char> buffer = std::vector<char>(kFileBuffer);

  // The stream's buffer dies with us: close before it does (also at exit).
  ~LogFile() { close(); }

  bool open(std::string* error) {
    file = std::fopen(path.c_str(), "a");
    if (!file) {
      if (error) *error = path + ": " + std::strerror(errno);
      return false;
    }
    // setvbuf has to come before any other operation on the stream, hence ahead of the seek.
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    // Where an append stream starts out is up to the C library; seeking to the end makes ftell
    // give the size already on disk, from which the rotation count goes on.
    std::fseek(file, 0, SEEK_END);
    bytes = std::ftell(file);
    failed = false;
    return true;
  }

  void close() {
    if (file) std::fclose(file);
    file = nullptr;
  }

  // yardworks.log -> .1 -> .2 -> .3; the oldest is dropped.
  void rotate() {
    close();
    std::error_code ec;
    // Runs from the highest number down so that each name is free before it is needed: .2 to .3,
    // .1 to .2, then the log itself to .1. A file that does not exist yet only sets ec, which is
    // ignored.
    for (int i = log::kKeptFiles - 1; i >= 1; --i)
      std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    std::filesystem::rename(path, path + ".1", ec);
    // On failure the file stays null, and write() drops lines until openFile() succeeds.
    open(nullptr);
  }

  void write(LogLevel level, std::string_view line) {
    if (!file || failed) return;
    // Counted from openFile(), not from the last rotation, so times keep rising across rotated
    // files.
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    char head[48];
    const int n = std::snprintf(head, sizeof head, "%10.3f [%s] ", t, levelName(level));
    // The 1 is the newline. An empty file is not rotated, so a line longer than the limit is still
    // written whole instead of pushing out the older logs for nothing.
    if (bytes > 0 && bytes + n + (long long)line.size() + 1 > log::kRotateBytes) {
      rotate();
      if (!file) return;
    }
    const bool ok = std::fwrite(head, 1, size_t(n), file) == size_t(n) &&
                    std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    bytes += n + (long long)line.size() + 1;
    if (ok && level >= LogLevel::Warning) std::fflush(file);
    // ferror also catches a failed flush, which the result of the writes above would not show.
    if (!ok || std::ferror(file)) {
      failed = true;
      // Goes straight to stderr: log::warning() would lock the mutex the caller already holds.
      std::fprintf(stderr, "[warn] the log file %s cannot be written (%s); logging goes on without it\n",
                   path.c_str(), std::strerror(errno));
    }
  }
};

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, log::Sink>> sinks;
  int nextId = 1;
  int stderrLevel = int(LogLevel::Warning);  // above Error: none
  std::string scratch;  // the line as a string for the sinks, reused
  LogFile file;
};

Registry& registry() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static Registry r;
  return r;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view line) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (int(level) >= r.stderrLevel) {
    const char* prefix = level == LogLevel::Error     ? "[error] "
                         : level == LogLevel::Warning ? "[warn] "
                         : level == LogLevel::Debug   ? "[debug] "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
  }
  r.file.write(level, line);
  if (r.sinks.empty()) return;
  r.scratch.assign(line);
  for (auto& [id, sink] : r.sinks) sink(level, r.scratch);
}

void debug(std::string_view line) { write(LogLevel::Debug, line); }
void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

int addSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.emplace_back(r.nextId, std::move(sink));
  // Ids only count up, so an old id cannot remove a sink added later.
  return r.nextId++;
}

void removeSink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.sinks, [id](auto& s) { return s.first == id; });
}

void setStderrLevel(LogLevel level) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.stderrLevel = int(level);
}

void setEchoToStderr(bool on) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Error is 3, so a threshold of 4 lies above every level.
  r.stderrLevel = on ? int(LogLevel::Debug) : int(LogLevel::Error) + 1;
}

std::optional<LogLevel> parseLevel(std::string_view name) {
  for (LogLevel l : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug})
    if (name == levelName(l)) return l;
  return std::nullopt;
}

bool openFile(const std::string& folder, std::string* error) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The old stream must be closed before the new one takes over the same buffer.
  r.file.close();
  r.file.path = (std::filesystem::path(folder) / kFileName).string();
  if (!r.file.open(error)) {
    r.file.path.clear();
    return false;
  }
  // Set before the stamp is written, since write() subtracts it to get the line's time.
  r.file.opened = std::chrono::steady_clock::now();
  const std::time_t now = std::time(nullptr);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "--- yardworks started %Y-%m-%d %H:%M:%S", std::localtime(&now));
  // Written to the file directly, so sinks and stderr do not see the start line.
  r.file.write(LogLevel::Info, stamp);
  return true;
}

void closeFile() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.file.close();
  r.file.path.clear();
}

void flush() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.file.file) std::fflush(r.file.file);
}

std::string filePath() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.file.file ? r.file.path : std::string();
}

}  // namespace log

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

// Sinks run under the registry lock, so the capture has its own lock only for readers.
LogCapture::LogCapture() : state_(new State) {
  State* s = state_;
  // Locks are taken in one order, registry first and then this one; the readers below take only
  // the second, so the two cannot deadlock.
  id_ = log::addSink([s](LogLevel, const std::string& line) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Waits for the registry mutex, so a line being delivered finishes first and no later one can
  // reach the state deleted next.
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
  // Compares whole lines: "load" does not match "load done".
  return int(std::count(state_->lines.begin(), state_->lines.end(), line));
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace yw
