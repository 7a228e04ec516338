/*
 * Checks the words after the subcommand, asks the analytics package for the latest events and
 * prints one line per event. Complaints about usage, reading problems and a missing log go to err,
 * so out carries event lines alone. A missing log still counts as success.
 */
#include "app/analytics_cli.h"

#include <charconv>

#include "packages/analytics_sdk/analytics.h"

namespace {

constexpr const char* kUsage = "usage: yardworks analytics tail [N]\n";

// Names are game data: show control characters escaped rather than let them
// reach the terminal.
std::string printable(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // Byte 0x1b comes out as the four characters \x1b. Bytes from 0x80 up pass unchanged, so UTF-8
    // names stay readable.
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

int runAnalyticsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                        std::ostream& err) {
  if (args.empty() || args[0] != "tail" || args.size() > 2) {
    err << kUsage;
    return 2;
  }
  int count = 10;
  if (args.size() == 2) {
    const std::string& s = args[1];
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), count);
    // Requiring end to reach the last character refuses 5x, which from_chars alone would read as
    // 5.
    if (ec != std::errc() || end != s.data() + s.size() || count < 0) {
      err << "analytics tail: N must be a whole number 0 or more, not \"" << s << "\"\n" << kUsage;
      return 2;
    }
  }
  const auto recent = yw::analytics::readRecentEvents(dataDir, count);
  for (const auto& problem : recent.problems) err << problem << "\n";
  if (!recent.fileFound) {
    err << "no analytics events recorded yet (" << yw::analytics::eventLogPath(dataDir) << " does not exist)\n";
    return 0;
  }
  for (const auto& e : recent.events) out << e.time << " " << printable(e.name) << "\n";
  return 0;
}
