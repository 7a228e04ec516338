#include "engine/core/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/log.h"

namespace yw {
namespace {

namespace fs = std::filesystem;

class MemoryStore final : public SettingsStore {
 public:
  int getInt(const std::string& key) const override {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isString ? it->second.intValue : 0;
  }
  std::string getString(const std::string& key) const override {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isString ? it->second.stringValue : std::string();
  }
  bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void setInt(const std::string& key, int value) override { values_[key] = Entry{key, false, value, {}}; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = Entry{key, true, 0, value};
  }
  void deleteKey(const std::string& key) override { values_.erase(key); }
  std::vector<Entry> entries() const override {
    std::vector<Entry> out;
    for (auto& [k, v] : values_) out.push_back(v);
    return out;
  }

 private:
  std::map<std::string, Entry> values_;
};

// One prepared statement, reset after every use so it holds no read lock.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { finalize(); }

  int prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr); }
  sqlite3_stmt* get() const { return stmt_; }
  void finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

struct Reset {
  sqlite3_stmt* stmt;
  ~Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// A value column without a declared type has no affinity, so each value keeps
// the type it was bound with: INTEGER for ints, TEXT for strings.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

class SqliteStore final : public SettingsStore {
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  ~SqliteStore() override { close(); }

  // Opens the file and checks that it is a sound store of ours. On failure the
  // connection is closed and the result code and message are kept.
  bool open() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 1000);
      rc = exec("PRAGMA journal_mode=WAL");
    }
    // With WAL, NORMAL keeps every commit through a crash or kill of the game;
    // only a power cut can take back the last ones. FULL would fsync on every
    // write, 4 to 6 ms each here: a visible hitch for each coin picked up.
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = quickCheck();
    if (rc == SQLITE_OK) rc = exec(kSchema);
    if (rc == SQLITE_OK) rc = get_.prepare(db_, "SELECT value FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK) rc = set_.prepare(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    if (rc == SQLITE_OK) rc = delete_.prepare(db_, "DELETE FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK) rc = all_.prepare(db_, "SELECT key, value FROM prefs ORDER BY key");
    if (rc != SQLITE_OK) {
      failCode_ = rc;
      if (failMessage_.empty()) failMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      close();
      return false;
    }
    return true;
  }

  // Another process holding the file is no sign of damage.
  bool failedBecauseBusy() const {
    const int primary = failCode_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }
  const std::string& failMessage() const { return failMessage_; }

  int getInt(const std::string& key) const override {
    sqlite3_stmt* s = get_.get();
    Reset reset{s};
    if (!bindKey(s, key)) return 0;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return 0;
      const sqlite3_int64 v = sqlite3_column_int64(s, 0);
      return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
    }
    if (rc != SQLITE_DONE) logFailure("read", key);
    return 0;
  }

  std::string getString(const std::string& key) const override {
    sqlite3_stmt* s = get_.get();
    Reset reset{s};
    if (!bindKey(s, key)) return {};
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) return {};
      return columnText(s, 0);
    }
    if (rc != SQLITE_DONE) logFailure("read", key);
    return {};
  }

  bool hasKey(const std::string& key) const override {
    sqlite3_stmt* s = get_.get();
    Reset reset{s};
    if (!bindKey(s, key)) return false;
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logFailure("read", key);
    return rc == SQLITE_ROW;
  }

  void setInt(const std::string& key, int value) override {
    sqlite3_stmt* s = set_.get();
    Reset reset{s};
    if (bindKey(s, key) && sqlite3_bind_int64(s, 2, value) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE) return;
    writeFailed(key);
  }

  void setString(const std::string& key, const std::string& value) override {
    sqlite3_stmt* s = set_.get();
    Reset reset{s};
    if (bindKey(s, key) && sqlite3_bind_text64(s, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_DONE)
      return;
    writeFailed(key);
  }

  void deleteKey(const std::string& key) override {
    sqlite3_stmt* s = delete_.get();
    Reset reset{s};
    if (bindKey(s, key) && sqlite3_step(s) == SQLITE_DONE) return;
    writeFailed(key);
  }

  std::vector<Entry> entries() const override {
    std::vector<Entry> out;
    sqlite3_stmt* s = all_.get();
    Reset reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Entry e;
      e.key = columnText(s, 0);
      if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        e.intValue = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
      } else {
        e.isString = true;
        e.stringValue = columnText(s, 1);
      }
      out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) logFailure("list", "");
    return out;
  }

  bool persistent() const override { return true; }
  std::string location() const override { return path_; }
  int failedWrites() const override { return failedWrites_; }

 private:
  int exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && message) failMessage_ = message;
    sqlite3_free(message);
    return rc;
  }

  int quickCheck() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        std::string verdict = columnText(s, 0);
        rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        // The check lists every problem; the first one, on one line, is enough for the log.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (rc != SQLITE_OK) failMessage_ = "integrity check failed: " + verdict.substr(0, 200);
      }
    }
    sqlite3_finalize(s);
    return rc;
  }

  static std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(s, column))) : std::string();
  }

  static bool bindKey(sqlite3_stmt* s, const std::string& key) {
    return sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  }

  void logFailure(const char* what, const std::string& key) const {
    std::string line = std::string("settings: could not ") + what;
    if (!key.empty()) line += " \"" + key + "\"";
    line += " in " + path_ + ": " + sqlite3_errmsg(db_);
    log::error(line);
  }

  void writeFailed(const std::string& key) {
    ++failedWrites_;
    logFailure("store", key);
  }

  void close() {
    for (Statement* s : {&get_, &set_, &delete_, &all_}) s->finalize();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement get_, set_, delete_, all_;
  int failedWrites_ = 0;
  int failCode_ = SQLITE_OK;
  std::string failMessage_;
};

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the store file to a name no earlier copy holds. A log file that
// closing could not fold back in goes with it, so the copy keeps its last
// writes and the fresh store does not start next to it.
bool moveAside(const std::string& path, std::string& aside, std::string& reason) {
  const std::string base = path + ".damaged-" + timestamp();
  std::error_code ec;
  aside = base;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) || fs::exists(aside + "-wal", ec); ++n)
    aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sideEc;
    if (fs::exists(fs::symlink_status(path + suffix, sideEc))) fs::rename(path + suffix, aside + suffix, sideEc);
  }
  return true;
}

std::unique_ptr<SettingsStore>& current() {
  static std::unique_ptr<SettingsStore> s = SettingsStore::inMemory();
  return s;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<SettingsStore> SettingsStore::openFile(const std::string& dataDir) {
  const std::string path = (fs::path(dataDir) / "settings.db").string();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log::error("settings: cannot create the data folder " + dataDir + " (" + ec.message() +
               "); settings are kept in memory for this run");
    return inMemory();
  }

  auto store = std::make_unique<SqliteStore>(path);
  if (store->open()) return store;
  if (store->failedBecauseBusy()) {
    log::error("settings: " + path + " is in use by another process (" + store->failMessage() +
               "); settings are kept in memory for this run");
    return inMemory();
  }

  const std::string problem = store->failMessage();
  std::string aside, reason;
  if (!moveAside(path, aside, reason)) {
    log::error("settings: " + path + " is damaged or unreadable (" + problem + ") and could not be moved aside (" +
               reason + "); settings are kept in memory for this run");
    return inMemory();
  }
  log::error("settings: " + path + " is damaged or unreadable (" + problem + "); moved it to " + aside +
             " and started a fresh store");
  store = std::make_unique<SqliteStore>(path);
  if (store->open()) return store;
  log::error("settings: cannot create a fresh store at " + path + " (" + store->failMessage() +
             "); settings are kept in memory for this run");
  return inMemory();
}

SettingsStore& prefs() { return *current(); }
void setPrefs(std::unique_ptr<SettingsStore> store) { current() = std::move(store); }

}  // namespace yw
