#pragma once
// A system library opened on first use instead of at start-up. Linking curl
// and SDL directly made the dynamic linker map and relocate about eighty of
// their dependencies before main, most of a headless run's start-up, though
// such a run never makes a web request or opens a window.
//
// The library is never closed: its threads and exit handlers may still run.
#include <atomic>
#include <mutex>
#include <string>

namespace yw {

class SharedLibrary {
 public:
  explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library the first time (any thread); false when it cannot be
  // opened, with error() naming the library and the loader's reason.
  bool load();
  // Opened already; never opens it.
  bool loaded() const { return handle_.load(std::memory_order_acquire) != nullptr; }
  // Address of `name` in this library (loading it first), or null with
  // error() naming the symbol. Callers look their symbols up once, from one
  // thread (error() is not guarded).
  void* symbol(const char* name);
  // symbol() cast to the type of `fn`.
  template <class F>
  bool bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
    return fn != nullptr;
  }

  const std::string& soname() const { return soname_; }
  const std::string& error() const { return error_; }

 private:
  std::string soname_;
  std::once_flag once_;
  std::atomic<void*> handle_{nullptr};
  std::string error_;
};

}  // namespace yw
