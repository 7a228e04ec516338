#pragma once
// Named integers and strings that persist between runs. Absent integers read 0,
// absent strings read "". Every write is durable when it returns.
#include <memory>
#include <string>
#include <vector>

namespace yw {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int getInt(const std::string& key) const = 0;
  virtual std::string getString(const std::string& key) const = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void deleteKey(const std::string& key) = 0;

  struct Entry {
    std::string key;
    bool isString = false;
    int intValue = 0;
    std::string stringValue;
  };
  virtual std::vector<Entry> entries() const = 0;

  // In memory, for tests.
  static std::unique_ptr<SettingsStore> inMemory();
  // SQLite file `dataDir`/settings.db. A damaged file is moved aside with a
  // timestamp, the move is logged, and a fresh store is used.
  static std::unique_ptr<SettingsStore> openFile(const std::string& dataDir);
};

// The store the game reads and writes (the engine's "prefs"). Defaults to an
// in-memory store until the application installs a file-backed one.
SettingsStore& prefs();
void setPrefs(std::unique_ptr<SettingsStore> store);

}  // namespace yw
