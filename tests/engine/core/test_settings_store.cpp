/*
 * Checks that the settings store keeps what it is given, first with one contract run on both the
 * memory and the SQLite backend, then with trouble on disk. The file tests follow one path: fill a
 * store, close it, cause damage, a lock or a fault, open it again, and look at the values, the
 * folder, the log and the failure count. Damage moves the file aside and starts afresh, while
 * other faults leave the file alone and keep changes in memory. Tests that need a killed, locking
 * or limited process fork a child, which reports through a pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "tests/engine/core/fault_vfs.h"
#include "tests/temp_dir.h"

using yw::LogCapture;
using yw::SettingsStore;
using yw::test::FaultVfs;
using yw::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact, as damaged files are compared whole. A file that can't be
// opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Both backends keep the same contract; the file one must also keep it across
// a reopen.
struct Backend {
  const char* name;
  // True if values must survive closing the store and opening it again.
  bool reopens;
};

class SettingsStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  // Each call on the file backend opens the same folder, so a second call finds what the first
  // store saved. In memory each call gives a new, empty store.
  std::unique_ptr<SettingsStore> open() {
    return GetParam().reopens ? SettingsStore::openFile(dir.str()) : SettingsStore::inMemory();
  }
  // The file store is closed and opened again; the memory store is kept.
  void reopen(std::unique_ptr<SettingsStore>& store) {
    if (!GetParam().reopens) return;
    // The old store is closed before the new one opens; assigning directly would have both open on
    // one file for a moment.
    store.reset();
    store = open();
  }
  // Belongs to the fixture, so it outlives the stores held in the test bodies.
  TempDir dir;
};

// The names from the list become part of the test names, so a failure shows which backend broke
// the contract.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreContract,
                         ::testing::Values(Backend{"memory", false}, Backend{"sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SettingsStoreContract, AbsentKeysReadDefaultsAndReadingCreatesNothing) {
  auto store = open();
  EXPECT_EQ(store->getInt("GameMode"), 0);
  EXPECT_EQ(store->getString("GameId"), "");
  EXPECT_FALSE(store->hasKey("GameMode"));
  // The reads above must not have stored their defaults; after a reopen any such entry would show
  // up here.
  reopen(store);
  EXPECT_TRUE(store->entries().empty());
}

TEST_P(SettingsStoreContract, ValuesRoundTripWhateverTheirText) {
  struct IntCase {
    std::string key;
    int value;
  };
  // The texts try what a store could mangle: SQL inside a key, an empty key, a key outside ASCII
  // and one with a zero byte. That last one needs its length of 7 given, or the string would end
  // at "nul".
  const IntCase ints[] = {
      {"CurrentLevel", 7},
      {"zero", 0},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"k'); DROP TABLE prefs; --", -3},
      {"", 11},
      {std::string("nul\0key", 7), 12},
      {"ключ", 13},
  };
  struct StringCase {
    std::string key;
    std::string value;
  };
  // As with the keys, the value with a zero byte is built with its length, 3, so that the part
  // after the zero byte is tested too.
  const StringCase strings[] = {
      {"GameId", "yardworks"},
      {"empty", ""},
      {"quote", "it's \"quoted\"; DELETE FROM prefs; --"},
      {"nul", std::string("a\0b", 3)},
      {"utf8", "Grüße 🚜"},
      {"long", std::string(100000, 'x')},
  };
  auto store = open();
  for (const auto& c : ints) store->setInt(c.key, c.value);
  for (const auto& c : strings) store->setString(c.key, c.value);
  reopen(store);
  for (const auto& c : ints) {
    EXPECT_TRUE(store->hasKey(c.key)) << c.key;
    EXPECT_EQ(store->getInt(c.key), c.value) << c.key;
  }
  for (const auto& c : strings) {
    EXPECT_TRUE(store->hasKey(c.key)) << c.key;
    EXPECT_EQ(store->getString(c.key), c.value) << c.key;
  }
  // The count also catches keys that ran together: 8 integers and 6 strings make 14, but if
  // "nul\0key" were cut at its zero byte it would share an entry with "nul" and leave 13.
  EXPECT_EQ(store->entries().size(), std::size(ints) + std::size(strings));
}

TEST_P(SettingsStoreContract, AKeyHoldsOneTypeAndTheLastSetWins) {
  auto store = open();
  store->setString("a", "12");
  EXPECT_EQ(store->getInt("a"), 0);  // a numeric string is still a string
  store->setInt("b", 5);
  EXPECT_EQ(store->getString("b"), "");
  // Both keys change type here. The new value must replace the old one, so that afterwards a read
  // as the old type gives the default and not a stale value.
  store->setInt("a", 3);
  store->setString("b", "five");
  store->setInt("c", 1);
  store->setInt("c", 2);
  reopen(store);
  EXPECT_EQ(store->getInt("a"), 3);
  EXPECT_EQ(store->getString("a"), "");
  EXPECT_EQ(store->getString("b"), "five");
  EXPECT_EQ(store->getInt("b"), 0);
  EXPECT_EQ(store->getInt("c"), 2);
}

TEST_P(SettingsStoreContract, DeleteRemovesOnlyThatKey) {
  auto store = open();
  store->setInt("a", 1);
  store->setInt("b", 2);
  store->deleteKey("a");
  // Deleting a key that was never set must do nothing.
  store->deleteKey("never-set");
  reopen(store);
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getInt("a"), 0);
  EXPECT_EQ(store->getInt("b"), 2);
}

TEST_P(SettingsStoreContract, EntriesAreSortedWithTheirTypes) {
  auto store = open();
  store->setString("b", "x");
  store->setInt("c", 3);
  store->setInt("a", 1);
  // The order is by key, whatever the order of the calls or the type: set as b, c, a and listed as
  // a, b, c.
  const auto entries = store->entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_FALSE(entries[0].isString);
  EXPECT_EQ(entries[0].intValue, 1);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_TRUE(entries[1].isString);
  EXPECT_EQ(entries[1].stringValue, "x");
  EXPECT_EQ(entries[2].key, "c");
}

TEST(SettingsStoreFile, CreatesTheDataFolderAndKeepsItsLogInWalMode) {
  TempDir dir;
  const fs::path data = dir.path / "nested" / "data";
  auto store = SettingsStore::openFile(data.string());
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->location(), (data / "settings.db").string());
  store->setInt("x", 1);
  EXPECT_TRUE(fs::exists(data / "settings.db"));
  // Looked for while the store is open, since SQLite normally removes the -wal file when the last
  // connection closes cleanly.
  EXPECT_TRUE(fs::exists(data / "settings.db-wal"));
  EXPECT_EQ(store->failedWrites(), 0);
}

// The child writes, tells the parent, and is killed with SIGKILL before it can
// close anything; the parent must then read the write.
TEST(SettingsStoreFile, AWriteSurvivesSigkillRightAfterIt) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> before;  // done and closed normally first
    std::function<void(SettingsStore&)> write;   // done in the killed child
    std::function<void(SettingsStore&)> check;
  };
  const Case cases[] = {
      {"new integer", [](SettingsStore&) {}, [](SettingsStore& s) { s.setInt("CurrentLevel", 5); },
       [](SettingsStore& s) { EXPECT_EQ(s.getInt("CurrentLevel"), 5); }},
      {"overwrite", [](SettingsStore& s) { s.setInt("coinsreward", 10); },
       [](SettingsStore& s) { s.setInt("coinsreward", 510); },
       [](SettingsStore& s) { EXPECT_EQ(s.getInt("coinsreward"), 510); }},
      {"string", [](SettingsStore&) {}, [](SettingsStore& s) { s.setString("GameId", "g1"); },
       [](SettingsStore& s) { EXPECT_EQ(s.getString("GameId"), "g1"); }},
      {"delete", [](SettingsStore& s) { s.setInt("ConsentAd", 1); }, [](SettingsStore& s) { s.deleteKey("ConsentAd"); },
       [](SettingsStore& s) { EXPECT_FALSE(s.hasKey("ConsentAd")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The temporary store lives until the end of this statement, so it is closed before the fork
    // and the child inherits no open SQLite connection, which must not be carried across a fork.
    c.before(*SettingsStore::openFile(dir.str()));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      auto store = SettingsStore::openFile(dir.str());
      c.write(*store);
      // Sent only after the write call has returned, so the parent can't kill the child too early.
      // The byte also tells whether the store counted a failure.
      const char done = store->failedWrites() == 0 ? 'y' : 'n';
      (void)!write(pipeFds[1], &done, 1);
      // The child must never return from here: leaving the scope would close the store properly,
      // and the test would no longer show what a sudden death leaves behind.
      for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes the read below return 0
    // instead of blocking for good.
    close(pipeFds[1]);
    char done = 0;
    ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
    close(pipeFds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Confirms that the child was ended by a signal and did not exit by itself, which could have
    // closed the store.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(done, 'y');
    // A new store in this process, so the value can only come from the disk.
    c.check(*SettingsStore::openFile(dir.str()));
  }
}

TEST(SettingsStoreFile, ADamagedFileIsMovedAsideAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& db)> damage;
  };
  const Case cases[] = {
      {"text", [](const fs::path& db) { std::ofstream(db) << "not a database at all, just some text\n"; }},
      {"corrupt after a valid header",
       [](const fs::path& db) {
         // The 16 bytes that open every SQLite file, then 4080 bytes of filler, 4096 in all. The
         // file passes a look at its first bytes and fails only when more of it is read.
         std::ofstream f(db, std::ios::binary);
         f << std::string("SQLite format 3\0", 16) << std::string(4080, '\xee');
       }},
      {"truncated store",
       [](const fs::path& db) {
         {
           // The inner scope closes the store before the file is cut, so the values have moved
           // from the -wal file into the database.
           auto s = SettingsStore::openFile(db.parent_path().string());
           // 400 values of 200 bytes are 80,000 bytes, so the database spans many pages and the
           // cut takes away real content.
           for (int i = 0; i < 400; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
         }
         // The extra 100 bytes make the file end inside a page and not on a page boundary.
         fs::resize_file(db, fs::file_size(db) / 2 + 100);
       }},
      {"a folder in its place", [](const fs::path& db) { fs::create_directories(db / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path db = dir.path / "settings.db";
    c.damage(db);
    // Noted before the open, because afterwards a fresh database stands under this name.
    const bool wasFolder = fs::is_directory(db);
    const std::string before = wasFolder ? "" : readFile(db);

    LogCapture log;
    auto store = SettingsStore::openFile(dir.str());
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    store->setInt("CurrentLevel", 3);

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().starts_with("settings.db.damaged-")) aside.push_back(e.path());
    // Exactly one entry may carry the prefix, so the damaged file is moved once.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().size(), std::string("settings.db.damaged-YYYYmmdd-HHMMSS").size());
    if (wasFolder)
      EXPECT_TRUE(fs::exists(aside[0] / "inside"));
    else
      EXPECT_EQ(readFile(aside[0]), before);  // the old bytes are kept for recovery

    // One line for the whole event, naming the file and where it went, so the player's data can be
    // found again.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(db.string() + " is damaged ("), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

    // Close and reopen, to show that the fresh store really saves and that the second open finds
    // no damage in it.
    store.reset();
    EXPECT_EQ(SettingsStore::openFile(dir.str())->getInt("CurrentLevel"), 3);
  }
}

TEST(SettingsStoreFile, AnEmptyFileIsAFreshStoreAndNothingIsMoved) {
  TempDir dir;
  // SQLite takes a file of zero length for a new database, so this must not count as damage.
  dir.write("settings.db", "");
  LogCapture log;
  auto store = SettingsStore::openFile(dir.str());
  store->setInt("a", 1);
  EXPECT_TRUE(log.lines().empty());
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) files += e.path().filename().string().starts_with("settings.db.damaged");
  EXPECT_EQ(files, 0);
}

// The name of a moved file has a resolution of one second, so two moves in quick succession can
// want the same name. The second must not replace the first.
TEST(SettingsStoreFile, TwoDamagesInOneSecondKeepBothCopies) {
  TempDir dir;
  dir.write("settings.db", "first damaged copy");
  SettingsStore::openFile(dir.str()).reset();
  dir.write("settings.db", "second damaged copy");
  std::error_code ec;
  // Files left beside the first fresh store would belong to a database that has just been
  // overwritten. The error code keeps a missing file from throwing.
  fs::remove(dir.path / "settings.db-wal", ec);
  fs::remove(dir.path / "settings.db-shm", ec);
  SettingsStore::openFile(dir.str()).reset();
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().starts_with("settings.db.damaged-") && !e.path().string().ends_with("-wal") &&
        !e.path().string().ends_with("-shm"))
      kept.push_back(readFile(e.path()));
  // Directory order is not defined, so sort before comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damaged copy", "second damaged copy"}));
}

// Another process holding the file is not damage: nothing is moved, the game
// reads what is stored, and the file is intact for the next run.
TEST(SettingsStoreFile, AFileLockedByAnotherProcessIsLeftAlone) {
  TempDir dir;
  SettingsStore::openFile(dir.str())->setInt("CurrentLevel", 4);
  const fs::path db = dir.path / "settings.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The lock needs a second process: fcntl locks belong to a process, and its own locks never
  // stand in its way.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = ::open(db.c_str(), O_RDWR);
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // every byte, the lock bytes far past the end included
    // F_SETLK fails at once instead of waiting, so the child can always report.
    const char ok = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!write(pipeFds[1], &ok, 1);
    for (;;) pause();
  }
  char ok = 0;
  // Blocks until the child has tried to take the lock, so the store below can't open ahead of it.
  ASSERT_EQ(read(pipeFds[0], &ok, 1), 1);
  close(pipeFds[0]);
  close(pipeFds[1]);
  {
    LogCapture log;
    auto store = SettingsStore::openFile(dir.str());
    EXPECT_EQ(store->getInt("CurrentLevel"), 4);
    // The change can't reach the disk, but this run must still see it: the read gives 5 while one
    // failed write is counted.
    store->setInt("CurrentLevel", 5);
    EXPECT_EQ(store->getInt("CurrentLevel"), 5);
    EXPECT_EQ(store->failedWrites(), 1);
    EXPECT_NE(store->saveProblem().find("in use by another process"), std::string::npos) << store->saveProblem();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("progress cannot be saved"), std::string::npos) << log.lines()[0];
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Checked once the child is gone, so a failure here leaves no process behind.
  ASSERT_EQ(ok, 'y');
  for (const auto& e : fs::directory_iterator(dir.path))
    EXPECT_FALSE(e.path().filename().string().starts_with("settings.db.damaged")) << e.path();
  // Still 4, since the store holding the 5 was closed while the file was locked.
  EXPECT_EQ(SettingsStore::openFile(dir.str())->getInt("CurrentLevel"), 4);
}

TEST(SettingsStoreFile, AnUncreatableDataFolderFallsBackToMemory) {
  TempDir dir;
  const std::string blocker = dir.write("file", "a file where the folder should be");
  LogCapture log;
  // The path runs through a regular file, so no folder can be made there.
  auto store = SettingsStore::openFile(blocker + "/data");
  EXPECT_FALSE(store->persistent());
  store->setInt("a", 2);
  EXPECT_EQ(store->getInt("a"), 2);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("cannot create the data folder " + blocker + "/data"), std::string::npos);
}

// Sorted, so that two listings of the same folder compare equal whatever order the system returns.
std::vector<std::string> storeFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Faults that say nothing about the file: every stored value stays readable,
// nothing is moved or renamed, one warning says why, changes are seen by the
// run, and the first change after the fault clears saves them all.
TEST(SettingsStoreFile, FaultsThatAreNotDamageLoseNothing) {
  struct Case {
    const char* name;
    // Decides whether the fault is in place before openFile runs or only once the store is open.
    bool faultAtOpen;  // else the fault starts after a healthy open
    std::function<void(FaultVfs::Faults&)> inject;
    // Text that saveProblem() must contain, so each fault is reported by its own cause.
    const char* why;
  };
  const Case cases[] = {
      {"full disk: the -shm file cannot be created", true,
       [](FaultVfs::Faults& f) {
         f.shmCreateFails = true;
         f.writesFail = true;
       },
       "the disk is full"},
      {"I/O error opening the file", true, [](FaultVfs::Faults& f) { f.openMainError = SQLITE_IOERR; },
       "I/O error"},
      {"the -wal file belongs to another user", true, [](FaultVfs::Faults& f) { f.walOpenFails = true; },
       "not ours"},
      {"read-only medium", true, [](FaultVfs::Faults& f) { f.readOnlyMedia = true; }, "read-only"},
      {"a write fails in the middle of its transaction", false,
       [](FaultVfs::Faults& f) { f.writesBeforeFailure = 1; }, "the disk is full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      auto store = SettingsStore::openFile(dir.str());
      store->setInt("CurrentLevel", 7);
      store->setInt("coinsreward", 1234);
      store->setString("GameId", "yard");
      for (int i = 0; i < 50; ++i) store->setString("pad" + std::to_string(i), std::string(300, 'p'));
    }
    // Taken after the store was closed, so it shows the folder at rest. The listing at the end
    // must match it.
    const auto filesBefore = storeFiles(dir.path);

    // Declared before the store and so destroyed after it; the store must not outlive the file
    // layer it works through.
    FaultVfs vfs;
    LogCapture log;
    if (c.faultAtOpen) c.inject(vfs.faults);
    auto store = SettingsStore::openFile(dir.str());
    if (!c.faultAtOpen) c.inject(vfs.faults);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("CurrentLevel"), 7);
    EXPECT_EQ(store->getInt("coinsreward"), 1234);
    EXPECT_EQ(store->getString("GameId"), "yard");
    // 3 named entries and 50 pads.
    EXPECT_EQ(store->entries().size(), 53u);

    // Three changes, each one failing to save: the count of failures rises to 3, but the log gets
    // a single warning. Removing GameId takes the entries from 53 to 52.
    store->setInt("coinsreward", 1300);
    store->deleteKey("GameId");
    store->setInt("CurrentLevel", 8);
    EXPECT_EQ(store->getInt("coinsreward"), 1300);
    EXPECT_FALSE(store->hasKey("GameId"));
    EXPECT_EQ(store->entries().size(), 52u);
    EXPECT_EQ(store->failedWrites(), 3);
    EXPECT_NE(store->saveProblem().find(c.why), std::string::npos) << store->saveProblem();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("progress cannot be saved"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find("damaged"), std::string::npos) << log.lines()[0];

    vfs.faults = {};
    // This one change must carry the three earlier ones to disk with it. The failure count stays
    // at 3 as a record of the run, while the problem text is cleared.
    store->setInt("ManualLevel", 2);
    EXPECT_EQ(store->failedWrites(), 3);
    EXPECT_EQ(store->saveProblem(), "");
    store.reset();
    // Compared after closing, when SQLite's side files are gone again. A renamed or leftover file
    // would show here.
    EXPECT_EQ(storeFiles(dir.path), filesBefore);

    auto reopened = SettingsStore::openFile(dir.str());
    EXPECT_EQ(reopened->getInt("CurrentLevel"), 8);
    EXPECT_EQ(reopened->getInt("coinsreward"), 1300);
    EXPECT_EQ(reopened->getInt("ManualLevel"), 2);
    EXPECT_FALSE(reopened->hasKey("GameId"));
    EXPECT_EQ(reopened->getString("pad49"), std::string(300, 'p'));
  }
}

// A file-size limit must not kill the game: the write fails and says so.
TEST(SettingsStoreFile, AFileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
  TempDir dir;
  SettingsStore::openFile(dir.str())->setInt("CurrentLevel", 6);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Past the limit the kernel sends SIGXFSZ, which ends a process by default. Once it is
    // ignored, the write returns an error that the store can handle.
    yw::platform::ignoreFileSizeSignal();
    // Set in the child only, as the limit holds for the whole process. At 64 KiB it leaves room
    // for the small store but not for the 256 KiB string.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto store = SettingsStore::openFile(dir.str());
    store->setString("big", std::string(256 * 1024, 'b'));
    // The first byte says that exactly one write failed, the second that the older value could
    // still be read after it.
    const char result[2] = {store->failedWrites() == 1 ? 'y' : 'n', store->getInt("CurrentLevel") == 6 ? 'y' : 'n'};
    (void)!write(pipeFds[1], result, 2);
    // Ends the child without running destructors or going on with the parent's tests.
    _exit(0);
  }
  close(pipeFds[1]);
  // Zeroed, so a child that died without reporting can't look like a 'y'.
  char result[2] = {};
  EXPECT_EQ(read(pipeFds[0], result, 2), 2);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(result[0], 'y');
  EXPECT_EQ(result[1], 'y');
  EXPECT_EQ(SettingsStore::openFile(dir.str())->getInt("CurrentLevel"), 6);
}

}  // namespace
