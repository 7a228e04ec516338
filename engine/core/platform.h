#pragma once
// What the game asks of the device. Each answer can be overridden by tests.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace yw {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

namespace platform {

int systemMemoryMB();
Reachability internetReachability();
// -2 never sleep, -1 system setting.
int sleepTimeout();
void setSleepTimeout(int value);
// Starts xdg-open with the URL as one argument, never through a shell. An
// empty URL or one starting with '-' (an option to xdg-open) is refused with a
// log line before any handler sees it.
void openURL(const std::string& url);
// openURL that tells how it went: the state reads Pending until the opener
// has exited, then Opened or Failed (no browser, refused URL, start failed).
// A test handler (setOpenURLHandler) counts as Opened, unless it was set
// with `fails`.
enum class OpenState { Pending, Opened, Failed };
std::shared_ptr<const std::atomic<OpenState>> openURLTracked(const std::string& url);
void quit();
bool quitRequested();
std::string persistentDataPath();
std::string platformName();
// A file-size limit (ulimit -f) then makes an over-limit write fail with an
// error the writer reports, instead of killing the process silently.
void ignoreFileSizeSignal();
// For sanitizer runs: loads the GL driver's libraries for good. Once unloaded,
// what the driver keeps in its globals reads as leaked and its frames cannot
// be named, so no suppression scoped to the driver could match them.
void keepGlDriverResident();

// Overrides, for tests and the command line. Passing a negative memory, an
// empty function or an empty folder restores the default. Defaults: memory
// from the OS, reachable via local area, sleep timeout -1, data folder
// defaultDataPath().
void overrideMemoryMB(int mb);
void overrideReachability(bool on, Reachability value = Reachability::NotReachable);
void setOpenURLHandler(std::function<void(const std::string&)> handler, bool fails = false);
void setPersistentDataPath(const std::string& dir);
void resetQuit();
// The default data folder: $XDG_DATA_HOME/yardworks, else ~/.local/share/yardworks.
std::string defaultDataPath();

}  // namespace platform
}  // namespace yw
