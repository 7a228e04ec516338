#pragma once
// What the game asks of the device. Each answer can be overridden by tests.
#include <functional>
#include <string>

namespace yw {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

namespace platform {

int systemMemoryMB();
Reachability internetReachability();
// -2 never sleep, -1 system setting.
int sleepTimeout();
void setSleepTimeout(int value);
// Starts xdg-open with the URL as one argument, never through a shell.
void openURL(const std::string& url);
void quit();
bool quitRequested();
std::string persistentDataPath();
std::string platformName();

// Overrides, for tests and the command line. Passing a negative memory or an
// empty function restores the default.
void overrideMemoryMB(int mb);
void overrideReachability(bool on, Reachability value = Reachability::NotReachable);
void setOpenURLHandler(std::function<void(const std::string&)> handler);
void setPersistentDataPath(const std::string& dir);
void resetQuit();
// The default data folder: $XDG_DATA_HOME/yardworks, else ~/.local/share/yardworks.
std::string defaultDataPath();

}  // namespace platform
}  // namespace yw
