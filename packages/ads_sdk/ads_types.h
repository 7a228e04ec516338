#pragma once
// Plain values of the ads SDK: requests, errors, sizes, positions, adapter
// states and rewards.
#include <string>
#include <utility>
#include <vector>

namespace yw::ads {

// Requests carry no targeting here; every request of the game is empty.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string domain = "yw.ads";
  std::string message;
  // The text form the game logs.
  const std::string& toString() const { return message; }
};

inline constexpr int kErrorNoFill = 3;
inline constexpr int kErrorNotReady = 4;
inline constexpr int kErrorAlreadyShowing = 5;

enum class AdPosition { Top, Bottom, TopLeft, BottomLeft };
const char* toString(AdPosition p);

// Sizes in screen pixels. Smart and anchored adaptive sizes resolve against the
// screen the client reports (setScreenSize).
struct AdSize {
  enum class Type { Fixed, Smart, AnchoredAdaptive };
  Type type = Type::Fixed;
  int width = 320;
  int height = 50;

  static constexpr int FullWidth = -1;
  static AdSize banner() { return {Type::Fixed, 320, 50}; }
  static AdSize mediumRectangle() { return {Type::Fixed, 300, 250}; }
  static AdSize smartBanner() { return {Type::Smart, FullWidth, 0}; }
  // Full screen width when `width` is FullWidth.
  static AdSize currentOrientationAnchoredAdaptive(int width);

  int pixelWidth() const;
  int pixelHeight() const;
  bool operator==(const AdSize&) const = default;
};

void setScreenSize(int width, int height);
int screenWidth();
int screenHeight();

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};

// Adapter class name to status, in the order the network lists them.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
  const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const { return adapters; }
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode = "USD";
};

}  // namespace yw::ads
