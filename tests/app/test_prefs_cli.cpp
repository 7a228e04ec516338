/*
 * Drives runPrefsCommand as a shell would, with words, a data folder and three streams, and
 * compares exit code, output and errors, mostly to the letter. The tests open the same settings
 * file directly to plant values and to see what a command really stored. Exit code 0 means done, 1
 * that the user declined or the store could not be used, and 2 that the words or values were
 * refused. A change to a message or to the set of known keys has to be repeated here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/prefs_cli.h"
#include "engine/core/settings_store.h"
#include "game/menus/Settings.h"
#include "tests/engine/core/fault_vfs.h"
#include "tests/temp_dir.h"

namespace {

struct Result {
  int code;
  std::string out, err;
};

class PrefsCommand : public ::testing::Test {
 protected:
  // Only the folder is shared between calls, so whatever one command leaves for the next has to
  // come from the settings file. The default empty input acts as an input that has already ended.
  Result run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = runPrefsCommand(args, dir.str(), in, out, err);
    return {code, out.str(), err.str()};
  }
  // Opens a new handle on each call. Tests use it as a temporary or inside a block, so it is
  // closed again before a command opens the file.
  std::unique_ptr<yw::SettingsStore> store() { return yw::SettingsStore::openFile(dir.str()); }
  yw::test::TempDir dir;
};

// The 18 keys in the order the command prints them, which is not alphabetical. Names are padded to
// 25 columns: "GameMode" is 8 characters plus 17 spaces. The next test finds its rows by their
// position in this list.
constexpr const char* kFreshList =
    "GameMode                 (absent)\n"
    "ManualMode               (absent)\n"
    "CurrentLevel             (absent)\n"
    "ExcavatorLevel           (absent)\n"
    "ManualLevel              (absent)\n"
    "LevelsUnlocked           (absent)\n"
    "LevelsUnlockedExcavator  (absent)\n"
    "LevelsUnlockedManual     (absent)\n"
    "TutorialSet              (absent)\n"
    "CurrentContro            (absent)\n"
    "coinsreward              (absent)\n"
    "Coinsoff                 (absent)\n"
    "ForkMat                  (absent)\n"
    "ExcavatorMat             (absent)\n"
    "TruckMat                 (absent)\n"
    "Showing2XRewarded        (absent)\n"
    "GameId                   (absent)\n"
    "ConsentAd                (absent)\n";

// Settings keys such as render.quality are known to the command too, but are not listed as absent.
TEST_F(PrefsCommand, ListOnAFreshFolderShowsEveryKeyAbsent) {
  const Result r = run({"list"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kFreshList);
  EXPECT_EQ(r.err, "");
}

TEST_F(PrefsCommand, ListShowsValuesThenOtherKeys) {
  {
    // The block closes this handle before the command runs.
    auto s = store();
    s->setInt("CurrentLevel", 4);
    // An escape byte and quotes in a value must come out as visible text, or listing the value
    // could drive the terminal.
    s->setString("GameId", "yard\x1b[2J\"1\"");
    // A string stored under a key the game reads as an integer; the listing has to show both the
    // text and what the game makes of it.
    s->setString("coinsreward", "lots");
    s->setInt("zz_other", 9);
    s->setInt("AAA", 1);
  }
  const Result r = run({"list"});
  EXPECT_EQ(r.code, 0);
  std::istringstream lines(r.out);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  // 18 known keys plus the two others. It is an ASSERT because the lines below index up to 19.
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got[2], "CurrentLevel             4");
  EXPECT_EQ(got[10], "coinsreward              \"lots\"  (a string; the game reads 0)");
  EXPECT_EQ(got[16], "GameId                   \"yard\\x1b[2J\\\"1\\\"\"");
  // Keys outside the known list follow it in quotes, sorted by name: AAA comes first although it
  // was stored last.
  EXPECT_EQ(got[18], "\"AAA\"                    1");
  EXPECT_EQ(got[19], "\"zz_other\"               9");
}

TEST_F(PrefsCommand, SetAcceptsWholeNumbersOnly) {
  struct Case {
    const char* value;
    int code;
    int stored;  // read back when accepted
  };
  // The two limits of a 32-bit int are accepted, and 2147483648, one past the top, is refused
  // rather than wrapped. Spaces, hex, a bare sign and trailing letters are refused too, so nothing
  // is stored from half a number.
  const Case cases[] = {
      {"5", 0, 5},           {"-3", 0, -3},     {"+7", 0, 7},         {"2147483647", 0, 2147483647},
      {"-2147483648", 0, INT_MIN},
      {"abc", 2, 0},         {"1.5", 2, 0},     {"", 2, 0},           {" 5", 2, 0},
      {"5 ", 2, 0},          {"0x10", 2, 0},    {"2147483648", 2, 0}, {"+", 2, 0},
      {"+-1", 2, 0},         {"12abc", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Clears what an accepted row stored; otherwise the check that a refused value left no key
    // would fail.
    store()->deleteKey("CurrentLevel");
    // Any whole number parses; the range check is forced off here.
    const Result r = run({"set", "CurrentLevel", c.value, "--force"});
    EXPECT_EQ(r.code, c.code);
    if (c.code == 0) {
      EXPECT_EQ(r.out, "CurrentLevel = " + std::to_string(c.stored) + "\n");
      EXPECT_EQ(r.err, "");
      // Reads the value back through a second command, so it has to have reached the file.
      EXPECT_EQ(run({"get", "CurrentLevel"}).out, std::to_string(c.stored) + "\n");
    } else {
      EXPECT_EQ(r.err, std::string("prefs set: VALUE must be a whole number from -2147483648 to 2147483647, not \"") +
                           c.value + "\"\n");
      EXPECT_FALSE(store()->hasKey("CurrentLevel"));
    }
  }
}

TEST_F(PrefsCommand, UnknownKeysWrongTypesAndOutOfRangeValuesAreRefusedUnlessForced) {
  // The full list as the messages print it, in their order. Errors are compared whole, so a key
  // added to the command must be added here at the same place.
  const std::string keys =
      "GameMode, ManualMode, CurrentLevel, ExcavatorLevel, ManualLevel, LevelsUnlocked, LevelsUnlockedExcavator, "
      "LevelsUnlockedManual, TutorialSet, CurrentContro, coinsreward, Coinsoff, ForkMat, ExcavatorMat, TruckMat, "
      "Showing2XRewarded, GameId, ConsentAd, ConsentDeclined, settings.window_mode, settings.resolution, "
      "render.quality, render.scale, settings.master_volume, settings.effects_volume, settings.lever_pattern, "
      "settings.key.ACTION, settings.pad.ACTION";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // --force gets past an unknown key, with a warning, and past a range, silently. It does not get
  // past an empty key, and that message leaves out the hint about it. A key of the other type is
  // answered with the command to use instead. Rows share one store without clean-up, so a refused
  // row must come before an accepted one for the same key, as with coinsreward.
  const Case cases[] = {
      {{"set", "CurrentLevl", "3"}, 2,
       "prefs: \"CurrentLevl\" is not a key the game uses; the game's keys are: " + keys +
           " (--force stores it anyway)\n"},
      {{"set", "", "3"}, 2, "prefs: the key is empty; the game's keys are: " + keys + "\n"},
      {{"set", "", "3", "--force"}, 2, "prefs: the key is empty; the game's keys are: " + keys + "\n"},
      {{"set-string", "Nickname", "Bo"}, 2,
       "prefs: \"Nickname\" is not a key the game uses; the game's keys are: " + keys + " (--force stores it anyway)\n"},
      {{"set", "--force", "CurrentLevl", "3"}, 0,
       "prefs: warning: \"CurrentLevl\" is not a key the game uses; storing it anyway (--force)\n"},
      {{"set-string", "Nickname", "Bo", "--force"}, 0,
       "prefs: warning: \"Nickname\" is not a key the game uses; storing it anyway (--force)\n"},
      {{"set", "GameId", "3"}, 2, "prefs: \"GameId\" holds a string; use: yardworks prefs set-string GameId VALUE\n"},
      {{"set-string", "GameMode", "1"}, 2,
       "prefs: \"GameMode\" holds an integer; use: yardworks prefs set GameMode VALUE\n"},
      {{"set", "CurrentLevel", "44"}, 2, "prefs: \"CurrentLevel\" takes 0 to 43, not 44 (--force stores it anyway)\n"},
      {{"set", "LevelsUnlocked", "-1"}, 2,
       "prefs: \"LevelsUnlocked\" takes 0 to 43, not -1 (--force stores it anyway)\n"},
      {{"set", "coinsreward", "-5"}, 2,
       "prefs: \"coinsreward\" takes 0 to any higher count, not -5 (--force stores it anyway)\n"},
      {{"set", "GameMode", "2"}, 2, "prefs: \"GameMode\" takes 0 to 1, not 2 (--force stores it anyway)\n"},
      {{"set", "ExcavatorLevel", "43"}, 0, ""},
      {{"set", "coinsreward", "2000000000"}, 0, ""},
      {{"set", "TruckMat", "-1", "--force"}, 0, ""},
  };
  for (const auto& c : cases) {
    // Every row needs at least three words for this label.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const Result r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, c.err);
    // In the row with --force in front, the second word is not the key; what that row stored is
    // checked after the loop.
    if (c.args[1] != "--force") {
      EXPECT_EQ(store()->hasKey(c.args[1]), c.code == 0);
    }
  }
  // The forced values must really be in the file, not just reported as stored.
  EXPECT_EQ(store()->getInt("CurrentLevl"), 3);
  EXPECT_EQ(store()->getString("Nickname"), "Bo");
  EXPECT_EQ(store()->getInt("TruckMat"), -1);
  EXPECT_EQ(run({"list", "--force"}).code, 2);  // --force belongs to set and set-string
}

// The settings screen's own keys and the consent answer are the game's keys
// too, each with the values the game reads back.
TEST_F(PrefsCommand, SettingsKeysTakeWhatTheSettingsScreenReads) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Rows sit on or just past the limits: volume 101 of 100, pad button 15 and then 16. Strings are
  // checked by their meaning, so "page up" passes as a key name with a space in it, and --force
  // still stores "hyper".
  const Case cases[] = {
      {{"set", "ConsentDeclined", "1"}, 0, ""},
      {{"set", "ConsentDeclined", "2"}, 2, "prefs: \"ConsentDeclined\" takes 0 to 1, not 2 (--force stores it anyway)\n"},
      {{"set", "settings.window_mode", "1"}, 0, ""},
      {{"set", "settings.master_volume", "0"}, 0, ""},
      {{"set", "settings.effects_volume", "101"}, 2,
       "prefs: \"settings.effects_volume\" takes 0 to 100, not 101 (--force stores it anyway)\n"},
      {{"set", "settings.lever_pattern", "-1"}, 2,
       "prefs: \"settings.lever_pattern\" takes 0 to 1, not -1 (--force stores it anyway)\n"},
      {{"set-string", "settings.resolution", "1600x900"}, 0, ""},
      {{"set-string", "settings.resolution", "100x100"}, 2,
       "prefs: \"settings.resolution\" takes a size like 1280x720, from 640x360 to 7680x4320, not \"100x100\" "
       "(--force stores it anyway)\n"},
      {{"set-string", "render.quality", "high"}, 0, ""},
      {{"set-string", "render.quality", "ultra"}, 2,
       "prefs: \"render.quality\" takes low or high, not \"ultra\" (--force stores it anyway)\n"},
      {{"set-string", "render.scale", "auto"}, 0, ""},
      {{"set-string", "render.scale", "2"}, 2,
       "prefs: \"render.scale\" takes auto or a number from 0.5 to 1, not \"2\" (--force stores it anyway)\n"},
      {{"set", "render.quality", "1"}, 2,
       "prefs: \"render.quality\" holds a string; use: yardworks prefs set-string render.quality VALUE\n"},
      {{"set-string", "settings.key.boom_up", "page up"}, 0, ""},
      {{"set-string", "settings.key.boom_up", "hyper"}, 2,
       "prefs: \"settings.key.boom_up\" takes a key name such as escape, space or k, not \"hyper\" "
       "(--force stores it anyway)\n"},
      {{"set-string", "settings.key.boom_up", "hyper", "--force"}, 0, ""},
      {{"set", "settings.pad.pause", "15"}, 0, ""},
      {{"set", "settings.pad.pause", "16"}, 2,
       "prefs: \"settings.pad.pause\" takes 0 to 15, not 16 (--force stores it anyway)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    // Several keys appear in more than one row, so each row starts without its key and hasKey
    // reports on that row alone.
    store()->deleteKey(c.args[1]);
    const Result r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(store()->hasKey(c.args[1]), c.code == 0);
  }
  // An unknown action gets its own hint listing the valid ones; only the start of that list is
  // compared.
  const Result unknownAction = run({"set-string", "settings.key.jump", "x"});
  EXPECT_EQ(unknownAction.code, 2);
  EXPECT_NE(unknownAction.err.find("; ACTION is one of: drive_forward, "), std::string::npos) << unknownAction.err;
  // What was stored is what the settings screen loads.
  ASSERT_EQ(run({"set-string", "settings.resolution", "1600x900"}).code, 0);
  ASSERT_EQ(run({"set", "settings.master_volume", "0"}).code, 0);
  // Loads through the game's own code, so the command and the settings screen have to agree on key
  // names and formats.
  const yw::Settings::Values v = yw::Settings::load(*store());
  EXPECT_EQ(v.resolution, (yw::Settings::Resolution{1600, 900}));
  EXPECT_EQ(v.masterVolume, 0);
  // Comes from the table row that stored settings.window_mode as 1; no later row deletes it.
  EXPECT_EQ(v.windowMode, yw::Settings::WindowMode::Borderless);
}

TEST_F(PrefsCommand, GetPrintsTheStoredValue) {
  // The results of these two are not checked; if either failed, the reads below would show it.
  run({"set-string", "GameId", "abc def"});
  run({"set", "ConsentAd", "1"});
  // get prints the bare text, without the quotes and escapes that list adds.
  EXPECT_EQ(run({"get", "GameId"}).out, "abc def\n");
  EXPECT_EQ(run({"get", "ConsentAd"}).out, "1\n");
  EXPECT_EQ(run({"get", "GameMode"}).out, "(absent)\n");
}

TEST_F(PrefsCommand, ResetProgressAsksFirst) {
  struct Case {
    std::vector<std::string> args;
    const char* answer;
    int code;
    bool deleted;
  };
  // Spaces around the answer and its case do not matter, but the word must match whole: " YES "
  // deletes and "yess" does not. An empty line and an input that has ended both count as no.
  // Declining gives 1, so a script can tell it from a finished reset.
  const Case cases[] = {
      {{"reset-progress"}, "y\n", 0, true},     {{"reset-progress"}, " YES \n", 0, true},
      {{"reset-progress"}, "n\n", 1, false},    {{"reset-progress"}, "\n", 1, false},
      {{"reset-progress"}, "", 1, false},       {{"reset-progress"}, "yess\n", 1, false},
      {{"reset-progress", "--yes"}, "", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args.size() << " " << c.answer);
    {
      // Planted again for every row, since an accepted one deletes the first two keys. The third
      // belongs to no part of the game's progress and must survive, which is why the messages
      // count 2.
      auto s = store();
      s->setInt("CurrentLevel", 7);
      s->setString("GameId", "g");
      s->setInt("unrelated", 1);
    }
    const Result r = run(c.args, c.answer);
    EXPECT_EQ(r.code, c.code);
    // A single word means no --yes, so the question with the count and the file has to come first.
    if (c.args.size() == 1) {
      EXPECT_TRUE(r.out.starts_with("Delete all progress (2 keys in " + (dir.path / "settings.db").string() + ")?"))
          << r.out;
    }
    // Compares only the end, because the question may stand before it in the same output.
    EXPECT_TRUE(r.out.ends_with(c.deleted ? "Deleted 2 progress keys.\n" : "Nothing deleted.\n")) << r.out;
    auto s = store();
    EXPECT_EQ(s->hasKey("CurrentLevel"), !c.deleted);
    EXPECT_EQ(s->hasKey("GameId"), !c.deleted);
    EXPECT_TRUE(s->hasKey("unrelated"));
  }
}

TEST_F(PrefsCommand, ResetWithNothingStoredDoesNotAsk) {
  // No answer is supplied. Had the command asked, the ended input would count as no and the exit
  // code would be 1 instead of 0.
  const Result r = run({"reset-progress"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "No progress stored in " + (dir.path / "settings.db").string() + "; nothing to delete.\n");
}

TEST_F(PrefsCommand, BadUsagePrintsUsage) {
  // Missing, surplus and unknown words all lead to the usage text on the error stream with code 2.
  // Asking for it with --help prints it on the normal output with code 0.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"get"}, {"list", "x"}, {"set", "a"}, {"set", "a", "1", "2"}, {"reset-progress", "--no"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    const Result r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.starts_with("usage: yardworks prefs list\n")) << r.err;
  }
  const Result help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: "));
}

TEST_F(PrefsCommand, AnUnusableFolderFailsInsteadOfPretending) {
  // A plain file stands where a parent folder is needed, so the data folder below it cannot be
  // created. The command is called directly here because run always passes the test's own folder.
  const std::string blocker = dir.write("file", "in the way");
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(runPrefsCommand({"set", "CurrentLevel", "1"}, blocker + "/data", in, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "prefs: cannot use the settings store in " + blocker + "/data (see the line above)\n");
}

// A full disk: the stored values are listed, each command says why nothing
// can be stored, and a write fails without touching what is there.
TEST_F(PrefsCommand, AFullDiskStillListsAndSaysWhyWritesFail) {
  {
    // Stored and closed before the faults are switched on, since these writes would fail
    // afterwards.
    auto s = store();
    s->setInt("CurrentLevel", 7);
    s->setInt("coinsreward", 1234);
  }
  yw::test::FaultVfs vfs;
  vfs.faults.shmCreateFails = true;
  vfs.faults.writesFail = true;
  const std::string db = dir.str() + "/settings.db";
  const std::string why = db + ": progress cannot be saved: the disk is full (disk I/O error)\n";

  // Reading still works, so the command succeeds, yet the reason nothing can be saved goes to the
  // error stream, where it does not mix with the list.
  const Result list = run({"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("CurrentLevel             7\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("coinsreward              1234\n"), std::string::npos) << list.out;
  EXPECT_EQ(list.err, "prefs: " + why);

  // The same command that only warned for reading must now fail, with nothing on the normal output
  // that could look like success.
  const Result set = run({"set", "CurrentLevel", "9"});
  EXPECT_EQ(set.code, 1);
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "prefs: could not store \"CurrentLevel\" in " + why);

  // With the faults gone, the old 7 must still be there: the failed attempt to store 9 changed
  // nothing.
  vfs.faults = {};
  EXPECT_EQ(run({"get", "CurrentLevel"}).out, "7\n");
}

}  // namespace
