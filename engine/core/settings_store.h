#pragma once
// Named integers and strings that persist between runs. Absent integers read 0,
// absent strings read "". Every write is committed when it returns and survives
// the game being killed right after it, unless the file cannot take it (see
// openFile): then it is kept for the run and saved by a later write. Reads
// never write. A key holds one
// type: an integer read of a string key reads 0, a string read of an integer
// key reads "", and a set of the other type replaces the value. Main thread
// only.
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
  // Every stored key, sorted by key.
  virtual std::vector<Entry> entries() const = 0;

  // True when the values come from a file (false for the in-memory store, and
  // for the in-memory fallback of openFile when no folder could be used).
  virtual bool persistent() const { return false; }
  // The file behind the store, or "(in memory)".
  virtual std::string location() const { return "(in memory)"; }
  // Writes that did not reach the file when they were made, since the store
  // was opened. A later write that gets through carries them with it.
  virtual int failedWrites() const { return 0; }
  // Why writes do not reach the file right now ("the disk is full", ...), one
  // line; empty while every write is saved.
  virtual const std::string& saveProblem() const;

  // In memory, for tests.
  static std::unique_ptr<SettingsStore> inMemory();
  // SQLite file `dataDir`/settings.db; the folder is created when missing.
  // Only a file SQLite finds damaged (corrupt, not a database, a failed quick
  // check, a folder in its place) is moved aside with a timestamp
  // (settings.db.damaged-YYYYmmdd-HHMMSS) and replaced by a fresh store; the
  // move is logged. Any other failure (full disk, I/O error, permissions,
  // read-only media, a file-size limit, another process holding the file)
  // leaves the file alone: its values are read (read-only, else from a copy
  // in memory), one warning says why progress cannot be saved, writes are kept
  // in memory and each new write tries the file again. When the folder itself
  // cannot be created, one error line is logged and an in-memory store is
  // returned; persistent() tells.
  static std::unique_ptr<SettingsStore> openFile(const std::string& dataDir);
};

// The store the game reads and writes (the engine's "prefs"). Defaults to an
// in-memory store until the application installs a file-backed one.
SettingsStore& prefs();
void setPrefs(std::unique_ptr<SettingsStore> store);

}  // namespace yw
