/*
 * Answers questions about the device from the OS, from fixed values or from overrides held in one
 * process-wide State. Single values there are atomics, while the URL handler, its failure flag and
 * the data folder share a mutex. openURLTracked() checks the URL, prefers a handler if one is set
 * and otherwise spawns xdg-open; a detached thread then waits for that process and moves the
 * shared status on from Pending.
 */
#include "engine/core/platform.h"

#include <dlfcn.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace yw::platform {
namespace {

// Overrides may be set from tests while SDK worker threads read them.
struct State {
  std::atomic<int> memoryOverride{-1};
  std::atomic<bool> reachabilityOverridden{false};
  std::atomic<Reachability> reachability{Reachability::NotReachable};
  std::atomic<int> sleepTimeout{-1};
  std::atomic<bool> quit{false};
  std::mutex mutex;
  std::function<void(const std::string&)> openURLHandler;
  bool openURLHandlerFails = false;
  std::string dataPath;
};

State& state() {
  static State s;
  return s;
}

int memoryFromProc() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  long long kb = 0;
  std::string unit;
  // MemTotal is the first line of /proc/meminfo, so the later lines that lack a unit, which would
  // upset this three-part read, are not reached. 16384000 kB gives 16000 MB.
  while (meminfo >> name >> kb >> unit) {
    if (name == "MemTotal:") return int(kb / 1024);
  }
  return 0;
}

using Status = std::shared_ptr<std::atomic<OpenState>>;

// The status is shared with the waiting thread, so it outlives a caller that drops it; null means
// nobody wants the result.
void spawnOpener(const std::string& url, Status status = nullptr) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror.
  if (rc != 0) {
    log::error("openURL: cannot start xdg-open for " + url + ": " + std::strerror(rc));
    if (status) *status = OpenState::Failed;
    return;
  }
  // Reap the opener so it leaves no zombie; it exits once the browser has it.
  std::thread([pid, status] {
    int exitStatus = 0;
    pid_t got = 0;
    // A signal can interrupt the wait, which is then repeated; any other error leaves got at -1
    // and counts as Failed.
    while ((got = waitpid(pid, &exitStatus, 0)) < 0 && errno == EINTR) {
    }
    // An opener killed by a signal has no exit code, so WIFEXITED is checked before reading one.
    const bool ok = got == pid && WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0;
    if (status) *status = ok ? OpenState::Opened : OpenState::Failed;
  }).detach();
}

}  // namespace

int systemMemoryMB() {
  const int forced = state().memoryOverride.load();
  // Zero is a valid forced value; only -1 means no override.
  if (forced >= 0) return forced;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // Widened before multiplying, since the byte count can exceed 32 bits: 4194304 pages of 4096
  // bytes give 16384 MB.
  if (pages > 0 && pageSize > 0) return int((long long)pages * pageSize / (1024 * 1024));
  return memoryFromProc();
}

Reachability internetReachability() {
  State& s = state();
  return s.reachabilityOverridden.load() ? s.reachability.load() : Reachability::ReachableViaLocalArea;
}

int sleepTimeout() { return state().sleepTimeout.load(); }
void setSleepTimeout(int value) { state().sleepTimeout.store(value); }

std::shared_ptr<const std::atomic<OpenState>> openURLTracked(const std::string& url) {
  auto status = std::make_shared<std::atomic<OpenState>>(OpenState::Pending);
  // xdg-open would read a leading '-' as one of its options.
  if (url.empty() || url[0] == '-') {
    log::error("openURL: refusing \"" + url + "\": not a URL");
    *status = OpenState::Failed;
    return status;
  }
  std::function<void(const std::string&)> handler;
  bool fails = false;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Copied under the lock and called after it is released, so a handler may itself call
    // setOpenURLHandler() or persistentDataPath() without deadlocking.
    handler = s.openURLHandler;
    fails = s.openURLHandlerFails;
  }
  if (handler) {
    handler(url);
    *status = fails ? OpenState::Failed : OpenState::Opened;
    return status;
  }
  spawnOpener(url, status);
  return status;
}

void openURL(const std::string& url) { openURLTracked(url); }

void quit() { state().quit.store(true); }
bool quitRequested() { return state().quit.load(); }
void resetQuit() { state().quit.store(false); }

std::string persistentDataPath() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // defaultDataPath() takes no lock, so it can be called while this one is held.
  return s.dataPath.empty() ? defaultDataPath() : s.dataPath;
}

std::string platformName() { return "Linux"; }

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void keepGlDriverResident() {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libSDL2-2.0.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
}

void overrideMemoryMB(int mb) { state().memoryOverride.store(mb < 0 ? -1 : mb); }

void overrideReachability(bool on, Reachability value) {
  State& s = state();
  // The value goes in before the flag, so a reader that sees the override switched on does not
  // pick up the value from before it.
  s.reachability.store(value);
  s.reachabilityOverridden.store(on);
}

void setOpenURLHandler(std::function<void(const std::string&)> handler, bool fails) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.openURLHandler = std::move(handler);
  s.openURLHandlerFails = fails;
}

void setPersistentDataPath(const std::string& dir) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.dataPath = dir;
}

std::string defaultDataPath() {
  // Relative values of XDG_DATA_HOME are invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/yardworks";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/yardworks";
  // With HOME unset or empty the user database is asked; if that fails too, the path below is
  // relative to the working directory.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return std::string(pw->pw_dir) + "/.local/share/yardworks";
  return ".local/share/yardworks";
}

}  // namespace yw::platform
