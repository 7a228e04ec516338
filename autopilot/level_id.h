#pragma once
// A level as the runner names it: L0..L26 (construction site, "CurrentLevel"),
// A0..A9 (automatic excavator, "ExcavatorLevel"), M0..M9 (manual excavator,
// "ManualLevel"). Numbers are the stored 0-based values.
#include <optional>
#include <string>
#include <string_view>

namespace autopilot {

struct LevelId {
  enum class Family { Construction, Automatic, Manual };
  Family family = Family::Construction;
  int number = 0;

  static std::optional<LevelId> parse(std::string_view text);
  // What parse accepts, for usage messages.
  static const char* accepted();

  std::string text() const;
  // The progress key that holds this level's number. (The runner writes the
  // keys, app/level_keys.h; the autopilot only reads them.)
  const char* key() const;
};

}  // namespace autopilot
