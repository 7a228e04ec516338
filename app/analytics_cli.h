#pragma once
// `yardworks analytics tail [N]`: prints the last N recorded analytics events
// (default 10), oldest first, one "time name" line each.
#include <ostream>
#include <string>
#include <vector>

// args: what follows "analytics" on the command line. Returns the exit status:
// 0 done, 2 bad usage.
int runAnalyticsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                        std::ostream& err);
