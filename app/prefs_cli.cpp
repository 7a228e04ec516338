/*
 * Lists, reads, writes and clears entries of the settings store from the command line. A command
 * passes its shape check, then for writes the key and value check, and only then is the store
 * opened, so a refused command touches no data. The tables of progress keys and setting keys
 * decide what counts as known, of which type and in what range. Writes are judged afterwards by
 * the store's count of failed writes. The exit status is 0 for success, 1 for a store problem or a
 * declined reset, and 2 for bad usage or a refused key or value.
 */
#include "app/prefs_cli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"
#include "game/menus/Settings.h"
#include "game/startup/AdsConsentFirstController.h"
#include "game/core/ProgressKeys.h"

namespace {

constexpr const char* kUsage =
    "usage: yardworks prefs list\n"
    "       yardworks prefs get KEY\n"
    "       yardworks prefs set KEY VALUE          (VALUE a whole number)\n"
    "       yardworks prefs set-string KEY VALUE\n"
    "       (set and set-string take only the game's keys and values it can read; --force stores anything)\n"
    "       yardworks prefs reset-progress [--yes]\n";

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// Strings are shown quoted, with anything that could upset a terminal escaped.
std::string quoted(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    // Escaping the backslash as well keeps the output unambiguous: the four stored characters \x07
    // show as \\x07, while the single byte 7 shows as \x07.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string shown(const yw::SettingsStore::Entry& e, const yw::ProgressKeys::KeyInfo* known) {
  if (!e.isString) {
    std::string v = std::to_string(e.intValue);
    if (known && known->isString) v += "  (an integer; the game reads \"\")";
    return v;
  }
  std::string v = quoted(e.stringValue);
  if (known && !known->isString) v += "  (a string; the game reads 0)";
  return v;
}

bool parseInt(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars refuses a plus sign, so one is skipped, but only before a digit: +7 gives 7, while
  // +-7 keeps its plus and fails.
  if (begin != end && *begin == '+' && end - begin > 1 && std::isdigit((unsigned char)begin[1])) ++begin;
  auto [stop, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && stop == end && begin != end;
}

// Gives null, with a message on err, when the store is not persistent; otherwise the caller owns
// the store. An empty dataDir means the platform's own data folder.
std::unique_ptr<yw::SettingsStore> openStore(const std::string& dataDir, std::ostream& err) {
  const std::string dir = dataDir.empty() ? yw::platform::persistentDataPath() : dataDir;
  auto store = yw::SettingsStore::openFile(dir);
  if (!store->persistent()) {
    err << "prefs: cannot use the settings store in " << dir << " (see the line above)\n";
    return nullptr;
  }
  return store;
}

// The result points into entries, so the vector must outlive it; null means the key is absent.
const yw::SettingsStore::Entry* findEntry(const std::vector<yw::SettingsStore::Entry>& entries,
                                          const std::string& key) {
  for (const auto& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

int list(yw::SettingsStore& store, std::ostream& out) {
  const auto entries = store.entries();
  size_t width = 0;
  for (const auto& k : yw::ProgressKeys::all()) width = std::max(width, std::strlen(k.name));
  auto line = [&](const std::string& key, const std::string& value) {
    // Values line up two columns past the longest progress key. The sizes are unsigned, so the
    // comparison comes before the subtraction: with width 20, a 5-character key gets 17 spaces,
    // and a 30-character one gets a single space instead of a huge wrapped count.
    out << key << std::string(width + 2 > key.size() ? width + 2 - key.size() : 1, ' ') << value << "\n";
  };
  for (const auto& k : yw::ProgressKeys::all()) {
    const auto* e = findEntry(entries, k.name);
    line(k.name, e ? shown(*e, &k) : "(absent)");
  }
  // The second pass shows entries outside the progress table, settings included. Their names can
  // hold anything, since --force stores unknown keys, so the names are quoted too.
  for (const auto& e : entries)
    if (!yw::ProgressKeys::find(e.key)) line(quoted(e.key), shown(e, nullptr));
  return 0;
}

int get(yw::SettingsStore& store, const std::string& key, std::ostream& out) {
  const auto entries = store.entries();
  const auto* e = findEntry(entries, key);
  if (!e)
    out << "(absent)\n";
  else if (e->isString)
    out << e->stringValue << "\n";
  else
    out << e->intValue << "\n";
  return 0;
}

// The values the game can read back, per integer key; absent: any.
struct Range {
  const char* key;
  int low, high;
};
constexpr int kLastLevel = 43;  // the menus' level buttons run to 43
// Both ends are included. An integer progress key without a row gets the 0 to INT_MAX that
// checkKey starts from.
constexpr Range kRanges[] = {
    {yw::ProgressKeys::GameMode, 0, 1},
    {yw::ProgressKeys::ManualMode, 0, 1},
    {yw::ProgressKeys::CurrentLevel, 0, kLastLevel},
    {yw::ProgressKeys::ExcavatorLevel, 0, kLastLevel},
    {yw::ProgressKeys::ManualLevel, 0, kLastLevel},
    {yw::ProgressKeys::LevelsUnlocked, 0, kLastLevel},
    {yw::ProgressKeys::LevelsUnlockedExcavator, 0, kLastLevel},
    {yw::ProgressKeys::LevelsUnlockedManual, 0, kLastLevel},
    {yw::ProgressKeys::CurrentContro, 0, 3},
};

// The settings screen's keys and the consent dialog's answer: what each holds
// and the values the game reads back (the rest it reports and replaces).
struct SettingKey {
  std::string name;
  bool isString;
  int low, high;                           // integers
  bool (*accepts)(const std::string&);     // strings
  const char* takes;                       // strings: what they may be
};

// The parsed size is thrown away; only the verdict counts. Using the settings code's own parser
// keeps this check in step with it.
bool isResolution(const std::string& t) {
  yw::Settings::Resolution r;
  return yw::Settings::parseResolution(t, r);
}
bool isQuality(const std::string& t) {
  yw::RenderQuality q;
  return yw::RenderSettings::parseQuality(t, q);
}
bool isScale(const std::string& t) {
  yw::RenderSettings r;
  return yw::RenderSettings::parseScale(t, r);
}
// A negative code means the name is unknown.
bool isKeyName(const std::string& t) { return yw::input::keyCode(t) >= 0; }

// Built once, on the first call, and const from then on, so the pointers that findSetting returns
// into it stay valid.
const std::vector<SettingKey>& settingKeys() {
  static const std::vector<SettingKey> keys = [] {
    namespace S = yw::Settings;
    std::vector<SettingKey> k = {
        {yw::AdsConsentFirstController::kConsentDeclinedKey, false, 0, 1, nullptr, nullptr},
        {S::kWindowMode, false, 0, 1, nullptr, nullptr},
        {S::kResolution, true, 0, 0, isResolution, "a size like 1280x720, from 640x360 to 7680x4320"},
        {S::kQuality, true, 0, 0, isQuality, "low or high"},
        {yw::RenderSettings::kScaleKey, true, 0, 0, isScale, "auto or a number from 0.5 to 1"},
        {S::kMasterVolume, false, 0, 100, nullptr, nullptr},
        {S::kEffectsVolume, false, 0, 100, nullptr, nullptr},
        {S::kLeverPattern, false, 0, 1, nullptr, nullptr},
    };
    for (const auto& a : S::keyActions())
      k.push_back({S::keyBindingKey(a.id), true, 0, 0, isKeyName, "a key name such as escape, space or k"});
    for (const auto& a : S::padActions())
      k.push_back({S::padBindingKey(a.id), false, 0, yw::kGamepadButtonCount - 1, nullptr, nullptr});
    return k;
  }();
  return keys;
}

const SettingKey* findSetting(const std::string& key) {
  for (const auto& k : settingKeys())
    if (k.name == key) return &k;
  return nullptr;
}

template <class Actions>
std::string actionIds(const Actions& actions) {
  std::string s;
  for (const auto& a : actions) s += std::string(s.empty() ? "" : ", ") + a.id;
  return s;
}

std::string knownKeys() {
  std::string s;
  for (const auto& k : yw::ProgressKeys::all()) s += std::string(s.empty() ? "" : ", ") + k.name;
  // The binding keys, one per action, are left out here and stand in the list as two ACTION
  // patterns. checkKey names the actions when an unknown key has one of these prefixes.
  for (const auto& k : settingKeys())
    if (k.name.rfind("settings.key.", 0) != 0 && k.name.rfind("settings.pad.", 0) != 0) s += ", " + k.name;
  return s + ", settings.key.ACTION, settings.pad.ACTION";
}

// Refuses an empty key, and (unless forced) a key the game never reads, a
// known key of the other type (the game would read 0 or "") and a value out
// of the key's range.
bool checkKey(const std::string& key, bool asString, const int* value, const std::string* text, bool force,
              std::ostream& err) {
  if (key.empty()) {
    err << "prefs: the key is empty; the game's keys are: " << knownKeys() << "\n";
    return false;
  }
  const auto* progress = yw::ProgressKeys::find(key);
  // Past the unknown-key branch exactly one of progress and setting is set, which the code below
  // relies on when it picks the type and the range.
  const SettingKey* setting = progress ? nullptr : findSetting(key);
  if (!progress && !setting) {
    if (force) {
      err << "prefs: warning: " << quoted(key) << " is not a key the game uses; storing it anyway (--force)\n";
      return true;
    }
    err << "prefs: " << quoted(key) << " is not a key the game uses; the game's keys are: " << knownKeys();
    if (key.rfind("settings.key.", 0) == 0) err << "; ACTION is one of: " << actionIds(yw::Settings::keyActions());
    if (key.rfind("settings.pad.", 0) == 0) err << "; ACTION is one of: " << actionIds(yw::Settings::padActions());
    err << " (--force stores it anyway)\n";
    return false;
  }
  const bool isString = progress ? progress->isString : setting->isString;
  // Tested before the early return for force, so --force does not override the type of a known
  // key.
  if (isString != asString) {
    err << "prefs: " << quoted(key) << " holds " << (isString ? "a string" : "an integer")
        << "; use: yardworks prefs " << (isString ? "set-string " : "set ") << key << " VALUE\n";
    return false;
  }
  if (force) return true;
  if (text) {
    if (!setting || setting->accepts(*text)) return true;
    err << "prefs: " << quoted(key) << " takes " << setting->takes << ", not " << quoted(*text)
        << " (--force stores it anyway)\n";
    return false;
  }
  if (!value) return true;
  // The widest range comes first, and a setting or a kRanges row narrows it. GameMode 2 meets the
  // row 0 to 1 and is refused; a progress key without a row takes 5 but not -1.
  int low = 0, high = INT_MAX;  // counts and choices are never negative
  if (setting) low = setting->low, high = setting->high;
  for (const Range& r : kRanges)
    if (key == r.key) low = r.low, high = r.high;
  if (*value >= low && *value <= high) return true;
  err << "prefs: " << quoted(key) << " takes " << low << " to " << (high == INT_MAX ? std::string("any higher count") : std::to_string(high))
      << ", not " << *value << " (--force stores it anyway)\n";
  return false;
}

// Call it after the write, on the same store: the failure count is what tells a lost write from a
// good one. value is already in display form, quoted for strings.
int reportWrite(yw::SettingsStore& store, const std::string& key, const std::string& value, std::ostream& out,
                std::ostream& err) {
  if (store.failedWrites() > 0) {
    err << "prefs: could not store " << quoted(key) << " in " << store.location() << ": " << store.saveProblem()
        << "\n";
    return 1;
  }
  out << key << " = " << value << "\n";
  return 0;
}

// Deletes only keys of the progress table, so other entries stay. The present keys are gathered
// first, which lets the prompt give their number and skips the question when there are none.
int resetProgress(yw::SettingsStore& store, bool confirmed, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  std::vector<const char*> present;
  for (const auto& k : yw::ProgressKeys::all())
    if (store.hasKey(k.name)) present.push_back(k.name);
  if (present.empty()) {
    out << "No progress stored in " << store.location() << "; nothing to delete.\n";
    return 0;
  }
  if (!confirmed) {
    out << "Delete all progress (" << present.size() << " keys in " << store.location()
        << ")? This cannot be undone. [y/N] " << std::flush;
    std::string answer;
    std::getline(in, answer);
    // All white space goes and letters are lowered below, so Y with spaces around it counts as y.
    // End of input leaves the answer empty, which means no.
    answer.erase(std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
                 answer.end());
    std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::tolower(c); });
    if (answer != "y" && answer != "yes") {
      out << "Nothing deleted.\n";
      return 1;
    }
  }
  for (const char* key : present) store.deleteKey(key);
  if (store.failedWrites() > 0) {
    err << "prefs: some progress keys could not be deleted from " << store.location() << ": "
        << store.saveProblem() << "\n";
    return 1;
  }
  out << "Deleted " << present.size() << " progress keys.\n";
  return 0;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& words, const std::string& dataDir, std::istream& in,
                    std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = words;
  // Only the first --force is taken out, wherever it stands. A second one stays as an ordinary
  // word, so set-string KEY --force --force makes --force the value.
  const auto forced = std::find(args.begin(), args.end(), "--force");
  const bool force = forced != args.end();
  if (force) args.erase(forced);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    out << kUsage;
    return 0;
  }
  const std::string command = args.empty() ? std::string() : args[0];
  const size_t n = args.size();
  // Fixing the word count here is what lets the code below index args[1] and args[2] without
  // further tests.
  const bool shapeOk = (command == "list" && n == 1) || (command == "get" && n == 2) ||
                       (command == "set" && n == 3) || (command == "set-string" && n == 3) ||
                       (command == "reset-progress" && (n == 1 || (n == 2 && args[1] == "--yes")));
  if (!shapeOk || (force && command != "set" && command != "set-string")) return usage(err);

  int value = 0;
  if (command == "set" && !parseInt(args[2], value)) {
    err << "prefs set: VALUE must be a whole number from " << INT_MIN << " to " << INT_MAX << ", not "
        << quoted(args[2]) << "\n";
    return 2;
  }
  // Exactly one of the two pointers is set, matching the command. checkKey prints the reason
  // itself, so only the status is left to return.
  if ((command == "set" || command == "set-string") &&
      !checkKey(args[1], command == "set-string", command == "set" ? &value : nullptr,
                command == "set-string" ? &args[2] : nullptr, force, err))
    return 2;

  auto store = openStore(dataDir, err);
  if (!store) return 1;
  // Reading works on a store that cannot be written; say so once, after the values.
  if (command == "list" || command == "get") {
    const int code = command == "list" ? list(*store, out) : get(*store, args[1], out);
    if (!store->saveProblem().empty()) err << "prefs: " << store->location() << ": " << store->saveProblem() << "\n";
    return code;
  }
  if (command == "set") {
    store->setInt(args[1], value);
    return reportWrite(*store, args[1], std::to_string(value), out, err);
  }
  if (command == "set-string") {
    store->setString(args[1], args[2]);
    return reportWrite(*store, args[1], quoted(args[2]), out, err);
  }
  // Only reset-progress is left, and the shape check allows it a second word only if that is
  // --yes, so n == 2 means confirmed.
  return resetProgress(*store, n == 2, in, out, err);
}
