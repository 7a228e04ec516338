/*
 * Stands between SQLite and the system VFS: opening a file checks the faults, then opens the real
 * file in memory right behind the wrapper's own record and hands SQLite a table of forwarding
 * methods. Only writes and shared-memory mapping look at the faults again after that; the other
 * file methods go straight through. Each injected failure also leaves an errno for SQLite to ask
 * for. Create it before opening a connection and close every connection before it goes, since open
 * files point back to it.
 */
#pragma once
// An SQLite VFS over the system one that fails the way a full disk, a failing
// disk or a read-only medium does. It is the default VFS while alive, so code
// under test opens its files through it unchanged. Faults can be switched at
// any time; a cleared fault means a freed disk.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace yw::test {

class FaultVfs {
 public:
  struct Faults {
    bool shmCreateFails = false;   // a -shm file cannot be created: full disk
    bool writesFail = false;       // every write finds the disk full
    // The count is shared by all files opened through this VFS, so database, journal and -wal
    // writes all use it up.
    int writesBeforeFailure = -1;  // >= 0: that many writes succeed, then writes fail
    int openMainError = 0;         // opening the database file fails with this code
    bool walOpenFails = false;     // the -wal file cannot be opened: another user's
    bool readOnlyMedia = false;    // files open read-only; nothing can be created
  };
  Faults faults;

  FaultVfs() {
    // Looked up before registering, while the system VFS is still the default.
    real_ = sqlite3_vfs_find(nullptr);
    // Starting from a copy keeps the system's functions for everything not replaced below.
    vfs_ = *real_;
    vfs_.zName = "yw_fault";
    vfs_.pAppData = this;
    // SQLite allocates this many bytes per open file, so one block holds the wrapper's File and
    // the real file after it.
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &FaultVfs::open;
    vfs_.xDelete = &FaultVfs::remove;
    vfs_.xGetLastError = &FaultVfs::lastError;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    // Unregistering removes the default, so the system VFS is registered again as default for
    // whatever opens next.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite holds the address of vfs_, and pAppData points at this object; a copy would still lead
  // back to the original.
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, which is cast straight to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
    FaultVfs* owner;
    std::string shmName;
  };

  static FaultVfs* of(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
  static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  // Returns the code it is given, so a caller can record the errno and fail in one statement.
  int fail(int code, int osError) {
    lastErrno_ = osError;
    return code;
  }

  // Uses up one allowed write per call. Starting at 2, two calls return false and the third
  // returns true; the count then stays at 0, so writes go on failing until it is changed.
  bool writeFails() {
    if (faults.writesFail) return true;
    if (faults.writesBeforeFailure < 0) return false;
    if (faults.writesBeforeFailure == 0) return true;
    --faults.writesBeforeFailure;
    return false;
  }

  static int open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs* self = of(v);
    File* f = of(file);
    // Null methods tell SQLite there is nothing to close, so this comes before any early return.
    f->base.pMethods = nullptr;
    if ((flags & SQLITE_OPEN_MAIN_DB) && self->faults.openMainError) return self->fail(self->faults.openMainError, EIO);
    if ((flags & SQLITE_OPEN_WAL) && self->faults.walOpenFails) return self->fail(SQLITE_CANTOPEN, EACCES);
    // An existing file is opened read-only instead, as a real read-only medium would allow. A
    // missing or nameless file would have to be created, so it is refused.
    if (self->faults.readOnlyMedia && (flags & SQLITE_OPEN_READWRITE)) {
      if (!name || access(name, F_OK) != 0) return self->fail(SQLITE_CANTOPEN, EROFS);
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Passes real_ and not v, because the system VFS expects its own pAppData, which the copy has
    // replaced.
    const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) return rc;
    f->owner = self;
    // The block from SQLite is raw memory, so the string needs placement new, and xClose destroys
    // it by hand. For "a.db" it holds "a.db-shm"; a nameless temporary file gets an empty string.
    new (&f->shmName) std::string(name ? std::string(name) + "-shm" : std::string());
    // One table serves all files and lives until the program ends, so no open file can outlast it.
    static const sqlite3_io_methods methods = makeMethods();
    f->base.pMethods = &methods;
    return rc;
  }

  static int remove(sqlite3_vfs* v, const char* name, int syncDir) {
    FaultVfs* self = of(v);
    if (self->faults.readOnlyMedia) return self->fail(SQLITE_IOERR_DELETE, EROFS);
    return self->real_->xDelete(self->real_, name, syncDir);
  }

  // Reports the errno of the latest injected fault, 0 before the first. Errors from the system VFS
  // don't pass through fail() and leave it unchanged.
  static int lastError(sqlite3_vfs* v, int, char*) { return of(v)->lastErrno_; }

  static sqlite3_io_methods makeMethods() {
    sqlite3_io_methods m{};
    // Version 3 tells SQLite that the shared-memory and fetch methods are there, so the real
    // file's table must have them too.
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* file) {
      File* f = of(file);
      const int rc = f->real->pMethods->xClose(f->real);
      // Only the string is destroyed; the memory itself belongs to SQLite.
      f->shmName.~basic_string();
      return rc;
    };
    m.xRead = [](sqlite3_file* file, void* buf, int n, sqlite3_int64 at) {
      return of(file)->real->pMethods->xRead(of(file)->real, buf, n, at);
    };
    m.xWrite = [](sqlite3_file* file, const void* buf, int n, sqlite3_int64 at) {
      File* f = of(file);
      if (f->owner->writeFails()) return f->owner->fail(SQLITE_FULL, ENOSPC);
      return f->real->pMethods->xWrite(f->real, buf, n, at);
    };
    m.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) { return of(file)->real->pMethods->xTruncate(of(file)->real, size); };
    m.xSync = [](sqlite3_file* file, int flags) { return of(file)->real->pMethods->xSync(of(file)->real, flags); };
    m.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) { return of(file)->real->pMethods->xFileSize(of(file)->real, size); };
    m.xLock = [](sqlite3_file* file, int lock) { return of(file)->real->pMethods->xLock(of(file)->real, lock); };
    m.xUnlock = [](sqlite3_file* file, int lock) { return of(file)->real->pMethods->xUnlock(of(file)->real, lock); };
    m.xCheckReservedLock = [](sqlite3_file* file, int* out) {
      return of(file)->real->pMethods->xCheckReservedLock(of(file)->real, out);
    };
    m.xFileControl = [](sqlite3_file* file, int op, void* arg) {
      return of(file)->real->pMethods->xFileControl(of(file)->real, op, arg);
    };
    m.xSectorSize = [](sqlite3_file* file) { return of(file)->real->pMethods->xSectorSize(of(file)->real); };
    m.xDeviceCharacteristics = [](sqlite3_file* file) {
      return of(file)->real->pMethods->xDeviceCharacteristics(of(file)->real);
    };
    m.xShmMap = [](sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
      File* f = of(file);
      const Faults& faults = f->owner->faults;
      // Checked at each call: a -shm file already on disk takes no new space and maps as usual
      // even with the fault on.
      const bool exists = access(f->shmName.c_str(), F_OK) == 0;
      if (!exists && faults.shmCreateFails) return f->owner->fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
      if (!exists && faults.readOnlyMedia) return f->owner->fail(SQLITE_CANTOPEN, EROFS);
      return f->real->pMethods->xShmMap(f->real, page, pageSize, extend, out);
    };
    m.xShmLock = [](sqlite3_file* file, int offset, int n, int flags) {
      return of(file)->real->pMethods->xShmLock(of(file)->real, offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* file) { of(file)->real->pMethods->xShmBarrier(of(file)->real); };
    m.xShmUnmap = [](sqlite3_file* file, int del) { return of(file)->real->pMethods->xShmUnmap(of(file)->real, del); };
    m.xFetch = [](sqlite3_file* file, sqlite3_int64 at, int n, void** out) {
      return of(file)->real->pMethods->xFetch(of(file)->real, at, n, out);
    };
    m.xUnfetch = [](sqlite3_file* file, sqlite3_int64 at, void* p) {
      return of(file)->real->pMethods->xUnfetch(of(file)->real, at, p);
    };
    return m;
  }

  // Owned by SQLite and never freed here.
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  int lastErrno_ = 0;
};

}  // namespace yw::test
