#pragma once
// A list of handlers called in the order added (button click, press, release).
#include <functional>
#include <vector>

namespace yw {

class UiEvent {
 public:
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Handlers added while invoking wait for the next invoke.
  void invoke() {
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      auto fn = listeners_[i];
      fn();
    }
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace yw
