/*
 * Opens the library with dlopen once, whichever thread asks first, and keeps the outcome:
 * call_once does not run the body again, so later calls get the same answer, a failure included.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace yw {

bool SharedLibrary::load() {
  std::call_once(once_, [this] {
    void* handle = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    handle_.store(handle, std::memory_order_release);
    if (!handle) {
      const char* why = dlerror();
      error_ = "cannot load " + soname_ + ": " + (why ? why : "unknown reason");
    }
  });
  return loaded();
}

void* SharedLibrary::symbol(const char* name) {
  if (!load()) return nullptr;
  dlerror();
  void* address = dlsym(handle_.load(std::memory_order_acquire), name);
  if (!address) error_ = soname_ + " has no " + name;
  return address;
}

}  // namespace yw
