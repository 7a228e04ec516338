#include "engine/core/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace yw {
namespace {

namespace fs = std::filesystem;
using Entry = SettingsStore::Entry;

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
// A store this large is not ours; a copy in memory is not made of it.
constexpr std::uintmax_t kMaxCopyBytes = 64u << 20;

// Why SQLite could not do something: its result code, the OS error behind it
// and its message.
struct Failure {
  int code = SQLITE_OK;
  int osError = 0;
  std::string message;

  // Only these mean the bytes themselves are bad; everything else (full disk,
  // I/O errors, permissions, locks) says nothing about the file.
  bool damage() const {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
  bool busy() const {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }
  // For the player: what is wrong, then SQLite's own words.
  std::string describe() const {
    std::string why;
    const int primary = code & 0xff;
    if (osError == ENOSPC || primary == SQLITE_FULL)
      why = "the disk is full";
    else if (osError == EFBIG)
      why = "the file-size limit is reached";
    else if (osError == EROFS)
      why = "the data folder is on a read-only file system";
    else if (osError == EACCES || osError == EPERM || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
             primary == SQLITE_AUTH)
      why = "the settings file or its folder is read-only or not ours";
    else if (busy())
      why = "the file is in use by another process";
    else if (primary == SQLITE_IOERR)
      why = "the disk reported an I/O error";
    else
      why = "the file cannot be written";
    std::string detail = message;
    if (osError != 0 && osError != ENOSPC && osError != EROFS) detail += std::string(": ") + std::strerror(osError);
    return detail.empty() ? why : why + " (" + detail + ")";
  }
};

// One connection to the store file, or to a copy of it in memory, with its
// statements. Reads only unless opened as Write.
class Connection {
 public:
  enum class Mode { Write, Read, Copy };

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }

  // Opens and checks that the store is sound. False with `failure` set
  // otherwise; nothing on disk is changed by a failed open beyond what SQLite
  // itself creates (its -wal and -shm files).
  bool open(const std::string& path, Mode mode, int busyMs, Failure& failure) {
    int rc = SQLITE_OK;
    if (mode == Mode::Copy) {
      rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
      if (rc == SQLITE_OK) rc = loadCopy(path);
    } else {
      const int flags = mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
      rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    }
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, busyMs);
    }
    // A file opened for writing may still be read-only underneath; SQLite
    // then opens it read-only without saying so.
    if (rc == SQLITE_OK && mode == Mode::Write && sqlite3_db_readonly(db_, "main") == 1) {
      rc = SQLITE_READONLY;
      ownMessage_ = "opened read-only";
      if (::access(path.c_str(), W_OK) != 0) ownErrno_ = errno;
    }
    if (rc == SQLITE_OK && mode == Mode::Write) rc = exec("PRAGMA journal_mode=WAL");
    // With WAL, NORMAL keeps every commit through a crash or kill of the game;
    // only a power cut can take back the last ones. FULL would fsync on every
    // write, 4 to 6 ms each here: a visible hitch for each coin picked up.
    if (rc == SQLITE_OK && mode == Mode::Write) rc = exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = quickCheck();
    if (rc == SQLITE_OK && mode != Mode::Read) rc = exec(kSchema);
    if (rc == SQLITE_OK) rc = get_.prepare(db_, "SELECT value FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK) rc = all_.prepare(db_, "SELECT key, value FROM prefs ORDER BY key");
    if (rc == SQLITE_OK && mode == Mode::Write) {
      rc = set_.prepare(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
      if (rc == SQLITE_OK) rc = delete_.prepare(db_, "DELETE FROM prefs WHERE key = ?1");
      if (rc == SQLITE_OK) rc = begin_.prepare(db_, "BEGIN IMMEDIATE");
      if (rc == SQLITE_OK) rc = commit_.prepare(db_, "COMMIT");
    }
    if (rc != SQLITE_OK) {
      failure = failed(rc);
      close();
      return false;
    }
    return true;
  }

  // The stored value for key (out.key is left alone: reads of ints allocate
  // nothing); false when absent or unreadable (logged).
  bool read(const std::string& key, Entry& out) const {
    sqlite3_stmt* s = get_.get();
    Reset reset{s};
    if (!bindKey(s, key)) return false;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      valueFrom(s, 0, out);
      return true;
    }
    if (rc != SQLITE_DONE) logReadFailure(key);
    return false;
  }

  std::vector<Entry> all() const {
    std::vector<Entry> out;
    sqlite3_stmt* s = all_.get();
    Reset reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Entry e;
      e.key = columnText(s, 0);
      valueFrom(s, 1, e);
      out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) logReadFailure("");
    return out;
  }

  // Writes every change (an absent value deletes its key) in one transaction:
  // all of them reach the file or none does.
  bool write(const std::map<std::string, std::optional<Entry>>& changes, Failure& failure) {
    int rc = step(begin_.get());
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
      const std::string& key = it->first;
      const std::optional<Entry>& e = it->second;
      sqlite3_stmt* s = e ? set_.get() : delete_.get();
      Reset reset{s};
      rc = bindKey(s, key) ? SQLITE_OK : SQLITE_MISUSE;
      if (rc == SQLITE_OK && e)
        rc = e->isString ? sqlite3_bind_text64(s, 2, e->stringValue.data(), e->stringValue.size(), SQLITE_STATIC,
                                               SQLITE_UTF8)
                         : sqlite3_bind_int64(s, 2, e->intValue);
      if (rc == SQLITE_OK) rc = step(s);
    }
    if (rc == SQLITE_OK) rc = step(commit_.get());
    if (rc == SQLITE_OK) return true;
    failure = failed(rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  const std::string& path() const { return path_; }

 private:
  // Reads the file's bytes into an in-memory database, for when SQLite cannot
  // open the file itself. What the -wal file holds is not in the copy.
  int loadCopy(const std::string& path) {
    path_ = path;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return SQLITE_OK;  // nothing stored yet: an empty store
    if (size > kMaxCopyBytes) return SQLITE_TOOBIG;
    std::ifstream file(path, std::ios::binary);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes) return SQLITE_NOMEM;
    if (!file.read(reinterpret_cast<char*>(bytes), std::streamsize(size))) {
      sqlite3_free(bytes);
      return SQLITE_IOERR_READ;
    }
    // A WAL-mode header would make SQLite look for a log the copy has not got.
    if (size > 19 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    return sqlite3_deserialize(db_, "main", bytes, sqlite3_int64(size), sqlite3_int64(size),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  }

  Failure failed(int rc) const {
    Failure f;
    f.code = rc;
    if (db_) {
      f.osError = sqlite3_system_errno(db_);
      f.message = sqlite3_errmsg(db_);
    } else {
      f.message = sqlite3_errstr(rc);
    }
    if (!ownMessage_.empty()) f.message = ownMessage_;
    if (ownErrno_ != 0) f.osError = ownErrno_;
    return f;
  }

  static int step(sqlite3_stmt* s) {
    Reset reset{s};
    const int rc = sqlite3_step(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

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
        if (rc != SQLITE_OK) ownMessage_ = "integrity check failed: " + verdict.substr(0, 200);
      }
    }
    sqlite3_finalize(s);
    return rc;
  }

  static void valueFrom(sqlite3_stmt* s, int column, Entry& e) {
    e.isString = sqlite3_column_type(s, column) != SQLITE_INTEGER;
    if (!e.isString) {
      const sqlite3_int64 v = sqlite3_column_int64(s, column);
      e.intValue = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
    } else {
      e.stringValue = columnText(s, column);
    }
  }

  static std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(s, column))) : std::string();
  }

  static bool bindKey(sqlite3_stmt* s, const std::string& key) {
    return sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  }

  void logReadFailure(const std::string& key) const {
    std::string line = "settings: could not read";
    if (!key.empty()) line += " \"" + key + "\"";
    line += std::string(": ") + sqlite3_errmsg(db_);
    log::error(line);
  }

  void close() {
    for (Statement* s : {&get_, &all_, &set_, &delete_, &begin_, &commit_}) s->finalize();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement get_, all_, set_, delete_, begin_, commit_;
  std::string ownMessage_;
  int ownErrno_ = 0;
};

// The store over settings.db. Writes go to the file when they can; those that
// cannot are kept here, shown to every read, and carried by the next write
// that gets through.
class FileStore final : public SettingsStore {
 public:
  FileStore(std::string path, std::unique_ptr<Connection> db, bool writable, std::string problem)
      : path_(std::move(path)), db_(std::move(db)), writable_(writable), problem_(std::move(problem)) {}

  int getInt(const std::string& key) const override {
    Entry e;
    return find(key, e) && !e.isString ? e.intValue : 0;
  }
  std::string getString(const std::string& key) const override {
    Entry e;
    return find(key, e) && e.isString ? std::move(e.stringValue) : std::string();
  }
  bool hasKey(const std::string& key) const override {
    Entry e;
    return find(key, e);
  }
  void setInt(const std::string& key, int value) override { change(key, Entry{key, false, value, {}}); }
  void setString(const std::string& key, const std::string& value) override {
    change(key, Entry{key, true, 0, value});
  }
  void deleteKey(const std::string& key) override { change(key, std::nullopt); }

  std::vector<Entry> entries() const override {
    std::vector<Entry> stored = db_->all();
    if (unsaved_.empty()) return stored;
    std::map<std::string, Entry> merged;
    for (auto& e : stored) merged.emplace(e.key, std::move(e));
    for (const auto& [key, value] : unsaved_) {
      if (value)
        merged[key] = *value;
      else
        merged.erase(key);
    }
    std::vector<Entry> out;
    out.reserve(merged.size());
    for (auto& [key, e] : merged) out.push_back(std::move(e));
    return out;
  }

  bool persistent() const override { return true; }
  std::string location() const override { return path_; }
  int failedWrites() const override { return failedWrites_; }
  const std::string& saveProblem() const override { return problem_; }

 private:
  bool find(const std::string& key, Entry& out) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
      if (!it->second) return false;
      out = *it->second;
      return true;
    }
    return db_->read(key, out);
  }

  void change(const std::string& key, std::optional<Entry> value) {
    unsaved_[key] = std::move(value);
    Failure failure;
    if (!writable_) reopenForWriting(failure);
    if (writable_ && db_->write(unsaved_, failure)) {
      unsaved_.clear();
      if (!problem_.empty()) {
        log::info("settings: progress is saved again in " + path_);
        problem_.clear();
      }
      return;
    }
    ++failedWrites_;
    if (problem_.empty()) {
      problem_ = "progress cannot be saved: " + failure.describe();
      log::warning("settings: " + path_ + ": " + problem_ + "; kept for this run, and each new change tries again");
    }
  }

  // Never waits for another process and never moves anything: the file as it
  // is, opened for writing, or nothing.
  void reopenForWriting(Failure& failure) {
    auto db = std::make_unique<Connection>();
    if (!db->open(path_, Connection::Mode::Write, 0, failure)) return;
    db_ = std::move(db);
    writable_ = true;
  }

  std::string path_;
  std::unique_ptr<Connection> db_;  // never null
  bool writable_;
  std::map<std::string, std::optional<Entry>> unsaved_;  // an absent value: deleted
  std::string problem_;
  int failedWrites_ = 0;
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

const std::string& SettingsStore::saveProblem() const {
  static const std::string none;
  return none;
}

std::unique_ptr<SettingsStore> SettingsStore::openFile(const std::string& dataDir) {
  const std::string path = (fs::path(dataDir) / "settings.db").string();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log::error("settings: cannot create the data folder " + dataDir + " (" + ec.message() +
               "); settings are kept in memory for this run");
    return inMemory();
  }

  Failure failure;
  auto db = std::make_unique<Connection>();
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failure.code = SQLITE_NOTADB;
    failure.message = "not a file";
  } else if (db->open(path, Connection::Mode::Write, 1000, failure)) {
    return std::make_unique<FileStore>(path, std::move(db), true, "");
  }

  if (failure.damage()) {
    std::string aside, reason;
    if (!moveAside(path, aside, reason)) {
      log::error("settings: " + path + " is damaged (" + failure.message + ") and could not be moved aside (" +
                 reason + "); settings are kept in memory for this run");
      return inMemory();
    }
    log::error("settings: " + path + " is damaged (" + failure.message + "); moved it to " + aside +
               " and started a fresh store");
    db = std::make_unique<Connection>();
    if (db->open(path, Connection::Mode::Write, 1000, failure))
      return std::make_unique<FileStore>(path, std::move(db), true, "");
  }

  // The file is not known to be bad: read what it holds, change nothing.
  const std::string problem = "progress cannot be saved: " + failure.describe();
  Failure readFailure;
  db = std::make_unique<Connection>();
  if (!db->open(path, Connection::Mode::Read, 0, readFailure)) {
    db = std::make_unique<Connection>();
    if (!db->open(path, Connection::Mode::Copy, 0, readFailure)) {
      log::error("settings: cannot read " + path + " either (" + readFailure.describe() + "); starting empty");
      db = std::make_unique<Connection>();
      db->open("", Connection::Mode::Copy, 0, readFailure);
    }
  }
  log::warning("settings: " + path + ": " + problem + "; stored values are used, and each change tries again");
  return std::make_unique<FileStore>(path, std::move(db), false, problem);
}

SettingsStore& prefs() { return *current(); }
void setPrefs(std::unique_ptr<SettingsStore> store) { current() = std::move(store); }

}  // namespace yw
