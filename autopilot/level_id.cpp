/*
 * Converts a short level name to a family and a number and back, and picks the progress key for
 * the family. "L12" parses to Construction and 12, and text() gives "L12" again.
 */
#include "autopilot/level_id.h"

#include <charconv>

#include "game/core/ProgressKeys.h"

namespace autopilot {

namespace keys = yw::ProgressKeys;

std::optional<LevelId> LevelId::parse(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  LevelId id;
  // Holds for A and M; the L case raises it to 26.
  int highest = 9;
  switch (text[0]) {
    case 'L': id.family = Family::Construction, highest = 26; break;
    case 'A': id.family = Family::Automatic; break;
    case 'M': id.family = Family::Manual; break;
    default: return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;  // "L03" is not a name
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id.number);
  // from_chars stops at the first character that is no digit, so "L1x" yields 1 but leaves end
  // short of the text. It does take a minus sign, so "L-5" gives -5 and falls to the range test.
  if (ec != std::errc() || end != digits.data() + digits.size() || id.number < 0 || id.number > highest)
    return std::nullopt;
  return id;
}

const char* LevelId::accepted() { return "accepted are L0..L26, A0..A9 and M0..M9"; }

std::string LevelId::text() const {
  const char letter = family == Family::Construction ? 'L' : family == Family::Automatic ? 'A' : 'M';
  return letter + std::to_string(number);
}

const char* LevelId::key() const {
  switch (family) {
    case Family::Construction: return keys::CurrentLevel;
    case Family::Automatic: return keys::ExcavatorLevel;
    case Family::Manual: return keys::ManualLevel;
  }
  return keys::CurrentLevel;
}

}  // namespace autopilot
