#pragma once
// `yardworks prefs ...`: reads and writes the settings store in a data folder.
//   list                   every progress key with its value or "(absent)",
//                          then any other stored key
//   get KEY                the stored value, or "(absent)"
//   set KEY VALUE          stores an integer: one of the game's keys, in its range
//   set-string KEY VALUE   stores a string under one of the game's keys
//                          (with --force, set and set-string store any key and value)
//   reset-progress [--yes] deletes every progress key after a y/N question on `in`
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// args: what follows "prefs" on the command line; dataDir: the folder holding
// settings.db (the default data folder when empty). Returns the exit status:
// 0 done, 1 the store could not be written or the reset was declined, 2 bad usage.
int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::istream& in,
                    std::ostream& out, std::ostream& err);
